/*
 * Loads maps, groups and worlds from the adventure table, and keeps beside them copies of the maps
 * and groups that are currently distributed. BuildActiveMaps fills these copies from the extend
 * entries and adds the time and the masked-music flag, which the loaded rows lack, so the time and
 * texture getters depend on it having run. Names, rewards, missions and worlds are read from the
 * loaded rows and need no such call. Lookups by id fall back on a shared empty row or on kNoWorld.
 */
#include "gamedata/adventure/map_data.h"

#include <algorithm>

#include "gamedata/data_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/text/translations.h"
#include "platform/property.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace PawletAdventure {
namespace {

constexpr int kExtendTypeAdventure = 20;

struct Tables {
    std::map<int, MapData> maps;
    std::map<int, MapData> groups;
    std::map<int, WorldData> worlds;
};

std::vector<std::string> ReadLines(platform::PropertyNode node) {
    std::vector<std::string> lines;
    for (platform::PropertyNode line : node.All("line"))
        lines.push_back(line.GetText(""));
    return lines;
}

MapData ReadMap(platform::PropertyNode node) {
    MapData map{.id = node.Get("id@"),
                .groupId = node.Get("group@", kNoGroup),
                .worldId = node.Get("world@"),
                .name = node.GetText("name@"),
                .isLoop = node.Get<bool>("loop@"),
                .navigatorLines = ReadLines(node)};
    for (platform::PropertyNode after : node.All("after"))
        map.prerequisiteMapIds.push_back(after.Get("map@"));
    for (platform::PropertyNode reward : node.All("reward")) {
        // A lap attribute, even one of 0, ties the reward to that lap alone. Without one, lapOnly
        // is false and the 0 in lap has no meaning.
        const std::optional<std::uint32_t> lap = reward.TryGet<std::uint32_t>("lap@");
        const RewardItem item{reward.Get<gamedata::ItemType>("kind@"), reward.Get("id@"),
                              reward.Get<std::uint32_t>("param@")};
        // Several rewards may share a square, and the multimap keeps them in the order of
        // insertion, which decides the one that GetNextMasuReward meets first.
        map.masuRewards.emplace(reward.Get("square@"),
                                MasuReward{.item = item, .lap = lap.value_or(0), .lapOnly = lap.has_value()});
    }
    for (platform::PropertyNode mission : node.All("mission")) {
        map.missions.push_back({static_cast<int>(map.missions.size()), mission.Get<MissionKind>("kind@"),
                                mission.Get("param@"), mission.Get("target@"), mission.GetText("text@")});
    }
    return map;
}

Tables LoadTables() {
    Tables tables;
    const auto tree = CZelProperty::Load(kAdventureTablePath);
    // When an id occurs twice, emplace keeps the first node and drops the later one.
    for (platform::PropertyNode node : tree.All("adventure/map"))
        tables.maps.emplace(node.Get("id@"), ReadMap(node));
    for (platform::PropertyNode node : tree.All("adventure/group"))
        tables.groups.emplace(node.Get("id@"), ReadMap(node));
    for (platform::PropertyNode node : tree.All("adventure/world"))
        tables.worlds.emplace(node.Get("id@"), WorldData{node.Get("id@"), node.GetText("name@"), ReadLines(node)});
    return tables;
}

gamedata::DataTable<Tables> g_tables(LoadTables);
std::map<int, MapData> g_activeMaps;
std::map<int, MapData> g_activeGroups;

template <class Row>
const Row& RowOrEmpty(const std::map<int, Row>& table, int id) {
    // Callers get a reference, so the fallback must outlive the call; it is static, one for each
    // Row type.
    static const Row empty;
    const auto row = table.find(id);
    return row == table.end() ? empty : row->second;
}

bool HasMaskedMusic(const MapData& map) {
    return std::ranges::any_of(map.masuRewards, [](const auto& square) {
        const MasuReward& reward = square.second;
        if (reward.category != MasuReward::kItemCategory || reward.item.kind != gamedata::ItemType::Music)
            return false;
        const MusicInfoEntry* music = FindMusic(reward.item.id);
        return music && gamedata::IsAnyJacketMasked(*music);
    });
}

// Activates one map, and its group if the group is in the table. A map listed by two entries is
// copied once, but the later entry's time replaces the earlier one; a group likewise ends with the
// time of the last of its maps handled.
void Distribute(const MapData& map, std::uint32_t time) {
    MapData& active = g_activeMaps.emplace(map.id, map).first->second;
    active.distributionTime = time;
    active.hasMaskedMusic = HasMaskedMusic(map);
    if (const auto group = MapGroupTable().find(map.groupId); group != MapGroupTable().end())
        g_activeGroups.insert(*group).first->second.distributionTime = time;
}

}  // namespace

const std::map<int, MapData>& MapTable() {
    return g_tables->maps;
}

const std::map<int, MapData>& MapGroupTable() {
    return g_tables->groups;
}

const std::map<int, WorldData>& WorldTable() {
    return g_tables->worlds;
}

const MapData& GetMapData(int mapId) {
    return RowOrEmpty(MapTable(), mapId);
}

const MasuRewards& GetMasuRewards(int mapId) {
    return GetMapData(mapId).masuRewards;
}

int GetGoalMasu(int mapId) {
    const MasuRewards& rewards = GetMasuRewards(mapId);
    // The multimap is sorted by square, so the last key is the goal: rewards on 5, 12 and 20 give
    // 20. A map without rewards has its goal on 0.
    return rewards.empty() ? 0 : rewards.rbegin()->first;
}

std::string GetMapName(int mapId) {
    return std::string(gamedata::TranslateText(GetMapData(mapId).name));
}

bool IsLoopMap(int mapId) {
    return GetMapData(mapId).isLoop;
}

const std::vector<Mission>& GetMapMissionList(int mapId) {
    return GetMapData(mapId).missions;
}

int GetMapWorldId(int mapId) {
    // The empty row is no use here, because its worldId of 0 could not be told from a real world's
    // id.
    return MapTable().contains(mapId) ? MapTable().at(mapId).worldId : kNoWorld;
}

int GetGroupWorldId(int groupId) {
    return MapGroupTable().contains(groupId) ? MapGroupTable().at(groupId).worldId : kNoWorld;
}

std::string GetWorldName(int worldId) {
    return std::string(gamedata::TranslateText(RowOrEmpty(WorldTable(), worldId).name));
}

const std::vector<std::string>& GetWorldNavigatorLines(int worldId) {
    return RowOrEmpty(WorldTable(), worldId).navigatorLines;
}

// An entry holds a comma-separated list of map ids and one time for all of them. Pieces that are
// not a number or name no loaded map are skipped: with maps 3 and 4 loaded, "3, 4,x" activates
// both.
void BuildActiveMaps() {
    g_activeMaps.clear();
    g_activeGroups.clear();
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(kExtendTypeAdventure)) {
        for (const std::string& piece : SplitString(entry.param_str_1, ",")) {
            if (const std::optional<int> id = platform::ParseInt(platform::Trim(piece)); id && MapTable().contains(*id))
                Distribute(GetMapData(*id), static_cast<std::uint32_t>(entry.param_num_2));
        }
    }
}

const std::map<int, MapData>& ActiveMapTable() {
    return g_activeMaps;
}

const std::map<int, MapData>& ActiveGroupTable() {
    return g_activeGroups;
}

std::vector<int> GetActiveMapIds() {
    std::vector<int> ids;
    for (const auto& [id, map] : g_activeMaps)
        ids.push_back(id);
    return ids;
}

std::vector<int> GetActiveMapsInGroup(int groupId) {
    std::vector<int> ids = GetActiveMapIds();
    // The ids were just taken from this same table, so at finds each of them.
    std::erase_if(ids, [&](int id) { return g_activeMaps.at(id).groupId != groupId; });
    return ids;
}

std::uint32_t GetMapDistributionTime(int mapId) {
    return RowOrEmpty(g_activeMaps, mapId).distributionTime;
}

std::uint32_t GetGroupDistributionTime(int groupId) {
    return RowOrEmpty(g_activeGroups, groupId).distributionTime;
}

std::uint32_t GetLatestDistributionTime() {
    std::uint32_t latest = 0;
    for (const auto& [id, map] : g_activeMaps)
        latest = std::max(latest, map.distributionTime);
    return latest;
}

std::string GetStageTextureName(int mapId) {
    // Map 7 gives stage007. The flag is set only on a distributed map, so another id gets its
    // numbered name even if its rewards include masked music.
    return RowOrEmpty(g_activeMaps, mapId).hasMaskedMusic ? "stage_dummy" : FormatString("stage%03d", mapId);
}

CharacterPackageIds GetCharacterPackageIds(int characterId) {
    const auto& [common, first, second] = kEveryCharacterPackage;
    // Ids 0 and 1 both select the first character's package: 1 gives {397, 398} and 2 gives {397,
    // 399}.
    return {common, characterId <= 1 ? first : second};
}

}  // namespace PawletAdventure
