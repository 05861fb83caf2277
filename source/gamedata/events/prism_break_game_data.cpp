/*
 * Collects the targets and their energies from the load reply into two independent lists and looks
 * an energy up by target id.
 */
#include "gamedata/events/prism_break_game_data.h"

#include <algorithm>

#include "platform/property.h"

void CPrismBreakGameData::Reset() {
    targets.clear();
    energies.clear();
}

bool CPrismBreakGameData::ReadLoadReply(platform::PropertyNode reply) {
    for (platform::PropertyNode info : reply.All("pb/info"))
        targets.push_back(gamedata::ReadEventTarget(info));
    for (platform::PropertyNode energy : reply.All("pb/energy"))
        energies.push_back({energy.Get("target_id"), energy.Get("energy")});
    return true;
}

// The first match wins if an id comes twice. The pointer leads into energies, so a later load or
// reset can invalidate it.
gamedata::PrismBreakEnergy* CPrismBreakGameData::FindTarget(int targetId) {
    const auto found = std::ranges::find(energies, targetId, &gamedata::PrismBreakEnergy::targetId);
    return found != energies.end() ? &*found : nullptr;
}
