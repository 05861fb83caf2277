#pragma once

#include <cstdint>
#include <memory>

#include "game/core/component.h"
#include "game/core/fwd.h"
#include "game/core/scoring/play_result.h"

namespace Game {

/// Makes the computer's players and advances them on the game clock.
class IGameFumenBotUpdater : public IGameComponent {
public:
    /// An empty chart means the updater's own. The caller owns the player, which plays for as long as it is kept.
    virtual std::shared_ptr<IGameFumenPlayResult> CreatePlayer(std::shared_ptr<const IFumenData> chart,
                                                               std::int32_t targetScore, float sCriticalShare,
                                                               float buildStart) = 0;
    /// The players stay as they are.
    virtual void ClearPlayers() = 0;
};

/// The clock and the chart may be empty.
std::shared_ptr<IGameFumenBotUpdater> MakeGameFumenBotUpdater(std::uint32_t seed,
                                                              std::shared_ptr<const IGameTimer> gameTimer,
                                                              std::shared_ptr<const IFumenData> defaultChart);

}  // namespace Game
