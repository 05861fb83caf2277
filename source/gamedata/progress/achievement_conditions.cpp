/*
 * Decides whether a condition holds for the player, and from that which achievements are newly
 * earned. A condition is a kind with four numbers, and the Evaluator turns the kind into a test on
 * the stages of the running credit, the profile, the player's counters or the chart records.
 * Record counts, tag totals and adventure maps are worked out when first needed and then kept, so
 * one Evaluator can serve a whole pass over the achievement table. Nothing refreshes what it
 * keeps, so it must not live on across a change in the player's data.
 */
#include <algorithm>
#include <map>

#include "gamedata/catalog/achievements.h"
#include "gamedata/course/skill_courses.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/mode_facts.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/progress/result_bonus.h"
#include "gamedata/progress/zuda_rozud_rules.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_counts.h"
#include "gamedata/rules/prefectures.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/switches/event_params.h"

namespace {

constexpr int kFullCreditStages = 3;
constexpr int kHighestSkillLevel = 12;
constexpr int kHighestRatingClass = 9;
// AdventureLaps reads the goal count of this one map; goals on other maps add nothing to it.
constexpr int kLapMap = 1;
// The order is part of the condition data: SpecialDay picks an entry by a number that starts at 1,
// so 2 means EVENTDATE_ALDER.
constexpr EventSwitchId kSpecialDays[] = {EventSwitchId::EVENTDATE_APRILFOOL, EventSwitchId::EVENTDATE_ALDER,
                                          EventSwitchId::EVENTDATE_BIRCH};

bool AnyStage(auto test) {
    return std::ranges::any_of(gamedata::GetStageResults().GetStages(), test);
}

// The stage count has to be tested too, since all_of is also true for an empty list and for a
// credit of one or two good stages.
bool AllThreeStages(auto test) {
    return gamedata::GetStageResults().GetStageCount() == kFullCreditStages &&
           std::ranges::all_of(gamedata::GetStageResults().GetStages(), test);
}

/// Whether every source music of some generated track passes `test(stage, music)`.
bool AnyMixOf(auto test) {
    return AnyStage([&](const StageRecord& stage) {
        // A track without source charts would pass all_of with nothing tested, so it is turned
        // away first.
        return stage.generatedTrack && !stage.sourceCharts.empty() &&
               std::ranges::all_of(stage.sourceCharts, [&](gamedata::SourceChart source) {
                   const MusicInfoEntry* music = FindMusic(source.musicId);
                   // A source that FindMusic does not find fails the whole track instead of being
                   // passed over.
                   return music && test(stage, *music);
               });
    });
}

/// The profile's counters do not hold the running play yet.
bool ReachesWithThisPlay(std::uint32_t counter, int target) {
    // Widened before adding, so a counter at the top of its 32 bits does not wrap to 0, and a
    // negative target still compares by value. With a target of 10, a stored 9 is enough.
    return std::int64_t{counter} + 1 >= target;
}

// Looks up the Summary record of the level and asks whether its Current block is cleared. A skill
// type without a database, or a level without a record, counts as not obtained; a level outside 1
// to 12 fails whatever the lookup gave.
bool HasSkillLevel(int skillType, int level) {
    const auto records = gamedata::GameData<SkillAnalyzerGameData>().GetRecordDatabase(skillType);
    const SkillCourseRecord* record =
        records ? records->GetRecordOfCourse(gamedata::CourseLookup::Summary, level) : nullptr;
    return level >= 1 && level <= kHighestSkillLevel && record &&
           record->GetBlock(gamedata::SkillRecordKind::Current).IsCleared();
}

// Partners marked as excluded are taken off the partner count, so a full room with one excluded
// partner does not pass. The stage itself must also be at least Complete.
bool IsMatchedWithFour(const StageRecord& stage) {
    return stage.clearType >= gamedata::ClearType::Complete &&
           stage.partnerCount - std::ranges::count(stage.partners, true, &PartnerEntry::excluded) >=
               gamedata::kMaxPartners;
}

using AdventureMaps = std::vector<gamedata::AdventureMapFacts>;

// Each map of the group needs one goal or more. The any_of guards against a group number that no
// map has, for which all_of alone would be true.
bool IsAdventureGroupCleared(const AdventureMaps& maps, int group) {
    const auto inGroup = [&](const gamedata::AdventureMapFacts& map) { return map.group == group; };
    return std::ranges::any_of(maps, inGroup) && std::ranges::all_of(maps, [&](const gamedata::AdventureMapFacts& map) {
               return !inGroup(map) || gamedata::GetPlayerParam(gamedata::Param::AdventureMapGoalCount(map.id)) >= 1;
           });
}

// A looping map adds its full length for each goal on top of the current square: length 30, 2
// goals and square 5 give 65. A map that does not loop adds its square alone. The product is taken
// in 64 bits, as length times goals may pass the range of an int.
std::int64_t CountAdventureSquares(const AdventureMaps& maps) {
    std::int64_t squares = 0;
    for (const gamedata::AdventureMapFacts& map : maps) {
        squares += gamedata::GetPlayerParam(gamedata::Param::AdventureMapSquare(map.id));
        squares += map.loops ? std::int64_t{map.length} *
                                   gamedata::GetPlayerParam(gamedata::Param::AdventureMapGoalCount(map.id))
                             : 0;
    }
    return squares;
}

// Starts from the player's counter of cleared loop missions and adds the cleared missions of the
// maps with a positive id; other maps are left out of the sum.
std::int64_t CountAdventureMissions(const AdventureMaps& maps) {
    std::int64_t missions = gamedata::GetPlayerParam(gamedata::Param::AdventureLoopMissionsCleared);
    for (const gamedata::AdventureMapFacts& map : maps)
        missions += map.id > 0 ? map.clearedMissions : 0;
    return missions;
}

/// Tests conditions against the player as they are now. It remembers its counts, which a series shares, and the
/// adventure's maps.
class Evaluator {
public:
    // The charts are borrowed, not owned, and must outlive the evaluator. Without them it builds
    // its own when a condition first needs them.
    explicit Evaluator(gamedata::ConditionSource source, const gamedata::AvailableCharts* charts = nullptr)
        : m_useTallies(source == gamedata::ConditionSource::Tallies), m_givenCharts(charts) {}

    // The meaning of the four numbers depends on the kind. Most kinds compare some amount with a
    // limit and hold when it is reached.
    bool Holds(const ConditionRecord& condition) {
        using enum ConditionKind;
        const auto [p0, p1, p2, p3] = condition.params;
        const PlayerInfo& player = gamedata::GetPlayerInfo();
        const int first = p0;
        switch (condition.kind) {
            case Never: return false;
            case Always: return true;
            case PlayedInPrefecture: return CheckPrefecturePlayed(p0);
            case GradeCount:
            case MedalCount:
            case LevelClearCount: return Count(condition.kind, p0) >= p1;
            // Asks for every available music of the tag, but never for fewer than p1: 12 tagged
            // musics with p1 at 10 need 12 clears, while 4 musics still need 10. This also keeps
            // an empty folder from passing when p1 is positive.
            case ContestFolderCleared: return Count(condition.kind, p0) >= std::max(CountTaggedMusics(p0), p1);
            case ThreeStagesGrade:
                return AllThreeStages([&](const StageRecord& s) { return s.grade >= gamedata::ScoreGrade{first}; });
            case ThreeStagesMedal:
                return AllThreeStages([&](const StageRecord& s) { return s.clearType >= gamedata::ClearType{first}; });
            case MusicPlayed: return GetPlayCount(p0, p1) != 0;
            case MusicChartResult:
                return Charts().Count({.charts = {.first = p1},
                                       .minClear = gamedata::ClearType{p2},
                                       .minGrade = gamedata::ScoreGrade{p3},
                                       .musicIds = {p0},
                                       .kind = gamedata::RecordKind::Set1}) > 0;
            // The first three numbers address the parameter and the fourth is the limit.
            case PlayerParamAtLeast: return gamedata::GetPlayerParam({{p0, p1}, p2}) >= p3;
            case CurrencyAtLeast:
                // Any p0 other than 0 or 1 selects no currency and fails. The comparison goes by
                // value, so a negative limit is not taken for a huge unsigned one.
                return (p0 == 0 || p0 == 1) &&
                       std::cmp_greater_equal(p0 == 0 ? player.gamecoinPacket : player.gamecoinBlock, p1);
            case SkillLevelObtained: return HasSkillLevel(0, p0) || HasSkillLevel(1, p0);
            case SkillLevelHigherVariant: return HasSkillLevel(1, p0);
            case EditionPlayCount: return ReachesWithThisPlay(player.playCount, p0);
            case ConsecutiveDays: return ReachesWithThisPlay(std::max(player.playChain, player.maxPlayChain), p0);
            case ConsecutiveWeeks: return ReachesWithThisPlay(player.weekChain, p0);
            case PlaysInOneDay: return ReachesWithThisPlay(player.todayCount, p0);
            case TotalPlayDays: return ReachesWithThisPlay(player.dayCount, p0);
            case SavedThreeAtOnce:
                return AnyStage(
                    [](const StageRecord& s) { return gamedata::CountSavedPartners(s) == gamedata::kMaxPartners; });
            case MatchedWithFour: return AnyStage(IsMatchedWithFour);
            case RegionGroupComplete: return IsRegionGroupComplete(p0);
            case AllPrefectures: return AreAllPrefecturesPlayed();
            // The range is tested before the array is read, as p0 comes from the condition data.
            case SpecialDay: return p0 >= 1 && p0 <= std::ssize(kSpecialDays) && IsEventEnabled(kSpecialDays[p0 - 1]);
            case RatingClass:
                // Classes outside 0 to 9 never hold; without the lower bound a negative p0 would
                // hold for everyone.
                return p0 >= 0 && p0 <= kHighestRatingClass && std::cmp_greater_equal(player.kelvanceClass, p0);
            case ParadisePlayCount: return gamedata::GetPlayerParam(gamedata::Param::GeneratedTrackPlays) >= p0;
            case ParadiseGenreOnly:
                return AnyMixOf([&](const StageRecord&, const MusicInfoEntry& m) {
                    return gamedata::MatchesGenre(m.genre, first);
                });
            case ParadiseMedal:
                return AnyStage([&](const StageRecord& s) {
                    return s.generatedTrack && s.clearType >= gamedata::ClearType{first};
                });
            case ParadiseFasterMix:
                // The slowest point of the mix must be above the top tempo of each source: a
                // lowest tempo of 180 passes with sources up to 150 and 175, but not with one that
                // reaches 180.
                return AnyMixOf(
                    [](const StageRecord& s, const MusicInfoEntry& m) { return s.lowestTempo > m.bpm_max; });
            case ParadiseSlowerMix:
                return AnyMixOf(
                    [](const StageRecord& s, const MusicInfoEntry& m) { return s.highestTempo < m.bpm_min; });
            case BlasterTargetCount: return gamedata::GetPlayerParam(gamedata::Param::BlasterTargetsDefeated) >= p0;
            case PhaseComplete: return IsPhaseFullyUnlocked(p0);
            case HexaEpisodeComplete: return IsHexaEpisodeFullyUnlocked(p0);
            case MegamixPlayCount: return gamedata::GetPlayerParam(gamedata::Param::MegamixBattlesFinished) >= p0;
            case ArenaPlayCount: return gamedata::GetPlayerParam(gamedata::Param::ArenaBattlesFinished) >= p0;
            case AdventurePlayed:
                return gamedata::GetPlayerParam(gamedata::Param::AdventurePlayCount) <= 0 &&
                       IsEventEnabled(EventSwitchId::PAWADV_ENABLE) && player.hasCard;
            case AdventureMapCleared: return IsAdventureGroupCleared(Maps(), p0);
            case AdventureLaps: return gamedata::GetPlayerParam(gamedata::Param::AdventureMapGoalCount(kLapMap)) >= p0;
            case AdventureSquares: return CountAdventureSquares(Maps()) >= p0;
            case AdventureMissions: return CountAdventureMissions(Maps()) >= p0;
        }
        // Reached by a kind value that has no case above, which therefore never holds.
        return false;
    }

private:
    // Charts handed in by the caller take precedence. Otherwise the first call builds a set and
    // later calls return the same one.
    const gamedata::AvailableCharts& Charts() {
        if (m_givenCharts)
            return *m_givenCharts;
        return m_charts ? *m_charts : m_charts.emplace();
    }

    // The facts are fetched once, so the adventure conditions of one pass all see the same maps.
    const AdventureMaps& Maps() { return m_maps ? *m_maps : m_maps.emplace(gamedata::GetAdventureMapFacts()); }

    /// Invalid where the player has no counter for it.
    static gamedata::ParamIndex TallyOf(ConditionKind kind, int of) {
        constexpr int kFirstGrade = static_cast<int>(gamedata::ScoreGrade::A);
        if (of < 0)
            return {};
        switch (kind) {
            // Grade counters exist for even grade values only, one slot for every two steps: A has
            // slot 0 and the grade four above it slot 2. An odd value gets an invalid index, which
            // sends Count to the records.
            case ConditionKind::GradeCount:
                return of % 2 == 0 ? gamedata::Param::ChartsWithGrade[(of - kFirstGrade) / 2] : gamedata::ParamIndex{};
            case ConditionKind::MedalCount:
                return gamedata::Param::ChartsWithClearType[of - static_cast<int>(gamedata::ClearType::Complete)];
            case ConditionKind::LevelClearCount: return gamedata::Param::ClearedChartsAtLevel[of];
            // Stands for ContestFolderCleared, the remaining kind that Count is called with. Tags
            // start at 1 and the counters at slot 0.
            default: return gamedata::Param::ClearedTaggedMusics[of - 1];
        }
    }

    // Gets the same amounts as the counters by going through the chart records. LevelClearCount
    // sets both level bounds to one value, so just that level is counted.
    int CountInRecords(ConditionKind kind, int of) {
        switch (kind) {
            case ConditionKind::GradeCount: return Charts().Count({.minGrade = gamedata::ScoreGrade{of}});
            case ConditionKind::MedalCount: return Charts().Count({.minClear = gamedata::ClearType{of}});
            case ConditionKind::LevelClearCount:
                return Charts().Count({.minClear = gamedata::ClearType::Complete, .minLevel = of, .maxLevel = of});
            default: return Charts().CountClearedTaggedMusics(of);
        }
    }

    // Prefers the player's counter when tallies are in use and one exists. Anything else is
    // counted from the records, even in tally mode.
    int Count(ConditionKind kind, int of) {
        if (const gamedata::ParamIndex tally = TallyOf(kind, of); m_useTallies && tally.IsValid())
            return gamedata::GetPlayerParam(tally);
        // try_emplace tells a new key from a known one with a single lookup. The records are
        // walked for a new key only, so conditions such as 10, 50 and 100 charts of one grade
        // share one count.
        const auto [known, isNew] = m_counts.try_emplace({kind, of});
        return isNew ? known->second = CountInRecords(kind, of) : known->second;
    }

    // The first call goes through the whole music list and totals all tags at once; later calls
    // are a lookup.
    int CountTaggedMusics(int tag) {
        if (!m_taggedMusics) {
            m_taggedMusics.emplace();
            for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
                // The bool adds 0 or 1, so a tag whose musics are all unavailable still gets an
                // entry, with 0.
                for (const std::uint32_t each : music->tags)
                    (*m_taggedMusics)[each] += gamedata::IsTableMusicId(music->id) && IsMusicAvailable(music);
            }
        }
        // A tag that no music carries is inserted here with 0, which leaves the limit to p1 alone.
        return (*m_taggedMusics)[tag];
    }

    bool m_useTallies;
    const gamedata::AvailableCharts* m_givenCharts;
    std::optional<gamedata::AvailableCharts> m_charts;
    // Keyed by kind and number together, since the same number means a grade for one kind and a
    // level for another.
    std::map<std::pair<ConditionKind, int>, int> m_counts;
    std::optional<std::map<std::uint32_t, int>> m_taggedMusics;
    std::optional<AdventureMaps> m_maps;
};

}  // namespace

// Uses a new evaluator for each call, so the answer reflects the present state, but nothing is
// shared between calls.
bool EvaluateCondition(const ConditionRecord& condition, gamedata::ConditionSource source) {
    return Evaluator(source).Holds(condition);
}

namespace gamedata {

// Collects the achievements from firstId on that are not owned and whose condition holds, in table
// order. It grants nothing, so the same entries are found again until the caller gives them. The
// results point at the table's entries rather than copying them.
std::vector<const AchievementInfo*> FindNewAchievements(ConditionSource source, int firstId,
                                                        const AvailableCharts* charts) {
    Evaluator evaluator(source, charts);
    std::vector<const AchievementInfo*> found;
    for (const AchievementInfo& entry : AchievementInfoTable()) {
        // Ownership is tested before the condition, which spares the record counts for
        // achievements already held.
        if (entry.id >= firstId && !GetPlayerItems().IsItemOwned(ItemType::Achievement, entry.id) &&
            evaluator.Holds(entry.condition))
            found.push_back(&entry);
    }
    return found;
}

}  // namespace gamedata
