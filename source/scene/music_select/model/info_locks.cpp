/*
 * Turns a chart's lock flags and the kind of folder it is seen in into one panel and a few
 * permissions, without keeping any state.
 */
#include "scene/music_select/model/info_locks.h"

#include "gamedata/music/chart_record.h"

namespace MusicSelect {

InfoLocks DecideInfoLocks(std::uint32_t lockFlags, bool specialFolder, bool generated, int price, int blocks) {
    using namespace LockFlag;
    const std::uint32_t shown = specialFolder ? 0 : lockFlags;
    const bool forSale = (shown & kForSale) != 0;
    const bool pending = (shown & kConditionPending) != 0;
    InfoLocks locks;
    locks.limited = !generated && (shown & (kOpensAtStage1 | kOpensAtStage2)) != 0;
    // Tests the raw flags, not the masked ones, so in a special folder a locked chart loses its
    // panel but still gets no safe mark.
    locks.safeAllowed = lockFlags == 0;
    locks.chartFree = generated || lockFlags == 0;
    locks.canInput = forSale && !pending && price <= blocks;
    if (pending) {
        locks.panel = InfoUnlockPanel::Condition;
    } else if (forSale) {
        locks.panel = InfoUnlockPanel::Input;
    } else if (locks.limited) {
        locks.panel = InfoUnlockPanel::Limit;
        locks.finalTrack = (shown & kOpensAtStage1) == 0;
    }
    return locks;
}

}  // namespace MusicSelect
