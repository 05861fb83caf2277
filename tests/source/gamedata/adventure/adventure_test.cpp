/*
 * Checks the adventure mode from its data tables to the player's saved progress. A test boots a
 * sandboxed game data set, lets a simulated service reply distribute maps, then walks maps, grants
 * rewards and reads the state back through the getters. Progress, items and settings live in
 * global player data that these calls share, so the order of booting, distributing, advancing and
 * granting matters within a test. Other tests cover the daily missions drawn from a seed, the
 * texts and chart conditions of missions, and the random track pool. Some replace the map table or
 * the music database in the sandbox, which takes effect at the next boot.
 */
#include <bit>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "gamedata/adventure/map_progress.h"
#include "gamedata/adventure/mission_charts.h"
#include "gamedata/adventure/random_track_pool.h"
#include "gamedata/catalog/achievements.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/chart_record.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/service/extend_game_data.h"
#include "tests/support/game_data_fixture.h"

namespace {

using namespace PawletAdventure;
using Ints = std::vector<int>;

// Starts each test with the built data booted and a player who has a card, since the adventure
// stays closed without one. A test that boots again has to set the card again.
class Adventure : public test::GameDataTest {
protected:
    Adventure() : GameDataTest(test::Sandbox::Data::Built) {
        Boot();
        gamedata::GetPlayerInfo().hasCard = true;
    }

    // Feeds in one service reply that names the maps, separated by commas, with their distribution
    // time. Reading the reply is not enough: the active maps are worked out by the rebuild that
    // follows. Later calls add to the earlier ones, so maps 2 and 3 may come from two replies.
    void Distribute(const std::string& maps, int time) {
        gamedata::GameData<CExtendGameData>().ReadExtend(Reply(test::Xml(
            {{"extend", test::Xml("info", {{"extend_type", 20}, {"param_num_2", time}, {"param_str_1", maps}})}})));
        BuildActiveMaps();
    }
};

TEST_F(Adventure, DailyMissionsFollowFromTheSeed) {
    // The full lists of seeds 0 and 1, as kind, parameter and target. They pin the order in which
    // the draws are made: an extra or moved draw changes the missions a given seed yields, even if
    // each mission stays valid.
    const std::vector<Ints> expected[] = {
        {{12, 0, 5}, {4, 40, 8}, {10, 13, 5}, {2, 0, 6}, {14, 0, 40}},
        {{8, 0, 6}, {18, 201, 5}, {19, 180, 5}, {11, 5, 5}, {14, 0, 40}},
    };
    for (int seed = 0; seed < 300; ++seed) {
        gamedata::SetPlayerParam(gamedata::Param::AdventureDailySeed, seed);
        std::vector<Ints> missions;
        for (const Mission& mission : BuildDailyMissionList()) {
            missions.push_back({static_cast<int>(mission.kind), mission.param, mission.targetCount});
            // The drawn missions must all have a text, and empty quotes would mean a name that
            // could not be found. The search string is converted because the texts are held in
            // Shift-JIS, where the same characters have other bytes.
            const std::string text = MakeMissionText(mission.kind, mission.param, "");
            EXPECT_TRUE(!text.empty() && text.find("「」"_sjis) == std::string::npos) << seed;
        }
        // Seeds past the pinned two are checked for their texts alone. The signed size keeps the
        // comparison with the int seed free of a signed and unsigned mix.
        if (seed < std::ssize(expected)) {
            EXPECT_EQ(missions, expected[seed]);
        }
    }
}

// Each kind of the day takes one of its goals: a pair of parameter and target, or a parameter of its range.
TEST_F(Adventure, EveryDailyMissionTakesAGoalOfItsKind) {
    using Pairs = std::set<std::pair<int, int>>;
    // These kinds tie the target to the parameter, so the set drawn must equal the listed one: a
    // missing pair fails just as an unknown one does.
    const std::map<int, Pairs> pairs = {
        {1, {{2, 12}, {3, 8}, {4, 3}, {5, 1}}},
        {3, {{4, 12}, {5, 12}, {6, 12}, {7, 12}, {8, 10}, {9, 8}, {10, 5}}},
        {4, {{10, 5}, {20, 6}, {30, 7}, {40, 8}, {50, 10}}},
        {5, {{5, 5}, {15, 7}, {25, 8}, {35, 10}}},
        {6, {{1, 2}, {2, 4}, {3, 2}, {4, 1}}},
    };
    struct Range {
        int lowest, highest, target;
    };
    // These kinds have one fixed target and a parameter from lowest to highest, both included.
    // Kind 10, for instance, runs from 1 to 41 with the target 5. A range of 0 to 0 stands for a
    // kind drawn without a choice of parameter.
    const std::map<int, Range> ranges = {
        {2, {0, 0, 6}},      {7, {0, 7, 5}},  {8, {0, 0, 6}},  {9, {0, 5, 5}},   {10, {1, 41, 5}},
        {11, {0, 5, 5}},     {12, {0, 0, 5}}, {13, {0, 0, 2}}, {14, {0, 0, 40}}, {18, {160, 210, 5}},
        {19, {130, 180, 5}}, {20, {0, 0, 5}}, {21, {0, 0, 5}},
    };
    std::map<int, Pairs> drawn;
    // The seeds must be numerous enough to hit each listed pair and both ends of each range, such
    // as 130 and 180 of kind 19. A shorter loop can fail although the drawing is unchanged.
    for (int seed = 0; seed < 300; ++seed) {
        gamedata::SetPlayerParam(gamedata::Param::AdventureDailySeed, seed);
        for (const Mission& mission : BuildDailyMissionList())
            drawn[static_cast<int>(mission.kind)].insert({mission.param, mission.targetCount});
    }
    for (const auto& [kind, goals] : drawn) {
        if (pairs.contains(kind)) {
            EXPECT_EQ(goals, pairs.at(kind)) << kind;
            continue;
        }
        ASSERT_TRUE(ranges.contains(kind)) << kind;
        const Range& range = ranges.at(kind);
        // The set is ordered by parameter first, so its first and last elements hold the lowest
        // and highest parameter drawn. It cannot be empty, as a kind enters the map together with
        // its first goal.
        EXPECT_EQ(goals.begin()->first, range.lowest) << kind;
        EXPECT_EQ(goals.rbegin()->first, range.highest) << kind;
        for (const auto& [param, target] : goals)
            EXPECT_EQ(target, range.target) << kind;
    }
    // The loop above proves that each drawn kind is listed; equal sizes, 5 + 13 = 18, prove the
    // reverse, that each listed kind was drawn.
    EXPECT_EQ(drawn.size(), pairs.size() + ranges.size());
}

TEST_F(Adventure, MissionTextsRefuseParametersOutOfRange) {
    using enum MissionKind;
    EXPECT_EQ(MakeMissionText(NearAtMost, 40, ""), "Clear with 40 NEAR or fewer");
    EXPECT_EQ(MakeMissionText(NearAtMost, 0, ""), "Clear with 0 NEAR or fewer");
    // The words of a title go into the text as they are. Percent signs in them must not be read as
    // a format, which would fetch arguments that do not exist.
    EXPECT_EQ(MakeMissionText(TitleContains, 0, "%d%s"), "Play a song with \"%d%s\" in its title");
    // Values just outside what each kind accepts, plus a kind number that has no text. The answer
    // is an empty string, which callers can test for, and never a text with a missing name. Zero
    // is still accepted for NearAtMost, so its limit lies at -1.
    const std::pair<MissionKind, int> refused[] = {
        {PlayResult, 6},      {ClearWithGrade, 11}, {NearAtMost, -1},
        {Contest, 42},        {Contest, -1},        {Music, 3},
        {MissionKind{22}, 0}, {Genre, 8},           {Edition, gamedata::kLatestEdition + 1}};
    for (const auto& [kind, param] : refused)
        EXPECT_EQ(MakeMissionText(kind, param, "x"), "") << static_cast<int>(kind);
}

TEST_F(Adventure, AContestMissionNamesItsContestInQuotes) {
    using enum MissionKind;
    EXPECT_EQ(MakeMissionText(Contest, 1, ""), "Play a song from \"Inkwell Contest\"");
    // The developers' page starts on contest 0, which names none: its quotes stay, empty.
    EXPECT_EQ(MakeMissionText(Contest, 0, ""), "Play a song from \"\"");
    // Edition parameters count from 0, so 0 is a real edition with a name, unlike contest 0.
    EXPECT_EQ(MakeMissionText(Edition, 0, ""), "Play a song of the First Edition");
}

// Four genres are named by the game's own texts, the others by the adventure table.
TEST_F(Adventure, AGenreMissionNamesItsGenre) {
    using enum MissionKind;
    // The bracketed marks belong to the names and pass into the mission text unchanged. Genre 3
    // has just the closing one.
    const std::pair<int, std::string_view> names[] = {{2, "[f:12]Lantern Tales[f:12]"},
                                                      {3, "GUEST COMPOSERS[f:12]"},
                                                      {5, "[f:12]QMRW Original[f:12]"},
                                                      {6, "[f:12]Pop & Anime[f:12]"},
                                                      {7, "[f:12]Synthetic Voices[f:12]"}};
    for (const auto& [genre, name] : names)
        EXPECT_EQ(MakeMissionText(Genre, genre, ""), "Play a song of the genre \"" + std::string(name) + "\"") << genre;
}

// Each kind of mission that names a kind of music asks its own of the chart's music: a bit of the genre mask, a bit
// of the chart's strongest radar axes and of no other chart, a contest, an edition, whole beats a minute at equality,
// a tempo that changes, a word of the title or of the artist. A kind that asks nothing of the music takes no chart.
TEST_F(Adventure, EachMusicKindOfMissionAsksItsOwnOfTheChart) {
    using enum MissionKind;
    MusicInfoEntry music;
    music.id = 87;
    music.version = 5;
    // Bits 2 and 7 are set, so the music belongs to genres 2 and 7 at once and a mission for
    // either accepts it.
    music.genre = 0b1000'0100;
    // The strongest axes are a mask for each chart: axes 0 and 5 here, axis 0 alone for novice.
    // That is why axis 5 holds on chart 2 but not on chart 1, and axis 0 also holds on chart 0.
    // Axes -1 and 32 must be refused before they are used as a shift count.
    music.radar_strongest[gamedata::kChartExhaust] = 0b10'0001;
    music.radar_strongest[gamedata::kChartNovice] = 0b1;
    music.tags = {3, 41};
    // Tempos are stored in hundredths: 90.00 and 120.99 beats a minute. A demand of at least 120
    // holds and one of 121 does not; at most 90 holds by equality and 89 does not.
    music.bpm_min = 9000;
    music.bpm_max = 12099;
    music.title_name = music.display_title = "Silver Rain";
    music.artist_name = "Wren";
    const struct {
        MissionKind kind;
        int value;
        const char* text;
        int chart;
        bool satisfied;
    } cases[] = {
        {Genre, 2, "", 2, true},
        {Genre, 7, "", 2, true},
        {Genre, 3, "", 2, false},
        {StrongestRadarAxis, 5, "", 2, true},
        {StrongestRadarAxis, 0, "", 2, true},
        {StrongestRadarAxis, 4, "", 2, false},
        {StrongestRadarAxis, 32, "", 2, false},
        {StrongestRadarAxis, -1, "", 2, false},
        {StrongestRadarAxis, 5, "", 1, false},
        {StrongestRadarAxis, 0, "", 0, true},
        {StrongestRadarAxis, 5, "", 5, false},
        {Contest, 3, "", 2, true},
        {Contest, 41, "", 2, true},
        {Contest, 4, "", 2, false},
        {Edition, 5, "", 2, true},
        {Edition, 4, "", 2, false},
        {MaxBpmAtLeast, 120, "", 2, true},
        {MaxBpmAtLeast, 121, "", 2, false},
        {MinBpmAtMost, 90, "", 2, true},
        {MinBpmAtMost, 89, "", 2, false},
        {BpmChanges, 0, "", 2, true},
        {TitleContains, 0, "Rain", 2, true},
        {TitleContains, 0, "Snow", 2, false},
        {TitleContains, 0, "Rain", 5, false},
        {TitleContains, 0, "Rain", 0, true},
        {ArtistContains, 0, "Wren", 2, true},
        {ArtistContains, 0, "Lark", 2, false},
        {ArtistContains, 0, "Wren", -1, false},
        {Matching, 0, "", 2, false},
    };
    // Chart numbers 5 and -1 name no chart, so they fail even when the title or artist matches. A
    // valid chart that has no data of its own, such as chart 0 for the title, passes on the music
    // alone.
    for (const auto& c : cases) {
        EXPECT_EQ(IsChartOfMission(c.kind, c.value, c.text, music, c.chart), c.satisfied)
            << static_cast<int>(c.kind) << ' ' << c.value << ' ' << c.text << " chart " << c.chart;
    }
    music.bpm_min = music.bpm_max;
    EXPECT_FALSE(IsChartOfMission(BpmChanges, 0, "", music, gamedata::kChartExhaust)) << "a steady tempo";
}

TEST_F(Adventure, APlayerWithoutTheRecordIsOnNoMap) {
    EXPECT_EQ(GetCurrentMapId(), kNoMap);
    EXPECT_FALSE(IsAvailable());
    // Neither value is the id of a map, so the lookups must answer with nothing done instead of
    // reading a player parameter for them.
    for (const int id : {kNoMap, kMapCount}) {
        EXPECT_FALSE(IsMissionCleared(id, 0)) << id;
        EXPECT_EQ(CountClearedMissions(id), 0) << id;
    }
    // Map 0 is a real map and must not be mistaken for having none.
    SetCurrentMapId(0);
    EXPECT_EQ(GetCurrentMapId(), 0);
}

// The adventure needs its event, a card and a map; its first play is the one before any play was counted.
TEST_F(Adventure, TheAdventureIsOpenWithItsEventACardAndAMap) {
    // The three conditions are tried one at a time: the event without a map, then with one, then
    // without the card. Counting a play afterwards works even though the adventure is closed
    // again.
    AddEventParam(EventSwitchId::PAWADV_ENABLE, "");
    EXPECT_FALSE(IsAvailable()) << "no map";
    SetCurrentMapId(3);
    EXPECT_TRUE(IsAvailable());
    gamedata::GetPlayerInfo().hasCard = false;
    EXPECT_FALSE(IsAvailable());

    EXPECT_TRUE(IsFirstPlay());
    CountMapPlay(3);
    EXPECT_FALSE(IsFirstPlay());
    // Only maps 0 to 24 have a square; any other id stands on 0.
    for (const int id : {kNoMap, kMapCount})
        EXPECT_EQ(GetMapPosition(id), 0) << id;
}

// An achievement reward pays its blocks or sets its bit, and the achievement is obtained with the value 1.
TEST_F(Adventure, AnAchievementRewardGivesWhatItsRowNames) {
    AddEventParam(EventSwitchId::ACHIEVEMENT_ENABLE, "");
    // Finds the first row that pays in the given way, with a positive value and a text, so the
    // test does not depend on fixed achievement ids.
    const auto first = [](AchievementInfo::Reward kind) {
        return std::ranges::find_if(AchievementInfoTable(), [kind](const AchievementInfo& row) {
            return row.rewardKind == kind && row.rewardValue > 0 && !row.text.empty();
        });
    };
    const auto currency = first(AchievementInfo::Reward::Currency);
    const auto titlePart = first(AchievementInfo::Reward::TitlePart);
    // Both iterators are dereferenced below, which is undefined at the end of the table, so the
    // test has to stop here if a row is missing.
    ASSERT_TRUE(currency != AchievementInfoTable().end() && titlePart != AchievementInfoTable().end());
    PlayerInfo& player = gamedata::GetPlayerInfo();
    player.gamecoinBlock = 100;
    for (const auto& row : {*currency, *titlePart}) {
        // The item is granted with parameter 0 and handed back unchanged, yet the player's copy is
        // stored with parameter 1.
        const RewardItem item{gamedata::ItemType::Achievement, row.id, 0};
        EXPECT_EQ(GrantRewardItem(item), item) << row.id;
        const PlayerItem* obtained =
            gamedata::GetPlayerItems().FindItem(gamedata::ItemType::Achievement, static_cast<std::uint32_t>(row.id));
        ASSERT_NE(obtained, nullptr);
        EXPECT_TRUE(obtained->IsOwned() && obtained->changed) << row.id;
        EXPECT_EQ(obtained->param, 1u) << row.id;
    }
    // The total grows from 100 by the currency row alone, so the title part paid no blocks. The
    // earned amount leaves out what the player had before.
    EXPECT_EQ(player.gamecoinBlock, 100u + static_cast<std::uint32_t>(currency->rewardValue));
    EXPECT_EQ(player.earnedGamecoinBlock, currency->rewardValue);
    EXPECT_TRUE(gamedata::IsPlayerParamBitSet(titlePart->rewardValue));
}

// An item that the player has no place for counts as owned: it is never given, and no character is made of it.
TEST_F(Adventure, AnItemWithoutAPlaceIsOwnedAndNeverGiven) {
    const RewardItem item{gamedata::ItemType::AdventureCharacter, 1'000'000, 1};
    // Counting as owned keeps such an item from being offered again and again, since granting it
    // can never succeed.
    EXPECT_TRUE(IsRewardItemOwned(item));
    EXPECT_FALSE(GrantRewardItem(item));
    GiveCharacters({1'000'000});
    EXPECT_EQ(gamedata::GetPlayerItems().FindItem(gamedata::ItemType::AdventureCharacter, 1'000'000), nullptr);
}

// The next reward is looked for on the next square alone; a loop map runs out once its laps reach its last
// lap-only reward.
TEST_F(Adventure, ALoopMapLooksOnlyAtItsNextSquareAndRunsOutWithItsLastLap) {
    // The table replaces the built one, but the fixture has already booted, so the test boots once
    // more and then sets the card and distributes the map again. The reward on square 5 is tied to
    // lap 1, the one on square 10 to no lap.
    sandbox.Put(std::string(kAdventureTablePath), R"(<adventure><world id="0" name="w"/>)"
                                                  R"(<map id="0" world="0" name="m" loop="1">)"
                                                  R"(<reward square="5" kind="10" id="774" param="1" lap="1"/>)"
                                                  R"(<reward square="10" kind="10" id="775" param="1"/>)"
                                                  R"(</map></adventure>)");
    Boot();
    gamedata::GetPlayerInfo().hasCard = true;
    Distribute("0", 1);
    AddEventParam(EventSwitchId::ACHIEVEMENT_ENABLE, "");
    EXPECT_EQ(GetNextMasuReward(0).square, 0) << "square 5 gives nothing in lap 0";
    // Map 0 has its goal at 10, so ten steps finish lap 0 and put the player back on square 0 in
    // lap 1, where the reward on square 5 is due.
    AdvanceMapProgress(0, 10);
    EXPECT_EQ(GetNextMasuReward(0).square, 5);
    for (const int id : {774, 775})
        EXPECT_TRUE(GrantRewardItem({gamedata::ItemType::Achievement, id, 1})) << id;
    EXPECT_FALSE(HasRewardsLeft(0)) << "every reward owned, in the lap of the last lap-only reward";
}

// A member's record that the service holds damaged walks on from a square of its map, and counts no lap below none.
// Each fault is logged with the map and the value read, once in a credit however often the getters are asked.
TEST_F(Adventure, AStoredSquareOutsideItsMapIsReadOnItAndLapsBelowNoneAsNone) {
    Distribute("2", 100);
    const int goal = GetGoalMasu(2);
    ASSERT_GT(goal, 0);
    // Counts the warnings for one stored value over the whole log. The log outlives a reset, and
    // -1 is tried twice, so the loop compares the count before and after instead of expecting a
    // total.
    const auto countSquareWarnings = [&](int stored) {
        return log.Count("map 2 stands on square " + std::to_string(stored) + ", outside 0 to " + std::to_string(goal));
    };
    const struct {
        int stored;
        int square;
    } cases[] = {{-1, 0}, {std::numeric_limits<int>::min(), 0}, {goal + 1, goal}, {25, 25}, {-1, 0}};
    for (const auto [stored, square] : cases) {
        // A reset begins a new credit and clears the memory of what was already logged. Within one
        // credit the second getter call must add no further warning, while the -1 of the last case
        // is logged anew.
        ResetAllGameData();
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(2), stored);
        const int before = countSquareWarnings(stored);
        EXPECT_EQ(GetMapPosition(2), square) << stored;
        EXPECT_EQ(GetMapPosition(2), square) << stored;
        EXPECT_EQ(countSquareWarnings(stored) - before, stored == square ? 0 : 1) << stored;
    }
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapGoalCount(2), -1);
    EXPECT_EQ(GetMapGoalCount(2), 0);
    EXPECT_EQ(GetMapGoalCount(2), 0);
    EXPECT_EQ(log.Count("map 2 has -1 laps; it is read as none"), 1);
    gamedata::SetPlayerParam(gamedata::Param::AdventureMapSquare(2), -1);
    // The walk starts from the square as it is read, 0, and not from the stored -1, which would
    // end on 4.
    AdvanceMapProgress(2, 5);
    EXPECT_EQ(GetMapPosition(2), 5);
    // Laps of none or more are no damage, in a credit that has logged none yet too.
    for (const int laps : {0, 3}) {
        ResetAllGameData();
        gamedata::SetPlayerParam(gamedata::Param::AdventureMapGoalCount(2), laps);
        EXPECT_EQ(GetMapGoalCount(2), laps);
    }
    // The squares -1, the smallest int, goal + 1 and -1 again make four, and the lap count of -1
    // makes five. The -1 stored before the walk adds none, as its credit had already logged that
    // value.
    EXPECT_EQ(log.Count("the member's record is damaged"), 5) << "four squares and one lap count, each once";
}

TEST_F(Adventure, TheServiceDistributesMapsAndGoalsUnlockThem) {
    // Empty, non-numeric, unknown and overflowing entries are skipped without losing the valid
    // ones around them, so maps 2 and 3 remain. Map 3 comes twice but is listed once, and its
    // group takes the time of the newest reply, 200.
    Distribute("2,,x,99,3,99999999999", 100);
    Distribute("3", 200);
    EXPECT_EQ(GetActiveMapIds(), (Ints{2, 3}));
    EXPECT_EQ(GetMapDistributionTime(2), 100u);
    EXPECT_EQ(GetGroupDistributionTime(0), 200u);
    // Map 3 is still locked behind the goal of map 2, and a locked map reports no rewards left
    // even though none was given.
    EXPECT_FALSE(HasRewardsLeft(3));
    CompleteMapsWithOwnedRewards();
    EXPECT_EQ(GetMapPosition(2), 0) << "none of its rewards is owned yet";

    AdvanceMapProgress(2, 45);
    EXPECT_EQ(GetNextMasuReward(2).square, 50);
    EXPECT_EQ(UnlockMaps(), Ints{});
    // From 45, ten more steps would reach 55, but a regular map stops at its goal of 50 and counts
    // it once. Reaching it is what lets the next unlock call return map 3.
    AdvanceMapProgress(2, 10);
    EXPECT_EQ(GetMapPosition(2), 50);
    EXPECT_EQ(GetMapGoalCount(2), 1);
    EXPECT_EQ(UnlockMaps(), Ints{3});
    EXPECT_TRUE(HasRewardsLeft(3));

    // The rewards are granted without walking the map. Completing the maps then moves the player
    // to the goal, 100, because nothing is left to earn on the way.
    for (const auto& [square, reward] : GetMasuRewards(3))
        EXPECT_EQ(GrantRewardItem(reward.item), reward.item);
    CompleteMapsWithOwnedRewards();
    EXPECT_EQ(GetMapPosition(3), 100);
    EXPECT_FALSE(HasRewardsLeft(3));
    // A reward that is already owned is not granted a second time; the empty result tells the
    // caller so.
    EXPECT_FALSE(GrantRewardItem(GetMasuRewards(3).begin()->second.item));

    // Each group lists its own distributed maps only.
    Distribute("9", 300);
    EXPECT_EQ(GetActiveMapsInGroup(0), (Ints{2, 3}));
    EXPECT_EQ(GetActiveMapsInGroup(1), Ints{9});
}

// The first character has a package of its own; every other shares the second, and all the common one.
TEST(AdventureCharacters, LoadTheirPackages) {
    for (const auto& [character, package] : {std::pair{1, 398}, std::pair{2, 399}, std::pair{3, 399}}) {
        EXPECT_EQ(GetCharacterPackageIds(character).common, 397) << character;
        EXPECT_EQ(GetCharacterPackageIds(character).character, package) << character;
    }
}

TEST_F(Adventure, TheCurrentMapIsAMapOrNone) {
    EXPECT_EQ(GetSelectedCharacter(), 1) << "none chosen yet";
    SetCurrentMapId(3);
    // Ids that are neither a map nor kNoMap are ignored and leave the chosen map as it was, while
    // kNoMap is accepted and clears it.
    for (const int id : {kMapCount, -2})
        SetCurrentMapId(id);
    EXPECT_EQ(GetCurrentMapId(), 3);
    SetCurrentMapId(kNoMap);
    EXPECT_EQ(GetCurrentMapId(), kNoMap);
}

TEST_F(Adventure, LoopMapsStartOverAndShareTheirMissions) {
    Distribute("0,1", 1);
    AdvanceMapProgress(0, 8);
    // Eight and five steps pass the goal at 10. The lap is counted and the player starts over on
    // 0; the 3 steps too many are dropped, not carried into the next lap.
    AdvanceMapProgress(0, 5);
    EXPECT_EQ(GetMapPosition(0), 0);
    EXPECT_EQ(GetMapGoalCount(0), 1);
    // The progress is added on map 0 and read on map 1, because loop maps share one set of
    // missions. Map 2 is a regular map and keeps its own.
    AddMissionProgress(0, 0, 5);
    EXPECT_EQ(CountClearedMissions(1), 1);
    EXPECT_EQ(CountClearedMissions(2), 0);

    EXPECT_FALSE(GrantRewardItem(GetNextMasuReward(1).reward.item)) << "no achievement without its event";
    AddEventParam(EventSwitchId::ACHIEVEMENT_ENABLE, "");
    for (int lap = 0; lap < 10; ++lap) {
        EXPECT_EQ(GetNewCharacterUnlocks(), Ints{});
        // The prize has to be read before the walk, since the next reward depends on the lap and
        // 10000 steps finish exactly one. Each lap's achievement asks for one lap more than the
        // last, so its condition equals lap + 1.
        const RewardItem prize = GetNextMasuReward(1).reward.item;
        AdvanceMapProgress(1, 10000);
        EXPECT_TRUE(GrantRewardItem(prize)) << lap;
        EXPECT_EQ(FindAchievementInfo(prize.id)->condition.params[0], lap + 1);
    }
    // After ten laps no further square reward is due, though the map still reports rewards left.
    // The second character appears now and not during the laps, where the loop checked that
    // nothing was new.
    EXPECT_EQ(GetNextMasuReward(1).square, 0);
    EXPECT_TRUE(HasRewardsLeft(1));
    EXPECT_EQ(GetNewCharacterUnlocks(), Ints{2});
    // The character that the room announces becomes the player's, to be saved, and is not announced again.
    GiveCharacters(GetNewCharacterUnlocks());
    const PlayerItem* character = gamedata::GetPlayerItems().FindItem(gamedata::ItemType::AdventureCharacter, 2);
    ASSERT_NE(character, nullptr);
    EXPECT_TRUE(character->IsOwned() && character->changed);
    EXPECT_EQ(character->param, 1u);
    EXPECT_EQ(GetNewCharacterUnlocks(), Ints{});
}

TEST_F(Adventure, ARandomTrackIsAChartThatWasForSale) {
    Distribute("0", 1);
    AdvanceMapProgress(0, static_cast<std::uint32_t>(GetGoalMasu(0)));
    // This item stands for a random draw and is not a track itself. Granting it returns the actual
    // track that was given.
    const RewardItem random = GetNextMasuReward(0).reward.item;
    RefreshUnlocks();
    ASSERT_FALSE(IsRewardItemOwned(random));
    EXPECT_TRUE(HasRewardsLeft(0)) << "a lap walked, and tracks still to give";
    // Each grant hands out a track not yet owned, so the loop ends when none is left and the
    // result is empty. The placeholder then counts as owned after the refresh, which lets the map
    // run out of rewards.
    while (const std::optional<RewardItem> track = GrantRewardItem(random))
        EXPECT_TRUE(IsRewardItemOwned(*track));
    RefreshUnlocks();
    EXPECT_TRUE(IsRewardItemOwned(random));
    EXPECT_FALSE(HasRewardsLeft(0)) << "every track that a lap gives is owned";
}

TEST_F(Adventure, TheMapsNameOnlyWhatTheDataHas) {
    for (const auto& [id, map] : MapTable()) {
        SCOPED_TRACE(id);
        EXPECT_NE(GetWorldName(map.worldId), "");
        // Loop maps have navigator lines and regular maps have none; the checks below for missions
        // and chart rewards apply to regular maps alone.
        EXPECT_EQ(map.navigatorLines.empty(), !map.isLoop);
        if (map.isLoop)
            continue;
        EXPECT_EQ(map.missions.size(), 5u);
        for (const Mission& mission : map.missions)
            EXPECT_NE(MakeMissionText(mission.kind, mission.param, mission.paramText), "");
        // The reward's parameter is a mask with a bit for the chart, and counting its trailing
        // zeros turns it into a chart number: 0b1000 gives chart 3.
        for (const auto& [square, reward] : map.masuRewards)
            EXPECT_TRUE(IsChartAvailable(reward.item.id, std::countr_zero(reward.item.param)));
    }
}

// A map whose music reward has a masked jacket shows the stand-in stage picture; a map that gives a music shown
// as it is, or another kind of item under a masked music's id, shows its own.
class AdventureOwnTable : public test::GameDataTest {};

TEST_F(AdventureOwnTable, AMaskedMusicRewardShowsTheStandInStagePicture) {
    const std::string masked = test::Xml("novice", {{"difnum", 1}, {"limited", 3}, {"jacket_mask", 255}});
    sandbox.Put("/vudo/others/music_db.xml",
                "<mdb>" + test::MusicXml(1, "") + test::MusicXml(2, "", masked) + "</mdb>");
    std::string maps = "<adventure>";
    // Each entry holds the map, the kind of reward and the id. Music 2 is the masked one and is
    // given as a music by map 1 but as kind 10 by map 2; music 3 is absent from the database, and
    // map 4 gets no entry.
    for (const auto& [map, kind, music] : {std::tuple{0, 0, 1}, {1, 0, 2}, {2, 10, 2}, {3, 0, 3}}) {
        maps += "<map id=\"" + std::to_string(map) + "\" world=\"0\"><reward square=\"10\" kind=\"" +
                std::to_string(kind) + "\" id=\"" + std::to_string(music) + "\" param=\"1\"/></map>";
    }
    sandbox.Put(std::string(kAdventureTablePath), maps + "</adventure>");
    Boot();
    gamedata::GameData<CExtendGameData>().ReadExtend(
        Reply(test::Xml({{"extend", test::Xml("info", {{"extend_type", 20}, {"param_str_1", "0,1,2,3"}})}})));
    BuildActiveMaps();
    EXPECT_EQ(GetStageTextureName(0), "stage000");
    EXPECT_EQ(GetStageTextureName(1), "stage_dummy");
    EXPECT_EQ(GetStageTextureName(2), "stage002") << "an item other than a music";
    EXPECT_EQ(GetStageTextureName(3), "stage003") << "a music that the database does not have";
    EXPECT_EQ(GetStageTextureName(4), "stage004") << "a map that is not distributed";
}

// The random track's pool holds the charts still for sale of earlier editions, up to level 19; the fourth tier goes by
// its own edition. A draw takes its track out of the pool, until nothing is left.
TEST_F(AdventureOwnTable, TheRandomTrackPoolHoldsTheEarlierEditionsChartsForSale) {
    const auto info = [](int version, int fourthTierVersion) {
        return test::Xml({{"version", version}, {"orv_ver", fourthTierVersion}});
    };
    // Editions are given as the file counts them, from 1: 5 is the fourth edition, 6 the latest.
    sandbox.Put("/vudo/others/music_db.xml",
                "<mdb>" +
                    test::MusicXml(1, info(2, 2),
                                   test::ChartXml("novice", 5) + test::ChartXml("advanced", 20) +
                                       test::ChartXml("exhaust", 19) + test::ChartXml("maximum", 10)) +
                    test::MusicXml(2, info(6, 5), test::ChartXml("novice", 5) + test::ChartXml("orvelle", 10)) +
                    test::MusicXml(3, info(6, 6), test::ChartXml("novice", 5) + test::ChartXml("orvelle", 10)) +
                    test::MusicXml(4, info(2, 2), test::ChartXml("novice", 5) + test::ChartXml("advanced", 5)) +
                    "</mdb>");
    Boot();
    // The lock state of each chart is written by hand below, after booting. Charts 0 and 1 of
    // music 4 carry a further flag beside kForSale, and that alone must keep them out of the pool.
    const struct {
        int music;
        int chart;
        std::uint32_t lockFlags;
    } forSale[] = {
        {1, 0, LockFlag::kForSale},
        {1, 1, LockFlag::kForSale},
        {1, 2, LockFlag::kForSale},
        {1, 4, LockFlag::kForSale},
        {2, 0, LockFlag::kForSale},
        {2, 3, LockFlag::kForSale},
        {3, 0, LockFlag::kForSale},
        {3, 3, LockFlag::kForSale},
        {4, 0, LockFlag::kForSale | LockFlag::kConditionPending},
        {4, 1, LockFlag::kForSale | LockFlag::kLocked},
    };
    for (const auto& [music, chart, lockFlags] : forSale) {
        ChartRecord* record = gamedata::GameData<CMusicRecordGameData>().GetChartRecord(music, chart);
        ASSERT_NE(record, nullptr) << music << "/" << chart;
        record->free = false;
        record->lockFlags = lockFlags;
    }
    RandomTrackPool pool;
    // The pool is built from the chart records as they stand now, so it has to follow the loop
    // that sets their flags.
    RebuildRandomTrackPool(pool);
    ASSERT_EQ(pool.size(), 2U) << "music 3 is of the latest edition, music 4 not for sale";
    EXPECT_EQ(pool[0].musicId, 1);
    // Charts 0, 2 and 4 remain: novice, exhaust at the highest allowed level 19, and maximum.
    // Chart 1 is at level 20.
    EXPECT_EQ(pool[0].chartMask, 0b10101U) << "the level-20 chart left out";
    EXPECT_EQ(pool[1].musicId, 2);
    EXPECT_EQ(pool[1].chartMask, 0b1000U) << "only the fourth tier, of an earlier edition";
    std::set<int> drawn;
    // The loop ends because each draw shrinks the pool; an empty pool gives no track. The set is
    // compared as the order of the draws is random.
    while (const std::optional<RandomTrack> track = DrawRandomTrack(pool))
        drawn.insert(track->musicId);
    EXPECT_EQ(drawn, (std::set<int>{1, 2}));
    EXPECT_TRUE(pool.empty());
}

TEST_F(Adventure, AMapThatNoTableHasGetsTheNeutralAnswerOfEachLookup) {
    // The goals of the loop maps are known even though the service has distributed nothing.
    EXPECT_EQ(GetGoalMasu(0), 10);
    EXPECT_EQ(GetGoalMasu(kLongLoopMap), 10000);
    EXPECT_TRUE(IsLoopMap(0) && IsLoopMap(kLongLoopMap));
    EXPECT_FALSE(IsLoopMap(kFirstRegularMap));
    BuildActiveMaps();
    EXPECT_EQ(GetLatestDistributionTime(), 0u) << "the service distributes nothing";

    for (const int id : {kMapCount, -2}) {
        SCOPED_TRACE(id);
        const MapData& map = GetMapData(id);
        EXPECT_EQ(std::tuple(map.id, map.groupId, map.worldId), std::tuple(0, 0, 0));
        EXPECT_TRUE(map.name.empty() && map.masuRewards.empty() && map.missions.empty() && map.navigatorLines.empty());
        EXPECT_FALSE(map.isLoop || map.hasMaskedMusic);
        EXPECT_EQ(GetGoalMasu(id), 0);
        EXPECT_EQ(GetMapName(id), "");
        EXPECT_FALSE(IsLoopMap(id));
        EXPECT_EQ(GetMapWorldId(id), kNoWorld);
        EXPECT_EQ(GetGroupWorldId(id), kNoWorld);
        EXPECT_EQ(GetWorldName(id), "");
        EXPECT_TRUE(GetWorldNavigatorLines(id).empty());
        EXPECT_EQ(GetMapDistributionTime(id), 0u);
        EXPECT_EQ(GetGroupDistributionTime(id), 0u);
    }
}

TEST_F(Adventure, TheTablesHaveTheirMapsGroupsAndWorlds) {
    EXPECT_EQ(MapTable().size(), static_cast<std::size_t>(kMapCount));
    EXPECT_EQ(WorldTable().size(), 5u);
    Ints groupWorlds;
    for (const auto& [id, group] : MapGroupTable())
        groupWorlds.push_back(GetGroupWorldId(id));
    EXPECT_EQ(groupWorlds, (Ints{2, 3, 4, 3, 2, 4}));
    // A negative group marks a map outside the groups, and the loop maps are exactly those maps.
    for (const auto& [id, map] : MapTable())
        EXPECT_EQ(map.groupId < 0, map.isLoop) << id;
}

// A group's achievement holds once every map of the group has reached its goal; a group without maps never holds.
TEST_F(Adventure, AGroupIsClearedWithItsLastMapAtItsGoal) {
    constexpr int kGroupWithoutMaps = 99;
    const auto cleared = [](int group) { return EvaluateCondition({ConditionKind::AdventureMapCleared, {group}}); };
    for (const auto& [group, groupData] : MapGroupTable()) {
        Ints maps;
        for (const auto& [id, map] : MapTable()) {
            if (map.groupId == group)
                maps.push_back(id);
        }
        // A group without maps would skip the loop below and then fail the last check with a
        // misleading message, so it is stopped here.
        ASSERT_FALSE(maps.empty()) << group;
        EXPECT_FALSE(cleared(group)) << group;
        for (const int id : maps) {
            // Checked before each map is marked, so with three maps the condition must be false
            // after none, one and two goals and turn true with the third. Testing just the end
            // would miss a condition that holds from the first goal on.
            EXPECT_FALSE(cleared(group)) << group << " before map " << id;
            gamedata::SetPlayerParam(gamedata::Param::AdventureMapGoalCount(id), 1);
        }
        EXPECT_TRUE(cleared(group)) << group;
    }
    // Asking whether all maps of an empty group are cleared would be true by plain logic, so this
    // case has to be refused on its own.
    EXPECT_FALSE(cleared(kGroupWithoutMaps));
}

}  // namespace
