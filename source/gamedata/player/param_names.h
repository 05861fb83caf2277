#pragma once

#include <array>
#include <compare>
#include <cstdint>

namespace gamedata {

// Every place in the player's parameter records has its one name here. The service stores the records as they
// are, so a place never moves. A new name also goes into the list of param_names.cpp, which refuses to compile
// when two names share a place.

inline constexpr int kParamValueCount = 256;

/// One parameter record.
struct ParamKey {
    int type = 0;
    int id = 0;

    constexpr auto operator<=>(const ParamKey&) const = default;
};

/// One value of a record. A place that is not valid reads 0 and takes no write.
struct ParamIndex {
    ParamKey record;
    int index = -1;

    constexpr bool IsValid() const { return index >= 0 && index < kParamValueCount; }
    constexpr bool operator==(const ParamIndex&) const = default;
};

/// Values of one meaning, `stride` apart in a record.
struct ParamRun {
    ParamKey record;
    int first = 0;
    int count = kParamValueCount;
    int stride = 1;

    /// Not valid for a number outside the run.
    constexpr ParamIndex operator[](int n) const { return {record, n >= 0 && n < count ? first + n * stride : -1}; }
};

/// Values of one meaning that were given their places one by one.
template <int Count>
struct ParamSet {
    ParamKey record;
    std::array<std::uint8_t, Count> indexes;
    static constexpr int count = Count;

    /// Not valid for a number outside the set.
    constexpr ParamIndex operator[](int n) const { return {record, n >= 0 && n < Count ? indexes[n] : -1}; }
};

/// The records. Most are lists of ids in which 0 is a free slot.
namespace ParamRecord {

inline constexpr ParamKey FavouriteMusics{0, 1};
inline constexpr ParamKey FavouriteAppealCards{0, 2};
inline constexpr ParamKey FavouriteGeneratedTracks{0, 3};
inline constexpr ParamKey FavouriteCrews{0, 4};  ///< Each is crew id * 10 + costume.
inline constexpr ParamKey CrewLevelBonuses{1, 0};
inline constexpr ParamKey Options{2, 1};
inline constexpr ParamKey Customization{2, 2};
inline constexpr ParamKey PlayOptionsWLK{2, 3};
inline constexpr ParamKey PlayOptionsQXR{2, 4};
inline constexpr ParamKey StampSheetLaps{4, 2};  ///< Each is sheet id + 10000 * lap.
inline constexpr ParamKey RetiredList3{4, 3};    ///< Only ever cleared.
inline constexpr ParamKey BestRatingCharts{4, 4};
inline constexpr ParamKey BestRatings{4, 5};
inline constexpr ParamKey SeenNotices{4, 6};
inline constexpr ParamKey DailyStamp{4, 7};
inline constexpr ParamKey RetiredList8{4, 8};  ///< Only ever cleared.
inline constexpr ParamKey RetiredList9{4, 9};  ///< Only ever cleared.
inline constexpr ParamKey CompleteStampSheets{4, 10};
inline constexpr ParamKey Adventure{4, 11};
inline constexpr ParamKey Counters{5, 0};
inline constexpr ParamKey Title{6, 0};
inline constexpr ParamKey RecentMusics{8, 1};
inline constexpr ParamKey RecentAppealCards{8, 2};
inline constexpr ParamKey RecentGeneratedTracks{8, 3};
inline constexpr ParamKey ZudaRozudAnnouncedEntries{10, 0};
inline constexpr ParamKey ZudaRozudPlays{10, 1};
inline constexpr ParamKey ZudaRozudCourses{10, 2};

/// The notices that are shown once; page 0 first, and the next one when a page is full.
constexpr ParamKey SeenLongNotices(int page) {
    return {9, page + 1};
}
constexpr ParamKey AdventureMap(int mapId) {
    return {11, mapId};
}

}  // namespace ParamRecord

/// The values. "Optional" ones are read and written with GetPlayerOptionParam and SetPlayerOptionParam, which keep
/// 0 for "never set".
namespace Param {

inline constexpr ParamRun CrewLevelBonus{ParamRecord::CrewLevelBonuses};  ///< By crew id.

// Options and what the menus remember.
inline constexpr ParamIndex InfoPanelOpen{ParamRecord::Options, 0};
inline constexpr ParamIndex LastPlayTime{ParamRecord::Options, 3};  ///< Seconds since 1970.
inline constexpr ParamIndex LastPlayRevision{ParamRecord::Options, 4};
inline constexpr ParamIndex NewestPlayedRevision{ParamRecord::Options, 5};
inline constexpr ParamRun RecommendationId{ParamRecord::Options, 6, 8, 2};
inline constexpr ParamRun RecommendationShowCount{ParamRecord::Options, 7, 8, 2};
inline constexpr ParamIndex DailyMark{ParamRecord::Options, 22};  ///< Cleared on the first play of a day.
inline constexpr ParamIndex LastCardGenerator{ParamRecord::Options, 23};
inline constexpr ParamIndex SelectedCrew{ParamRecord::Options, 24};
inline constexpr ParamRun SupportCrew{ParamRecord::Options, 25, 4};
inline constexpr ParamRun PlayedPrefectureBits{ParamRecord::Options, 33, 2};
inline constexpr ParamIndex ExtraTrackFolder{ParamRecord::Options, 36};
inline constexpr ParamIndex CrossLinkOff{ParamRecord::Options, 38};
inline constexpr ParamIndex RetiredOption47{ParamRecord::Options, 47};  ///< Only ever cleared.
inline constexpr ParamIndex LastSkillLevel{ParamRecord::Options, 49};
inline constexpr ParamIndex StartingOffsetB{ParamRecord::Options, 50};
inline constexpr ParamIndex FavouriteTrackLimit{ParamRecord::Options, 51};
inline constexpr ParamIndex PremiumChallenge{ParamRecord::Options, 53};
inline constexpr ParamIndex ZudaRozudNewestIntroCourse{ParamRecord::Options, 54};
inline constexpr ParamIndex ZudaRozudNewestInfoCourse{ParamRecord::Options, 55};  ///< Course + 1.
inline constexpr ParamIndex EarlyLateStyle{ParamRecord::Options, 56};
inline constexpr ParamIndex MillisecondStyle{ParamRecord::Options, 57};
/// Optional: top speaker, side speakers, console, top, wings, bottom.
inline constexpr ParamRun LedBrightness{ParamRecord::Options, 58, 6};
inline constexpr ParamIndex SCritical{ParamRecord::Options, 64};                 ///< Optional.
inline constexpr ParamIndex HalvorinEffect{ParamRecord::Options, 65};            ///< Optional.
inline constexpr ParamIndex ZudaRozudLastIntroCourse{ParamRecord::Options, 66};  ///< Optional.
inline constexpr ParamIndex SystemVoice{ParamRecord::Options, 67};               ///< Optional.
inline constexpr ParamIndex CrewBeforeAprilEvent{ParamRecord::Options, 68};
inline constexpr ParamIndex OptionSelectCursor{ParamRecord::Options, 69};
inline constexpr ParamIndex NewestSeenItemGenerator{ParamRecord::Options, 70};
inline constexpr ParamIndex LastItemGenerator{ParamRecord::Options, 71};
inline constexpr ParamIndex KeyboardPage{ParamRecord::Options, 72};
/// By course.
inline constexpr ParamSet<11> ZudaRozudStageCursor{ParamRecord::Options, {73, 74, 75, 76, 77, 83, 84, 91, 92, 93, 102}};
inline constexpr ParamIndex ArenaRuleChoice{ParamRecord::Options, 78};
inline constexpr ParamIndex EarlyColor{ParamRecord::Options, 79};
inline constexpr ParamIndex LateColor{ParamRecord::Options, 80};
inline constexpr ParamIndex BackgroundMask{ParamRecord::Options, 81};
inline constexpr ParamIndex WinStreak{ParamRecord::Options, 82};
inline constexpr ParamIndex RankDisplay{ParamRecord::Options, 85};             ///< Optional.
inline constexpr ParamIndex ExScoreDisplay{ParamRecord::Options, 86};          ///< Optional.
inline constexpr ParamIndex MegamixSelectByButtons{ParamRecord::Options, 87};  ///< Optional.
inline constexpr ParamIndex LastGameMode{ParamRecord::Options, 88};
inline constexpr ParamIndex QuickRetry{ParamRecord::Options, 89};  ///< Optional.
inline constexpr ParamIndex LastCourseMode{ParamRecord::Options, 90};
inline constexpr ParamIndex ZudaRozudBonusStep{ParamRecord::Options, 94};
inline constexpr ParamIndex AdventureMissionsOpen{ParamRecord::Options, 101};
inline constexpr ParamIndex TargetScore{ParamRecord::Options, 103};
inline constexpr ParamIndex CrewShuffle{ParamRecord::Options, 104};  ///< Optional.
inline constexpr ParamIndex NewestSeenWeeklyChallenge{ParamRecord::Options, 105};

// What the player has chosen to see and hear.
inline constexpr ParamIndex CustomBgm{ParamRecord::Customization, 0};
inline constexpr ParamIndex SubMonitorBackground{ParamRecord::Customization, 1};
inline constexpr ParamIndex QorvanFrame{ParamRecord::Customization, 2};
inline constexpr ParamRun ChatStampSlot{ParamRecord::Customization, 3, 8};
inline constexpr ParamIndex SystemBackground{ParamRecord::Customization, 11};

inline constexpr ParamRun TitlePart{ParamRecord::Title, 0, 3};
inline constexpr ParamRun BestRatingChart{ParamRecord::BestRatingCharts, 0, 50};
inline constexpr ParamRun BestRating{ParamRecord::BestRatings, 0, 50};
inline constexpr ParamIndex DailyStampCount{ParamRecord::DailyStamp, 0};
inline constexpr ParamIndex DailyStampDate{ParamRecord::DailyStamp, 1};
inline constexpr ParamRun CompleteStampBits{ParamRecord::CompleteStampSheets};  ///< By sheet id; a bit per track.
inline constexpr ParamRun ZudaRozudPlayCount{ParamRecord::ZudaRozudPlays};      ///< By entry.
/// By course: it was completed, and its story shown.
inline constexpr ParamRun ZudaRozudCourseDone{ParamRecord::ZudaRozudCourses, 0, 11};

// The adventure as a whole.
inline constexpr ParamIndex AdventureCurrentMap{ParamRecord::Adventure, 0};  ///< -1 for none.
inline constexpr ParamIndex AdventurePlayCount{ParamRecord::Adventure, 1};
inline constexpr ParamRun AdventureLoopMission{ParamRecord::Adventure, 2, 5};
inline constexpr ParamIndex AdventureDailySeed{ParamRecord::Adventure, 7};
inline constexpr ParamIndex AdventureLastCheckTime{ParamRecord::Adventure, 8};
inline constexpr ParamIndex AdventureLoopMissionsCleared{ParamRecord::Adventure, 9};
inline constexpr ParamIndex AdventureCharacter{ParamRecord::Adventure, 10};
inline constexpr ParamIndex AdventureCarriedSquares{ParamRecord::Adventure, 11};  ///< The food left over.

// One adventure map.
constexpr ParamIndex AdventureMapSquare(int mapId) {
    return {ParamRecord::AdventureMap(mapId), 0};
}
constexpr ParamIndex AdventureMapGoalCount(int mapId) {
    return {ParamRecord::AdventureMap(mapId), 1};
}
constexpr ParamIndex AdventureMapPlayCount(int mapId) {
    return {ParamRecord::AdventureMap(mapId), 2};
}
constexpr ParamIndex AdventureMapUnlocked(int mapId) {
    return {ParamRecord::AdventureMap(mapId), 3};
}
constexpr ParamRun AdventureMapMission(int mapId) {
    return {ParamRecord::AdventureMap(mapId), 4, 5};
}

/// The values of a cabinet type's play options; rules/play_options.h reads and writes them.
enum class PlayOption {
    IsSet,
    HiSpeedRate,
    LaneSpeed,
    OffsetA,
    OffsetB,
    HasSteps,
    OffsetAStep,
    OffsetBStep,
    FineOffsetA,
    FineOffsetB,
    Count,
};
constexpr ParamIndex PlayOptionOf(ParamKey record, PlayOption option) {
    return {record, static_cast<int>(option)};
}

/// How often the player has printed the card at a position of a generator's list.
constexpr ParamIndex PrintedCardCount(int position) {
    return {{3, position / kParamValueCount + 1}, position % kParamValueCount};
}

/// The value that holds a numbered flag, such as that of an earned title part, and the flag's bit in it.
inline constexpr int kFlagsPerRecord = 1000;
constexpr ParamIndex FlagWord(int flag) {
    return {{7, flag / kFlagsPerRecord}, flag < 0 ? -1 : flag % kFlagsPerRecord / 32};
}
constexpr std::uint32_t FlagMask(int flag) {
    return flag < 0 ? 0 : 1u << flag % kFlagsPerRecord % 32;
}

/// A counter by its number, for the tables that name counters so; they run on into further records.
constexpr ParamIndex Counter(int number) {
    return {{ParamRecord::Counters.type, number / kParamValueCount}, number % kParamValueCount};
}

// Counters of what the player has done.
/// By start type.
inline constexpr ParamSet<10> StartCount{ParamRecord::Counters, {0, 1, 2, 78, 89, 96, 97, 103, 106, 107}};
inline constexpr ParamIndex SkillAnalyzerStarts = Counter(5);
inline constexpr ParamIndex PrintedCards = Counter(6);
inline constexpr ParamIndex ChartPurchases = Counter(7);
/// By generator group.
inline constexpr ParamSet<5> AppealCardDraws{ParamRecord::Counters, {8, 9, 10, 74, 11}};
inline constexpr ParamIndex FriendStarts = Counter(12);
inline constexpr ParamIndex OnlineMatchings = Counter(14);
inline constexpr ParamIndex LocalMatchings = Counter(15);
inline constexpr ParamIndex SavedPlayers = Counter(16);
inline constexpr ParamIndex DramaticClears = Counter(17);
inline constexpr ParamIndex ExtraStages = Counter(72);
inline constexpr ParamIndex FlaggedStages = Counter(73);  ///< Stages with the flag that follows the extra-stage one.
inline constexpr ParamIndex GeneratedTrackPlays = Counter(77);
/// By course.
inline constexpr ParamSet<11> ZudaRozudIntroCount{ParamRecord::Counters,
                                                  {90, 91, 92, 93, 101, 104, 105, 112, 113, 114, 117}};
inline constexpr ParamIndex MegamixBattleStarts = Counter(94);
inline constexpr ParamIndex ArenaBattleStarts = Counter(95);
/// The service has always counted single battles together with their light starts.
inline constexpr ParamIndex SingleBattleStarts = StartCount[8];
inline constexpr ParamIndex MegamixBattlesFinished = Counter(109);
inline constexpr ParamIndex ArenaBattlesFinished = Counter(110);

// Counters that UpdatePlayerStatistics derives from the chart records.
/// With at least clear type 2, 3, 4 and 5.
inline constexpr ParamRun ChartsWithClearType{ParamRecord::Counters, 18, 4};
/// With at least grade A, AA, AAA and S.
inline constexpr ParamRun ChartsWithGrade{ParamRecord::Counters, 22, 4};
/// By stored level.
inline constexpr ParamRun ClearedChartsAtLevel{ParamRecord::Counters, 26, 20};
/// By tag - 1.
inline constexpr ParamSet<41> ClearedTaggedMusics{
    ParamRecord::Counters, {46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60,  61,  62,  63,  64,  65, 66,
                            67, 68, 69, 70, 71, 79, 80, 81, 82, 83, 84, 88, 98, 99, 100, 102, 108, 111, 115, 116}};
inline constexpr ParamIndex BlasterTargetsDefeated = Counter(85);

}  // namespace Param

}  // namespace gamedata
