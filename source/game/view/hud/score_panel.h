#pragma once

#include <memory>

#include "game/view/hud/hud_common.h"
#include "gamedata/game_types.h"

namespace Game::Hud {

struct ScoreValues {
    std::int32_t score = 0;
    std::int32_t exScore = 0;
    std::int32_t maxMinus = 0;  ///< the EX score that was lost
    std::int32_t maxChain = 0;
};

/// The score and the longest chain. What it shows rolls towards `values`.
class IHudScore {
public:
    virtual ~IHudScore() = default;
    virtual void Update() = 0;
    virtual void Draw() = 0;

    ScoreValues values;
};

std::unique_ptr<IHudScore> CreateScorePanel(GAMETYPES::GAMESCOREVIEWTYPE type, SharedLayer layer, std::string clipName,
                                            QZ2D::Priority priority, bool showExScore);

}  // namespace Game::Hud
