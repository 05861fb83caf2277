/*
 * Proves at compile time that the listed parameter names have places of their own. Collect
 * flattens single values, runs and sets into one list of places, and HaveOwnPlaces marks each
 * place in a table for its record until one is invalid or already marked. The static_assert at the
 * end runs this, so nothing here is left to do when the game runs.
 */
#include "gamedata/player/param_names.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

constexpr void Collect(std::vector<gamedata::ParamIndex>& places, gamedata::ParamIndex place) {
    places.push_back(place);
}

// Serves ParamRun and ParamSet alike, as both offer `count` and an index operator. A single
// ParamIndex has no `count` and takes the overload above. RecommendationId, for example, yields 6,
// 8 and so on up to 20, between the 7 to 21 of RecommendationShowCount.
template <class Values>
constexpr void Collect(std::vector<gamedata::ParamIndex>& places, const Values& values) {
    for (int n = 0; n < values.count; ++n)
        places.push_back(values[n]);
}

template <class... Names>
constexpr bool HaveOwnPlaces(const Names&... names) {
    std::vector<gamedata::ParamIndex> places;
    (Collect(places, names), ...);
    // Each record has its places marked, which stays within the steps that a compiler allows a constant.
    std::vector<gamedata::ParamKey> records;
    // Runs parallel to `records`: the table at a position belongs to the record at the same
    // position, so both must grow together.
    std::vector<std::array<bool, gamedata::kParamValueCount>> taken;
    for (const gamedata::ParamIndex& place : places) {
        // Also catches a run that passes the end of its record, and it must come before the index
        // is used on the table below.
        if (!place.IsValid())
            return false;
        const auto record = std::ranges::find(records, place.record) - records.begin();
        // The search ended without a match, so `record` is the position that the new entry takes.
        // The new table starts with every place false.
        if (record == std::ssize(records)) {
            records.push_back(place.record);
            taken.emplace_back();
        }
        // Marks the place and tells in one step whether an earlier name had it.
        if (std::exchange(taken[record][place.index], true))
            return false;
    }
    return true;
}

using namespace gamedata::Param;

// Map 0 stands for all adventure maps, since each map id has its own record with the same layout.
// SingleBattleStarts is left out because it is StartCount[8] by definition and would fail the
// check.
static_assert(HaveOwnPlaces(CrewLevelBonus, InfoPanelOpen, LastPlayTime, LastPlayRevision, NewestPlayedRevision,
                            RecommendationId, RecommendationShowCount, DailyMark, LastCardGenerator, SelectedCrew,
                            SupportCrew, PlayedPrefectureBits, ExtraTrackFolder, CrossLinkOff, RetiredOption47,
                            LastSkillLevel, StartingOffsetB, FavouriteTrackLimit, PremiumChallenge,
                            ZudaRozudNewestIntroCourse, ZudaRozudNewestInfoCourse, EarlyLateStyle, MillisecondStyle,
                            LedBrightness, SCritical, HalvorinEffect, ZudaRozudLastIntroCourse, SystemVoice,
                            CrewBeforeAprilEvent, OptionSelectCursor, NewestSeenItemGenerator, LastItemGenerator,
                            KeyboardPage, ZudaRozudStageCursor, ArenaRuleChoice, EarlyColor, LateColor, BackgroundMask,
                            WinStreak, RankDisplay, ExScoreDisplay, MegamixSelectByButtons, LastGameMode, QuickRetry,
                            LastCourseMode, ZudaRozudBonusStep, AdventureMissionsOpen, TargetScore, CrewShuffle,
                            NewestSeenWeeklyChallenge, CustomBgm, SubMonitorBackground, QorvanFrame, ChatStampSlot,
                            SystemBackground, TitlePart, BestRatingChart, BestRating, DailyStampCount, DailyStampDate,
                            CompleteStampBits, ZudaRozudPlayCount, ZudaRozudCourseDone, AdventureCurrentMap,
                            AdventurePlayCount, AdventureLoopMission, AdventureDailySeed, AdventureLastCheckTime,
                            AdventureLoopMissionsCleared, AdventureCharacter, AdventureCarriedSquares, StartCount,
                            SkillAnalyzerStarts, PrintedCards, ChartPurchases, AppealCardDraws, FriendStarts,
                            OnlineMatchings, LocalMatchings, SavedPlayers, DramaticClears, ExtraStages, FlaggedStages,
                            GeneratedTrackPlays, ZudaRozudIntroCount, MegamixBattleStarts, ArenaBattleStarts,
                            MegamixBattlesFinished, ArenaBattlesFinished, ChartsWithClearType, ChartsWithGrade,
                            ClearedChartsAtLevel, ClearedTaggedMusics, BlasterTargetsDefeated, AdventureMapSquare(0),
                            AdventureMapGoalCount(0), AdventureMapPlayCount(0), AdventureMapUnlocked(0),
                            AdventureMapMission(0)),
              "two parameter names share a place");

}  // namespace
