/*
 * Copies the arena season from the service's reply into the public fields. ReadArenaNode replaces
 * the two lists on each call, and the other fields only when the reply has an arena node. Reset
 * returns everything to its starting state, using Clear for the lists.
 */
#include "gamedata/events/arena_info_game_data.h"

#include <algorithm>
#include <array>
#include <span>

#include "gamedata/node_reader.h"

namespace {

constexpr std::size_t kMaxRankMatchTargets = 32;

std::set<int> ReadRankMatchTargets(platform::PropertyNode arena) {
    std::array<int, kMaxRankMatchTargets> sent{};
    const std::size_t count = arena.ReadArray("rank_match_target", sent);
    std::set<int> targets;
    // Only the elements that were read count: the rest of the array is zero, which would pass as
    // match kind 0.
    for (const int kind : std::span(sent).first(count)) {
        if (kind >= 0 && kind <= CArenaInfoGameData::kLastMatchKind)
            targets.insert(kind);
    }
    return targets;
}

}  // namespace

void CArenaInfoGameData::Reset() {
    Clear();
    season = rule = 0;
    rankMatchTargets.clear();
    timeStart = timeEnd = shopStart = shopEnd = 0;
    isOpen = isShop = false;
}

void CArenaInfoGameData::Clear() {
    catalogue.clear();
    missions.clear();
}

bool CArenaInfoGameData::ReadArenaNode(platform::PropertyNode reply) {
    // Done before the node is looked for, so a reply without an arena empties the lists but keeps
    // the earlier season, times and flags. That still counts as success.
    Clear();
    const platform::PropertyNode arena = reply.Find("arena");
    if (!arena)
        return true;
    season = arena.Get("season");
    // Keeps the rule within 0 to 2; a 5 becomes 2.
    rule = std::clamp(arena.Get("rule"), 0, kLastRule);
    rankMatchTargets = ReadRankMatchTargets(arena);
    timeStart = gamedata::ReadServiceTime(arena, "time_start");
    timeEnd = gamedata::ReadServiceTime(arena, "time_end");
    shopStart = gamedata::ReadServiceTime(arena, "shop_start");
    shopEnd = gamedata::ReadServiceTime(arena, "shop_end");
    isOpen = arena.Get<bool>("is_open");
    isShop = arena.Get<bool>("is_shop");
    for (platform::PropertyNode row : arena.All("catalog")) {
        catalogue.push_back({row.Get("catalog_id"), row.Get("catalog_type"), row.Get("price"),
                             row.Get("item_type", ArenaCatalogEntry::kNoItemType), row.Get("item_id"),
                             row.Get("param")});
    }
    for (platform::PropertyNode row : arena.All("mission")) {
        missions.push_back({row.Get("no"), row.Get("mission_id"), row.Get("mission_type"), row.Get("param"),
                            row.Get("cnt"), row.Get("arena_power")});
    }
    return true;
}
