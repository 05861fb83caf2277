#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/adventure/mission.h"
#include "gamedata/player/player_items.h"
#include "platform/text/sjis.h"

// The maps of the adventure event, from "/data/others/adventure.xml", and those of them that the service distributes.
// Texts are decorated, in code page 932. An id that no table has gives an empty answer. Main thread only.

namespace PawletAdventure {

inline constexpr int kMapCount = 25;
inline constexpr int kNoMap = -1;
inline constexpr int kLongLoopMap = 1;
/// Where a new player starts.
inline constexpr int kFirstRegularMap = 2;
inline constexpr int kNoGroup = -1;
inline constexpr int kNoWorld = -1;
/// As a track reward's music: one that is drawn when the reward is given.
inline constexpr int kRandomTrackId = -1001;

// The map select's way back, from the top level and from inside a group.
inline constexpr std::string_view kBackToRoomLabel = "マイルームへ戻る"_sjis;
inline constexpr std::string_view kBackLabel = "戻る"_sjis;

struct RewardItem {
    gamedata::ItemType kind = gamedata::ItemType::Music;
    int id = 0;
    std::uint32_t param = 0;  ///< Of a track: one bit for each chart.

    bool operator==(const RewardItem&) const = default;
};

/// What lies on a square ("masu").
struct MasuReward {
    static constexpr std::uint32_t kItemCategory = 0;

    std::uint32_t category = kItemCategory;
    RewardItem item;
    std::uint32_t lap = 0;
    bool lapOnly = false;  ///< It is there only while the goal count equals `lap`.
};

/// By square; the last is the goal.
using MasuRewards = std::multimap<int, MasuReward>;

/// A map, or a group of maps, which has only an id, a world, a name and lines.
struct MapData {
    int id = 0;
    int groupId = 0;
    int worldId = 0;
    std::string name;
    std::vector<int> prerequisiteMapIds;
    MasuRewards masuRewards;
    bool isLoop = false;  ///< Its goal leads back to the start, and its missions are the daily ones.
    std::vector<Mission> missions;
    std::vector<std::string> navigatorLines;

    // Set on a distributed map.
    std::uint32_t distributionTime = 0;  ///< Seconds since 1970.
    bool hasMaskedMusic = false;
};

struct WorldData {
    int id = 0;
    std::string name;
    std::vector<std::string> navigatorLines;  ///< For a map that has none.
};

const std::map<int, MapData>& MapTable();
const std::map<int, MapData>& MapGroupTable();
const std::map<int, WorldData>& WorldTable();

const MapData& GetMapData(int mapId);
const MasuRewards& GetMasuRewards(int mapId);
int GetGoalMasu(int mapId);
std::string GetMapName(int mapId);
bool IsLoopMap(int mapId);
/// The fixed missions; see GetMissionList for those that count today.
const std::vector<Mission>& GetMapMissionList(int mapId);
int GetMapWorldId(int mapId);
int GetGroupWorldId(int groupId);
std::string GetWorldName(int worldId);
const std::vector<std::string>& GetWorldNavigatorLines(int worldId);

/// Takes the distributed maps from the service's extend entries. They stay until the next call.
void BuildActiveMaps();
const std::map<int, MapData>& ActiveMapTable();
const std::map<int, MapData>& ActiveGroupTable();
/// Ascending.
std::vector<int> GetActiveMapIds();
std::vector<int> GetActiveMapsInGroup(int groupId);
std::uint32_t GetMapDistributionTime(int mapId);
std::uint32_t GetGroupDistributionTime(int groupId);
std::uint32_t GetLatestDistributionTime();
std::string GetStageTextureName(int mapId);

struct CharacterPackageIds {
    int common = 0;
    int character = 0;
};
CharacterPackageIds GetCharacterPackageIds(int characterId);
/// The package that every character shares, then the first character's and the other's.
inline constexpr std::array<int, 3> kEveryCharacterPackage = {397, 398, 399};

}  // namespace PawletAdventure
