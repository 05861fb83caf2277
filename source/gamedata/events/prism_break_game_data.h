#pragma once

#include <vector>

#include "gamedata/base_game_data.h"
#include "gamedata/service/link_records.h"

/// The service describes the targets of both events alike.
using PrismBreakTarget = ForumInfluxEntry;

namespace gamedata {

struct PrismBreakEnergy {
    int targetId = 0;
    int energy = 0;
};

}  // namespace gamedata

/// The player's state in the prism-break event. Main thread only.
class CPrismBreakGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::PrismBreak;

    void Reset() override;
    /// Appends to both lists.
    bool ReadLoadReply(platform::PropertyNode reply);

    /// The energy gathered for a target; null when there is none.
    gamedata::PrismBreakEnergy* FindTarget(int targetId);

    std::vector<PrismBreakTarget> targets;
    std::vector<gamedata::PrismBreakEnergy> energies;
};
