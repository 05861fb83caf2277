/*
 * Works out the data behind the map select from the map tables and the player's progress, and
 * keeps no state of its own. CollectMapSelectLists gathers the maps and groups,
 * BuildMapSelectEntries turns them into the row for one open group, and FindEntryCursor and
 * FindNextEntry place and move the cursor in that row. ChooseInitialMap uses the selectable maps
 * to replace a current map that should not be kept.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "gamedata/adventure/map_progress.h"
#include "platform/math/numbers.h"
#include "scene/events/adventure/map_select_parts.h"

// What the map select lists, where its cursor lands and goes, and which map it opens on.

namespace PawletAdventure {

namespace {

int ParentOfGroup(int groupId) {
    const auto found = MapGroupTable().find(groupId);
    return found == MapGroupTable().end() ? kNoGroup : found->second.groupId;
}

// Decides where the cursor may stop while FX is held: finished maps and groups are passed over,
// but a way out always stops it.
bool IsStopForFx(const MapSelectEntry& entry) {
    switch (entry.kind) {
        case MapSelectEntryKind::Map: return HasRewardsLeft(entry.id);
        case MapSelectEntryKind::Group: return !AreAllGroupMapsCleared(entry.id);
        case MapSelectEntryKind::Exit:
        case MapSelectEntryKind::Back: return true;
    }
    return false;
}

// The tolerance grows with the larger value but never drops below one float epsilon, so ratios up
// to 1 count as equal within about 0.00000012.
bool NearlyEqual(float a, float b) {
    const float scale = std::max({1.0f, std::abs(a), std::abs(b)});
    return std::abs(a - b) <= std::numeric_limits<float>::epsilon() * scale;
}

float WalkedRatio(int mapId) {
    const int current = GetMapPosition(mapId);
    const int goal = GetGoalMasu(mapId);
    // 30 of 120 gives 0.25. A goal of 0 gives 0 and avoids the division.
    return goal == 0 ? 0.0f : static_cast<float>(current) / static_cast<float>(goal);
}

}  // namespace

int GetMapGroupId(int mapId) {
    const auto found = MapTable().find(mapId);
    return found == MapTable().end() ? kNoGroup : found->second.groupId;
}

MapSelectLists CollectMapSelectLists() {
    MapSelectLists lists;
    lists.activeMapIds = GetActiveMapIds();
    for (const int id : lists.activeMapIds) {
        if (id == kLongLoopMap)
            continue;
        const bool rewardsLeft = HasRewardsLeft(id);
        // A finished map that has reached its goal still keeps its group in the list, though it is
        // not selectable.
        if (!rewardsLeft && GetMapGoalCount(id) < 1)
            continue;
        if (rewardsLeft)
            lists.selectableMapIds.push_back(id);
        if (const int group = GetMapGroupId(id); group != kNoGroup)
            lists.groupIds.insert(group);
    }
    // The long loop is the fallback for when no other active map has rewards left.
    if (lists.selectableMapIds.empty() && ActiveMapTable().contains(kLongLoopMap))
        lists.selectableMapIds.push_back(kLongLoopMap);
    return lists;
}

std::vector<MapSelectEntry> BuildMapSelectEntries(const MapSelectLists& lists, int openGroupId) {
    std::vector<MapSelectEntry> entries;
    for (const int id : lists.activeMapIds) {
        if (id != kLongLoopMap && GetMapGroupId(id) == openGroupId)
            entries.push_back({id, MapSelectEntryKind::Map});
    }
    if (std::ranges::find(lists.selectableMapIds, kLongLoopMap) != lists.selectableMapIds.end() &&
        GetMapGroupId(kLongLoopMap) == openGroupId)
        entries.push_back({kLongLoopMap, MapSelectEntryKind::Map});
    for (const int group : lists.groupIds) {
        if (ParentOfGroup(group) == openGroupId)
            entries.push_back({group, MapSelectEntryKind::Group});
    }
    // Sorted before the way out goes in, so the comparison cannot move that entry from index 0.
    std::ranges::stable_sort(entries, MapSelectEntryLess);
    // One way out, at the front, so that the default cursor lands on the first map or group.
    const MapSelectEntryKind leave = openGroupId != kNoGroup ? MapSelectEntryKind::Back : MapSelectEntryKind::Exit;
    entries.insert(entries.begin(), {kNoMap, leave});
    return entries;
}

int FindEntryCursor(const std::vector<MapSelectEntry>& entries, int focusGroup, int selectedMapId) {
    int cursor = 1;
    const auto focus = std::ranges::find_if(entries, [&](const MapSelectEntry& entry) {
        return (entry.kind == MapSelectEntryKind::Group && entry.id == focusGroup) ||
               (entry.kind == MapSelectEntryKind::Map && entry.id == selectedMapId);
    });
    if (focus != entries.end())
        cursor = static_cast<int>(focus - entries.begin());
    // With only a way out, the default of 1 becomes 0. The inner max keeps the upper bound at 0
    // for an empty list, as clamp needs bounds in order.
    return std::clamp(cursor, 0, std::max(static_cast<int>(entries.size()) - 1, 0));
}

int FindNextEntry(const std::vector<MapSelectEntry>& entries, int cursor, int direction, bool skipDone) {
    const int count = static_cast<int>(entries.size());
    if (count == 0)
        return cursor;
    if (!skipDone)
        return WrapIndex(cursor + direction, count);
    // At most one full round, whose last step is the cursor's own entry. If nothing is a stop, the
    // cursor stays.
    for (int walked = 1, at = cursor; walked <= count; ++walked) {
        at = WrapIndex(at + direction, count);
        if (IsStopForFx(entries[at]))
            return at;
    }
    return cursor;
}

int ChooseInitialMap(int currentMapId, const std::vector<int>& selectableMapIds) {
    if (selectableMapIds.empty())
        return kNoMap;
    const int group = GetMapGroupId(currentMapId);
    // A player who has finished an ordinary map is offered the rest of its group first; if nothing
    // there is selectable, all selectable maps count.
    const bool stayInGroup = GetMapGoalCount(currentMapId) >= 1 && !IsLoopMap(currentMapId);
    std::vector<int> candidates;
    if (stayInGroup)
        std::ranges::copy_if(selectableMapIds, std::back_inserter(candidates),
                             [&](int id) { return GetMapGroupId(id) == group; });
    if (candidates.empty())
        candidates = selectableMapIds;

    int best = kNoMap;
    float bestRatio = 0;
    for (const int id : candidates) {
        if (id == 0)
            continue;
        const float ratio = WalkedRatio(id);
        // The map walked furthest wins, so 0.6 beats 0.25. Between equal ratios the later
        // distribution time wins, and a full tie keeps the earlier candidate.
        const bool better =
            best == kNoMap || (NearlyEqual(ratio, bestRatio) ? GetMapDistributionTime(id) > GetMapDistributionTime(best)
                                                             : ratio > bestRatio);
        if (better) {
            best = id;
            bestRatio = ratio;
        }
    }
    // A best ratio of 0 means that no candidate has been started, so age decides below.
    if (best != kNoMap && bestRatio > 0)
        return best;

    std::uint32_t newest = 0;
    // The newest time is taken over all active maps, so it may belong to none of the candidates;
    // the first candidate is then returned.
    for (const auto& [id, map] : ActiveMapTable())
        newest = std::max(newest, map.distributionTime);
    int choice = kNoMap;
    for (const int id : candidates) {
        // Among the newest candidates the lowest id wins, and id 0 is kept only when no other
        // matches.
        if (GetMapDistributionTime(id) == newest && (choice == kNoMap || choice == 0 || (id != 0 && id < choice)))
            choice = id;
    }
    return choice != kNoMap ? choice : candidates.front();
}

}  // namespace PawletAdventure
