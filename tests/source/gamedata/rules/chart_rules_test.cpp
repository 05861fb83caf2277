/*
 * Checks the rules about charts: grades and clear types, the stages of a credit, level caps,
 * stepping and drawing among charts, unlocks, counts and the catalogue's unlock conditions. The
 * Grades tests call plain functions with tables of cases. The others start the game on a small
 * music list written as XML, set the records, the credit state or the player info directly, and
 * then ask the rule. Since the rules read that shared state, the order of the lines within a test
 * matters: many checks build on what earlier lines left behind.
 */
#include <set>

#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_items.h"
#include "gamedata/rules/chart_choice.h"
#include "gamedata/rules/chart_counts.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/rules/unlock_conditions.h"
#include "gamedata/stage/grades.h"
#include "gamedata/stage/stage_rules.h"
#include "tests/source/gamedata/rules/rules_fixture.h"

namespace {

using test::ChartXml;
using test::MusicXml;
using test::Xml;

using ChartRules = test::RulesTest;

// On a ten-million scale 29'699'999 of 30'000'000 is 9'899'999.67. Floats of that size lie 1
// apart, so it rounds up to 9'900'000 and gets the same grade as 29'700'000. 19'499'999 becomes
// 6'499'999.67, where floats lie half a point apart, so it stays below 6'500'000 and in the lower
// grade. A change of precision or of the order of the arithmetic would move these edges.
TEST(Grades, GradesATotalInSinglePrecision) {
    const struct {
        int score, grade;
    } cases[] = {
        {-5, 1},          {19'499'999, 1},  {19'500'000, 2},  {29'699'998, 9},
        {29'699'999, 10}, {29'700'000, 10}, {40'000'000, 10},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetTotalScoreGrade(c.score, 30'000'000), static_cast<gamedata::ScoreGrade>(c.grade)) << c.score;
}

// With gauge type 0 the line is 7000: 6999 crashes, 7000 clears, and 7000 without errors is a
// chain. Types 1, 2 and 17 clear with a gauge of 1, but type 2 at 0 crashes even without errors.
// Type 18 is a crash here with a full gauge and no errors.
TEST(Grades, DecidesTheClearType) {
    const struct {
        int gauge, errors, gaugeType, clear;
    } cases[] = {
        {6999, 1, 0, 1}, {7000, 1, 0, 2}, {7000, 0, 0, 4}, {1, 3, 2, 3},      {1, 0, 2, 4},
        {0, 0, 2, 1},    {1, 3, 1, 2},    {1, 3, 17, 2},   {10000, 0, 18, 1},
    };
    for (const auto& c : cases) {
        const gamedata::TrackOutcome outcome{9'000'000, c.gauge, c.errors,
                                             static_cast<gamedata::GaugeType>(c.gaugeType), true};
        EXPECT_EQ(DecideClearType(outcome), static_cast<gamedata::ClearType>(c.clear))
            << c.gauge << " on " << c.gaugeType;
    }
    // A full score is judged before the failure, so it stays Perfect although the track is marked
    // failed.
    EXPECT_EQ(DecideClearType({.score = 10'000'000, .failed = true}), gamedata::ClearType::Perfect);
    // A full gauge does not help a track that was not completed.
    EXPECT_EQ(DecideClearType({.gauge = 10000, .completed = false}), gamedata::ClearType::Crash);
    EXPECT_EQ(DecideClearType({0, 7000, 1, gamedata::GaugeType::ExSkillAnalyzer, true, false, true}),
              gamedata::ClearType::Complete);
}

TEST(Grades, MapsToTheServicesCodes) {
    // The index is the mode's number. Several modes share code 0, so a code cannot always be
    // turned back into its mode.
    const std::uint32_t modeCodes[] = {0, 1, 0, 2, 3, 4, 5, 6, 7, 8, 0, 0};
    for (std::uint32_t mode = 0; mode < std::size(modeCodes); ++mode)
        EXPECT_EQ(GameModeToServiceCode(static_cast<gamedata::GameMode>(mode)), modeCodes[mode]) << mode;
    EXPECT_EQ(GradeToServiceCode(gamedata::ScoreGrade::Invalid), 0u);
    EXPECT_EQ(StartTypeToServiceCode(gamedata::StartType::None), 0u);
    // What the service sends back keeps its number, up to the best.
    EXPECT_EQ(GradeFromServiceCode(10), gamedata::ScoreGrade::S);
    // A number past the best becomes Invalid instead of being clamped to the best.
    EXPECT_EQ(GradeFromServiceCode(11), gamedata::ScoreGrade::Invalid);
    EXPECT_EQ(ClearTypeFromServiceCode(5), gamedata::ClearType::Perfect);
    EXPECT_EQ(ClearTypeFromServiceCode(0xFFFFFFFF), gamedata::ClearType::Invalid);
}

TEST_F(ChartRules, NamesTheStagesOfACredit) {
    Start();
    AddClearedStage();
    AddClearedStage();
    // With two stages cleared, true names the one just finished, the second, and false the one to
    // come, which is the Final.
    EXPECT_EQ(GetCurrentStageType(true), gamedata::StageType::Second);
    EXPECT_EQ(GetCurrentStageType(false), gamedata::StageType::Final);
    AddClearedStage();
    EXPECT_EQ(GetCurrentStageType(false), gamedata::StageType::Extra);
    AddClearedStage(true);
    EXPECT_EQ(GetCurrentStageType(true), gamedata::StageType::Extra);
    // The mode overrides the count: the same credit that gave Extra a line above now gives Timed.
    gamedata::GetCreditState().gameMode = gamedata::GameMode::PremiumTime;
    EXPECT_EQ(GetCurrentStageType(true), gamedata::StageType::Timed);
}

TEST_F(ChartRules, GuaranteesAStageByStartLevelAndMode) {
    // Both musics come from the same helper, so their ids alone explain why EXHAUST is guaranteed
    // for 840 and not for 841.
    Start(FiveChartMusic(840) + FiveChartMusic(841));
    EXPECT_TRUE(IsStageGuaranteed({.musicId = 841, .chart = gamedata::kChartAdvanced}));
    EXPECT_FALSE(IsStageGuaranteed(
        {.gaugeType = gamedata::GaugeType::Excessive, .musicId = 841, .chart = gamedata::kChartAdvanced}));
    EXPECT_FALSE(IsStageGuaranteed({.musicId = 841, .chart = gamedata::kChartExhaust}));
    EXPECT_TRUE(IsStageGuaranteed({.musicId = 840, .chart = gamedata::kChartExhaust}));
    // Being the last stage or playing in SkillAnalyzer takes the guarantee away even from music
    // 840.
    EXPECT_FALSE(IsStageGuaranteed({.lastStage = true, .musicId = 840}));
    EXPECT_FALSE(IsStageGuaranteed({.gameMode = gamedata::GameMode::SkillAnalyzer, .musicId = 840}));
    EXPECT_TRUE(
        IsStageGuaranteed({.gameMode = gamedata::GameMode::Blaster, .musicId = 841, .chart = gamedata::kChartExhaust}));

    // From here on the answer comes from the credit state. With the Standard start one failed
    // track still leaves a guarantee, even for the Excessive gauge on EXHAUST, and a second
    // failure ends it.
    gamedata::GetCreditState().startType = gamedata::StartType::Standard;
    gamedata::GetCreditState().failedTrackCount = 1;
    EXPECT_TRUE(IsCurrentStageGuaranteed(gamedata::GaugeType::Excessive, 841, gamedata::kChartExhaust));
    gamedata::GetCreditState().failedTrackCount = 2;
    EXPECT_FALSE(IsCurrentStageGuaranteed(gamedata::GaugeType::Excessive, 841, gamedata::kChartExhaust));
}

TEST_F(ChartRules, CapsTheLevelByStageCardAndSkill) {
    Start(FiveChartMusic(1));
    // The first argument is the skill level and the second the stage, counted from 0. Either one
    // can raise the cap from 11, and both reach 19 here.
    EXPECT_EQ(GetLevelCap(0, 0), 11);
    EXPECT_EQ(GetLevelCap(0, 2), 19);
    EXPECT_EQ(GetLevelCap(10, 0), 16);
    EXPECT_EQ(GetLevelCap(99, 0), 19);

    // The lock flags are worked out again after the skill level changes, so that the records agree
    // with it before the open stages are read.
    gamedata::GameData<CMusicRecordGameData>().SetRulesSkillLevel(0);
    gamedata::GameData<CMusicRecordGameData>().UpdateAllLockFlags();
    // The result is the first stage, counted from 0, on which the chart can be chosen: EXHAUST at
    // once, MAXIMUM from the second stage and the fourth tier from the third.
    EXPECT_EQ(GetChartEntryOpenStage(FindMusic(1), gamedata::kChartExhaust), 0);
    EXPECT_EQ(GetChartEntryOpenStage(FindMusic(1), gamedata::kChartMaximum), 1);
    EXPECT_EQ(GetChartEntryOpenStage(FindMusic(1), gamedata::kChartFourthTier), 2);

    gamedata::GetPlayerInfo().hasCard = true;
    EXPECT_EQ(GetLevelCap(0, 0), 15);
    // The beginner flag wins over the card and brings the cap back from 15 to 11.
    gamedata::GetCreditState().beginner = true;
    EXPECT_EQ(GetLevelCap(0, 0), 11);
}

TEST_F(ChartRules, StepsPastLockedCharts) {
    Start(FiveChartMusic(1));
    std::vector<int> order = {gamedata::kChartNovice};
    for (int step = 0; step < 5; ++step)
        order.push_back(StepDifficulty(order.back(), 1, 1));
    // The steps do not follow the chart numbers: MAXIMUM, number 4, comes before the fourth tier,
    // number 3. A step past the end stays on the last chart.
    EXPECT_EQ(order, (std::vector{0, 1, 2, 4, 3, 3}));

    // With chart 4 locked, a step from 2 lands on 3, and a step down from 3 lands on 2. A step of
    // 0 from the locked chart itself also moves, down to 2.
    Record(1, 4).lockFlags = LockFlag::kLocked;
    EXPECT_EQ(StepDifficulty(2, 1, 1), 3);
    EXPECT_EQ(StepDifficulty(3, -1, 1), 2);
    EXPECT_EQ(StepDifficulty(4, 0, 1), 2);
    // Without a music there are no locks to heed, so the plain order applies.
    EXPECT_EQ(StepDifficulty(2, 1, gamedata::kNoMusic), 4);
    // Now just charts 1 and 2 are open. A step of 9 stops at 2, and a step down from 1 stays
    // there.
    Record(1, 3).lockFlags = Record(1, 0).lockFlags = LockFlag::kNeedsCard;
    EXPECT_EQ(StepDifficulty(1, 9, 1), 2);
    EXPECT_EQ(StepDifficulty(1, -1, 1), 1);
    // The search goes down from 3 to 2, but from 0, with nothing open below, it goes up to 1.
    EXPECT_EQ(FindOpenDifficulty(3, 1, gamedata::ChartSearch::Unlocked), 2);
    EXPECT_EQ(FindOpenDifficulty(0, 1, gamedata::ChartSearch::Unlocked), 1);
    UnlockChart(1, 2);
    // Chart 2 has just been unlocked, so the search for one still to unlock passes it and finds 1.
    EXPECT_EQ(FindOpenDifficulty(2, 1, gamedata::ChartSearch::StillToUnlock), 1);
    EXPECT_EQ(FindOpenDifficulty(2, 7, gamedata::ChartSearch::Unlocked), gamedata::kNoChart);
}

TEST_F(ChartRules, PicksRandomChartsWithinTheCap) {
    Start(FiveChartMusic(1) + FiveChartMusic(2, 2));
    EXPECT_EQ(PickRandomChart(6).chart, gamedata::kChartAdvanced);
    std::set<std::pair<int, int>> drawn;
    // The first round asks for level 17 and the others for no level, yet the draws stay within the
    // three lower charts of music 1. The many rounds are there so that each of the three turns up.
    for (int round = 0; round < 100; ++round) {
        const gamedata::ChartPick pick = PickRandomChart(round == 0 ? 17 : gamedata::kNoLevel);
        drawn.emplace(pick.music->id, pick.chart);
    }
    EXPECT_EQ(drawn, (std::set<std::pair<int, int>>{{1, 0}, {1, 1}, {1, 2}}));

    // Music 87 is made with the same second argument as music 2, which was never drawn above. It
    // is still returned when the list holds nothing else.
    Start(FiveChartMusic(87, 2));
    EXPECT_EQ(PickRandomChart(gamedata::kNoLevel).music, FindMusic(87));
}

TEST_F(ChartRules, UnlocksByItemsAndOpensChartsForNow) {
    Start(MusicXml(1, "", ChartXml("novice", 1, 2) + ChartXml("advanced", 2, 2)) +
          MusicXml(2, Xml({{"genre", 0x100}}), ChartXml("novice", 1, 2)));
    gamedata::GetPlayerInfo().hasCard = true;
    // Each bit stands for a chart: 0b110 names charts 1 and 2, so chart 0 stays locked, and chart
    // 2 does too because the music has none.
    gamedata::GetPlayerItems().FindItem(gamedata::ItemType::Music, 1)->cloudParam = 0b110;
    ApplyMusicUnlockItems();
    EXPECT_FALSE(IsChartUnlocked(1, 0));
    EXPECT_EQ(GetChartUnlockState(1, 1), gamedata::UnlockState::Unlocked);
    EXPECT_EQ(Record(1, 2).unlockState, gamedata::UnlockState::Locked) << "there is no such chart";

    OpenFlaggedGenreCharts();
    EXPECT_TRUE(IsChartUnlocked(2, 0));
    EXPECT_FALSE(IsChartUnlocked(1, 0));
    // The revert takes back what was opened for now and leaves chart 1 of music 1, which an item
    // unlocked.
    RevertTemporaryUnlocks();
    EXPECT_FALSE(IsChartUnlocked(2, 0));
    EXPECT_TRUE(IsChartUnlocked(1, 1));
}

TEST_F(ChartRules, CountsRecordsIntoTheStatistics) {
    std::string tagged = FiveChartMusic(2, 3, Xml({{"genre", 4}}));
    // The tag goes in front of the info element, as its sibling, not inside it.
    tagged.insert(tagged.find("<info>"), R"(<tag id="27"/>)");
    Start(MusicXml(1, "", ChartXml("novice", 3) + ChartXml("advanced", 7, 1)) + tagged + MusicXml(1438, ""));
    gamedata::GetCreditState().startType = gamedata::StartType::Paradise;
    Record(1, 0).clear1 = gamedata::ClearType::Complete;
    Record(1, 1).clear1 = Record(1438, 0).clear1 = gamedata::ClearType::Perfect;
    Record(2, 0).clear2 = Record(2, 2).clear1 = gamedata::ClearType::UltimateChain;
    Record(2, 0).grade2 = gamedata::ScoreGrade::AAPlus;
    // This entry is not one the update computes, so its 9 has to survive.
    Values(5, 0)[77] = 9;

    UpdatePlayerStatistics();
    // The values start at zero and the whole record is compared, so an index that is not listed
    // must stay zero.
    PlayerParamGameData::CParamData::Values expected{};
    for (const auto& [index, value] :
         {std::pair{18, 3}, {19, 2}, {20, 2}, {22, 1}, {23, 1}, {28, 2}, {37, 1}, {77, 9}, {79, 1}})
        expected[index] = value;
    EXPECT_EQ(Values(5, 0), expected);

    EXPECT_EQ(CountCharts({.minClear = gamedata::ClearType::Complete, .genreMask = gamedata::kNoGenreMask}), 1);
    EXPECT_EQ(CountCharts({.minClear = gamedata::ClearType::Complete, .kind = gamedata::RecordKind::Set1}), 2);
    // Under the Paradise start music 1438 has a chart that counts. In the next test, which leaves
    // the start type alone, it has none.
    EXPECT_EQ(CountCharts({.musicIds = {1438}}), 1);
    // The pair is a first and a last chart, not a list of charts.
    EXPECT_EQ(CountCharts({.charts = {2, 3}}), 2);
}

TEST_F(ChartRules, CountsTheSameWhetherAFilterTestsTheMarksAloneOrMore) {
    Start(MusicXml(1, "", ChartXml("novice", 3) + ChartXml("advanced", 7, 1)) + FiveChartMusic(2) + MusicXml(1438, ""));
    Record(1, 0).clear1 = gamedata::ClearType::Complete;
    Record(1, 1).clear2 = Record(1438, 0).clear1 = gamedata::ClearType::Perfect;
    Record(1, 1).grade1 = gamedata::ScoreGrade::S;
    Record(2, 0).clear2 = Record(2, 2).clear1 = gamedata::ClearType::UltimateChain;
    Record(2, 0).grade2 = gamedata::ScoreGrade::AAPlus;
    Record(2, 4).grade1 = gamedata::ScoreGrade::A;
    const gamedata::AvailableCharts charts;
    const gamedata::ChartFilter plain[] = {
        {},
        {.minClear = gamedata::ClearType::Complete},
        {.minClear = gamedata::ClearType::UltimateChain},
        {.minGrade = gamedata::ScoreGrade::A},
        {.minGrade = gamedata::ScoreGrade::S},
        {.minClear = gamedata::ClearType::Complete, .minLevel = 7, .maxLevel = 7},
        {.minLevel = 4},
        {.maxLevel = 12},
        {.minClear = gamedata::ClearType::Complete, .minGrade = gamedata::ScoreGrade::A},
        {.minLevel = gamedata::kMaxChartLevel + 1},
    };
    // Of the seven charts of musics 1 and 2, the ADVANCED of music 1 is not available, which
    // leaves 6, and music 1438 adds none. Complete or better gives 3: chart 0 of music 1, and
    // charts 0 and 2 of music 2, as a mark in either set will do. Grade A or better gives 2,
    // charts 0 and 4 of music 2. Both together leave just chart 0 of music 2. The S and the
    // Perfect on music 1's ADVANCED never count.
    const int expected[] = {6, 3, 2, 2, 0, 0, 4, 4, 1, 0};
    for (std::size_t n = 0; n < std::size(plain); ++n) {
        gamedata::ChartFilter everyChart = plain[n];
        // The full range excludes no chart, but it makes the filter test more than the marks, so
        // the two ways of counting can be compared.
        everyChart.charts = {0, gamedata::kChartCount - 1};
        EXPECT_EQ(charts.Count(plain[n]), expected[n]) << n;
        EXPECT_EQ(charts.Count(plain[n]), charts.Count(everyChart)) << n;
    }
    // A music named twice counts once.
    EXPECT_EQ(charts.Count({.musicIds = {2, 1438, 2}}), 5);
    EXPECT_EQ(charts.Count({.minClear = gamedata::ClearType::Complete, .musicIds = {1, 1438}}), 1);
    EXPECT_EQ(charts.Count({.musicIds = {3}}), 0);
}

class UnlockConditions : public test::RulesTest {
protected:
    // The catalogue works out its states after the musics are loaded, so the entries begin as
    // pending and a test has to raise them.
    void StartWithLockedMusics() {
        Start(FiveChartMusic(90, 2) + FiveChartMusic(1099, 2));
        gamedata::GameData<CCatalogInfoGameData>().UpdateUnlocks();
    }

    static CatalogEntry& Entry(int type, int id) {
        return *gamedata::GameData<CCatalogInfoGameData>().FindEntry(type, id);
    }
    static bool IsMet(int type, int id) { return Entry(type, id).state == gamedata::CatalogState::ConditionMet; }
};

TEST_F(UnlockConditions, RaiseEntriesByClearsAndPlays) {
    StartWithLockedMusics();
    Record(1099, 2).clear1 = gamedata::ClearType::Complete;
    Record(1099, 2).playCount1 = 12;
    Record(1099, 0).playCount1 = 7;
    // An inactive entry is left alone even though the clear would meet its condition; the same
    // entry rises below once it is Hidden.
    Entry(2, 1099).state = gamedata::CatalogState::Inactive;
    ApplyCatalogUnlockConditions(false);
    EXPECT_TRUE(IsMet(3, 1099) && IsMet(4, 1099));
    EXPECT_EQ(Entry(4, 1099).previousState, gamedata::CatalogState::ConditionPending);
    EXPECT_FALSE(IsMet(2, 1099) || IsMet(6, 1099));

    Entry(2, 1099).state = gamedata::CatalogState::Hidden;
    // This takes the plays of the music over its charts from 12 + 7 = 19 to 20, and entry 6 rises
    // with it.
    ++Record(1099, 0).playCount1;
    ApplyCatalogUnlockConditions(true);
    EXPECT_TRUE(IsMet(2, 1099) && IsMet(6, 1099));
    // Passing true records the new state as the previous one too, so the rise does not show as a
    // change. After false, the previous state was still pending.
    EXPECT_EQ(Entry(6, 1099).previousState, gamedata::CatalogState::ConditionMet);

    EXPECT_TRUE(IsMusicInUnlockFolder(gamedata::kAnyUnlockFolder, 1099, 1) &&
                IsMusicInUnlockFolder(115, 90, gamedata::kNoChart));
    EXPECT_FALSE(IsMusicInUnlockFolder(115, 90, 2) || IsMusicInUnlockFolder(115, 1099, 1));
}

TEST_F(UnlockConditions, AfterACreditMetEntriesRiseAsNoNewsAndEveryChartsLocksFollow) {
    StartWithLockedMusics();
    Record(1099, 2).clear1 = gamedata::ClearType::Complete;
    Record(1099, 2).playCount1 = 12;
    Record(1099, 0).playCount1 = 7;
    auto& records = gamedata::GameData<CMusicRecordGameData>();
    // The right flags are worked out on a copy, and the stored ones become their complement, wrong
    // in every bit. Music 90 has no part in the entries that rise, so its flags come right only if
    // the update covers the other charts too.
    ChartRecord settled = Record(90, 1);
    records.UpdateLockFlags(settled);
    Record(90, 1).lockFlags = ~settled.lockFlags;

    RunPostPlayUnlockUpdate();
    EXPECT_TRUE(IsMet(3, 1099) && IsMet(4, 1099));
    EXPECT_EQ(Entry(4, 1099).previousState, gamedata::CatalogState::ConditionMet) << "no news";
    EXPECT_EQ(Record(90, 1).lockFlags, settled.lockFlags);
}

TEST_F(UnlockConditions, SpareAPassHolderTheClearOfTheMusicJustPlayed) {
    StartWithLockedMusics();
    Record(90, 3).clear1 = gamedata::ClearType::Crash;
    Record(90, 3).grade1 = gamedata::ScoreGrade::D;
    // First the music is named without the pass, then the pass is set without naming the music.
    // Neither raises entry 5; it takes both in one call.
    ApplyCatalogUnlockConditions(false, 90);
    gamedata::GetPlayerInfo().blasterPassEnable = true;
    ApplyCatalogUnlockConditions(false);
    EXPECT_FALSE(IsMet(5, 90));
    ApplyCatalogUnlockConditions(false, 90);
    EXPECT_TRUE(IsMet(5, 90));
}

TEST_F(UnlockConditions, CountChartsAndNeedEveryTerm) {
    // The file has to be in place before the start, so that these rows are the ones loaded.
    sandbox.Put("/data/others/unlock_conditions.xml", R"(<unlock_conditions>
        <charts type="2" id="1099" count="2" clear="2" min_level="5"><music id="90"/></charts>
        <clear type="3" id="1099" music="-1"><term music="90" first="1" clear="5" plays="3"/></clear>
        </unlock_conditions>)");
    StartWithLockedMusics();
    // Not enough for either row. One of the two clears on music 90 is below level 5, which leaves
    // a count of 1 out of 2, and the clear on 1099 is on a music the row does not list. The term
    // lacks its three plays.
    Record(90, 0).clear1 = Record(90, 1).clear1 = Record(1099, 2).clear1 = gamedata::ClearType::Complete;
    ApplyCatalogUnlockConditions(false);
    EXPECT_FALSE(IsMet(2, 1099) || IsMet(3, 1099));
    // One more clear brings the count to 2, and with three plays on the same chart the term is met
    // as well.
    Record(90, 2).clear1 = gamedata::ClearType::Complete;
    Record(90, 2).playCount1 = 3;
    ApplyCatalogUnlockConditions(false);
    EXPECT_TRUE(IsMet(2, 1099) && IsMet(3, 1099));
}

}  // namespace
