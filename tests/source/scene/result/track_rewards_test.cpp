/*
 * Checks what one finished track pays and shows: gauge energy, the chart's bests, adventure
 * missions and food, and the texts and card positions of the result. A cleared stage, a card
 * player and a standard start form the common input, and the tests change the fields whose effect
 * they check. Functions that take the player as an argument write their gains into it, so a second
 * call on the same player goes on from the first. Tests of functions that read the global player,
 * credit state or music data run in fixtures that boot the game data.
 */
#include <gtest/gtest.h>

#include "gamedata/adventure/map_progress.h"
#include "gamedata/adventure/mission.h"
#include "gamedata/credit_state.h"
#include "gamedata/events/food_bonus.h"
#include "gamedata/music/chart_record.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_info.h"
#include "gamedata/stage/stage_record.h"
#include "network/service/event_replies.h"
#include "platform/property.h"
#include "scene/result/panels/result_bonus_display.h"
#include "scene/result/rewards/adventure_missions.h"
#include "scene/result/rewards/result_block.h"
#include "scene/result/rewards/track_rewards.h"
#include "scene/result/standard/play_result_view.h"
#include "scene/result/standard/result_texts.h"
#include "tests/support/game_data_fixture.h"

namespace {

class ResultData : public test::GameDataTest {
protected:
    void SetUp() override { Boot(); }
};

// The expectations of many tests rest on these values. The score lies below the 9,500,000 and the
// chain above the 300 of the record test, and AA is the grade that mission kind 3 compares as 6.
// S-CRITICAL mode and the end of the credit are left at their defaults; tests that need them set
// them.
StageRecord ClearedStage() {
    StageRecord stage;
    stage.musicId = 87;
    stage.difficulty = 2;
    stage.clearType = gamedata::ClearType::Complete;
    stage.grade = gamedata::ScoreGrade::AA;
    stage.score = 9'300'000;
    stage.exScore = 1200;
    stage.maxChain = 500;
    return stage;
}

PlayerInfo CardPlayer() {
    PlayerInfo player;
    player.hasCard = true;
    return player;
}

// The start at which a card player's clear fills both gauges. Tests derive the cases that pay
// nothing from it by changing a single rule.
scene::TrackRewardRules StandardStart() {
    scene::TrackRewardRules rules;
    rules.startType = gamedata::StartType::Standard;
    return rules;
}

// The gain is returned and also written to the player's energy and earned counter, so a caller
// must not add the returned value again.
TEST(TrackRewards, BlasterEnergyOfACardPlayersClear) {
    const StageRecord stage = ClearedStage();
    PlayerInfo player = CardPlayer();
    EXPECT_EQ(ComputeBlasterGain(stage, StandardStart(), player), scene::kCardBlasterGain);
    EXPECT_EQ(player.blasterEnergy, 800u);
    EXPECT_EQ(player.earnedBlasterEnergy, 800);

    PlayerInfo pass = CardPlayer();
    pass.blasterPassEnable = true;
    EXPECT_EQ(ComputeBlasterGain(stage, StandardStart(), pass), 1600);

    // The returned gain is what the gauge could take, not the nominal amount: 9700 + 800 would
    // pass 10000, so 300 is returned and the next call gives 0.
    PlayerInfo nearlyFull = CardPlayer();
    nearlyFull.blasterEnergy = 9700;
    EXPECT_EQ(ComputeBlasterGain(stage, StandardStart(), nearlyFull), 300);
    EXPECT_EQ(nearlyFull.blasterEnergy, 10000u);
    EXPECT_EQ(ComputeBlasterGain(stage, StandardStart(), nearlyFull), 0) << "a full gauge takes nothing";

    // Each of three conditions alone stops the gain: a light start, a player without a card and
    // operation mode 2. The card player can be used for two of them because a refused gain leaves
    // the gauge untouched.
    scene::TrackRewardRules light = StandardStart();
    light.startType = gamedata::StartType::Light;
    PlayerInfo other = CardPlayer();
    EXPECT_EQ(ComputeBlasterGain(stage, light, other), 0);
    PlayerInfo guest;
    EXPECT_EQ(ComputeBlasterGain(stage, StandardStart(), guest), 0);
    scene::TrackRewardRules event = StandardStart();
    event.operationMode = 2;
    EXPECT_EQ(ComputeBlasterGain(stage, event, other), 0);
}

// The steps on the first player build on each other. It has to be filled to 100 here so that the
// last part can show a full gauge being used up.
TEST(TrackRewards, ExtraTrackEnergyFillsToAHundredAndIsUsedUp) {
    StageRecord stage = ClearedStage();
    PlayerInfo player = CardPlayer();
    player.extrackEnergy = 90;
    EXPECT_EQ(scene::ApplyExTrackGain(stage, StandardStart(), player), 10);
    EXPECT_EQ(player.extrackEnergy, 100);

    PlayerInfo fresh = CardPlayer();
    EXPECT_EQ(scene::ApplyExTrackGain(stage, StandardStart(), fresh), scene::kExTrackGain);
    stage.clearType = gamedata::ClearType::Crash;
    PlayerInfo failed = CardPlayer();
    EXPECT_EQ(scene::ApplyExTrackGain(stage, StandardStart(), failed), 0);

    // The stage is built anew because the case before turned it into a crash. A track that ends
    // the credit takes the whole gauge: the returned gain is 0, yet the energy falls from 100 to 0
    // and the earned counter goes down by 100, from 10 to -90.
    stage = ClearedStage();
    stage.endsCredit = true;
    EXPECT_EQ(scene::ApplyExTrackGain(stage, StandardStart(), player), 0);
    EXPECT_EQ(player.extrackEnergy, 0);
    EXPECT_EQ(player.earnedExtrackEnergy, 10 + 0 - 100);
}

// Each best is raised on its own, so one play can improve some and leave others. Here the clear,
// EX score and chain rise while the higher score and grade stay. The play count and the time of
// the last play change regardless of any improvement.
TEST(TrackRewards, BestsOnlyRiseAndThePlayIsCounted) {
    ChartRecord record;
    record.score1 = 9'500'000;
    record.grade1 = gamedata::ScoreGrade::AAPlus;
    record.clear1 = gamedata::ClearType::Crash;
    record.value1a = 300;
    record.playCount1 = 4;
    StageRecord stage = ClearedStage();
    // This has to be set before the rules are made from the stage, as they decide from it whether
    // the EX score is raised.
    stage.sCriticalMode = true;
    scene::RecordPlayOnChart(record, stage, scene::StandardChartRecordRules(stage), 1234);
    EXPECT_EQ(record.score1, 9'500'000u);
    EXPECT_EQ(record.grade1, gamedata::ScoreGrade::AAPlus);
    EXPECT_EQ(record.clear1, gamedata::ClearType::Complete);
    EXPECT_EQ(record.exScore1, 1200u);
    EXPECT_EQ(record.value1a, 500u);
    EXPECT_EQ(record.playCount1, 5u);
    EXPECT_EQ(record.lastPlayTime, 1234u);
}

// The rules, not the stage, decide what reaches the record. The skill analyzer's gauge makes the
// standard rules store a clear as a crash, since passing a track of a course is not a clear of its
// chart. The battle rules keep the clear, and EX scores are raised only where the rule says so,
// even though the stage holds 1200 in every case.
TEST(TrackRewards, TheStandardResultRecordsACourseClearAsACrashAndABattleAsPlayed) {
    StageRecord stage = ClearedStage();
    stage.display.gaugeType = gamedata::GaugeType::SkillAnalyzer;
    const struct {
        const char* result;
        scene::ChartRecordRules rules;
        gamedata::ClearType clear;
        std::uint32_t exScore;
    } cases[] = {
        {"standard", scene::StandardChartRecordRules(stage), gamedata::ClearType::Crash, 0},
        {"battle", {.clearAsCrash = false, .raiseExScore = false}, gamedata::ClearType::Complete, 0},
        {"battle with EX scores", {.clearAsCrash = false, .raiseExScore = true}, gamedata::ClearType::Complete, 1200},
    };
    for (const auto& c : cases) {
        // A new record for each case is needed because bests only rise: a clear or EX score left
        // from one case would hide a missing one in the next.
        ChartRecord record;
        scene::RecordPlayOnChart(record, stage, c.rules, 0);
        EXPECT_EQ(record.clear1, c.clear) << c.result;
        EXPECT_EQ(record.exScore1, c.exScore) << c.result;
    }
}

TEST_F(ResultData, ABattlePaysTheRecordTheBonusAndNoGaugeEnergy) {
    gamedata::GetCreditState().startType = gamedata::StartType::ArenaStandard;
    PlayerInfo& player = gamedata::GetPlayerInfo();
    player.hasCard = true;
    StageRecord stage = ClearedStage();
    // With this set the standard rules would raise the EX score, so the 0 expected below comes
    // from the battle's own rule.
    stage.sCriticalMode = true;
    // Copied before the rewards are applied, since they change the stored record and the play
    // count is compared with this one.
    const ChartRecord before = scene::GetStageChartRecord(stage);

    scene::ApplyBattleTrackRewards(stage, before, true);
    EXPECT_EQ(player.blasterEnergy, 0u);
    EXPECT_EQ(player.extrackEnergy, 0);
    const ChartRecord after = scene::GetStageChartRecord(stage);
    EXPECT_EQ(after.score1, 9'300'000u);
    EXPECT_EQ(after.playCount1, before.playCount1 + 1);
    EXPECT_EQ(after.exScore1, 0u) << "EX scores are not shown";

    // The standard result of the same play fills both gauges.
    const scene::TrackRewards standard = scene::ApplyTrackRewards(stage, after);
    // The same stage, player and start type now fill both gauges, which proves that the zeros
    // above come from the battle path and not from a missing card or an unsuitable start.
    EXPECT_EQ(standard.blasterGain, scene::kCardBlasterGain);
    EXPECT_EQ(standard.exTrackGain, scene::kExTrackGain);
}

// A music id or difficulty outside the tables gives a null pointer from FindStageChartRecord,
// while GetStageChartRecord falls back to an empty record. Only callers of the first have to
// check, and only the first can tell an absent chart from an unplayed one.
TEST_F(ResultData, ChartsOutsideTheTablesHaveAnEmptyRecord) {
    StageRecord stage = ClearedStage();
    stage.musicId = 3072;
    EXPECT_EQ(scene::FindStageChartRecord(stage), nullptr);
    stage.musicId = 87;
    stage.difficulty = 5;
    EXPECT_EQ(scene::FindStageChartRecord(stage), nullptr);
    EXPECT_EQ(scene::GetStageChartRecord(stage).score1, 0u);
}

/// A music whose exhaust chart shows level 12, and the generated track's entry, whose level only says the slot exists.
class ResultLevels : public test::GameDataTest {
protected:
    // The two levels differ from each other and from the 1 in the generated track's entry, so a
    // level read from the wrong source shows up in the comparison.
    static constexpr int kChartLevel = 12;
    static constexpr int kMixLevel = 16;

    void SetUp() override {
        BootWithMusics(test::MusicXml(87, "", test::ChartXml("exhaust", kChartLevel)) +
                       test::MusicXml(gamedata::kGeneratedMusicId, "", test::ChartXml("exhaust", 1)));
    }
};

// A generated track's music entry holds no level of its own: the track result and the total result's tag show the
// level of the mix that was played, which the stage keeps, and every other stage the level of its chart.
TEST_F(ResultLevels, TheLevelIsTheChartsOrTheGeneratedMixs) {
    StageRecord stage = ClearedStage();
    EXPECT_EQ(scene::ReadResultBlock(stage, {}).level, kChartLevel);
    // A level left on an ordinary stage must be ignored. It is no fallback either: with a music
    // that does not exist the level is 0, not 16.
    stage.level = kMixLevel;
    EXPECT_EQ(GetShownStageLevel(stage, stage.difficulty), kChartLevel) << "a played chart shows its music's level";
    EXPECT_EQ(GetShownStageLevel(stage, 5), 0) << "no chart slot";
    stage.musicId = 3000;
    EXPECT_EQ(scene::ReadResultBlock(stage, {}).level, 0) << "no music";

    // The chart entry of the generated music says 1, but the stage's 16 has to win, both in the
    // result block and in the shared function used for the tag.
    StageRecord generated = ClearedStage();
    generated.musicId = gamedata::kGeneratedMusicId;
    generated.generatedTrack = true;
    generated.level = kMixLevel;
    EXPECT_EQ(scene::ReadResultBlock(generated, {}).level, kMixLevel);
    EXPECT_EQ(GetShownStageLevel(generated, generated.difficulty), kMixLevel);
}

// Counts are keyed by kind and class, and the index within them is the judgement with its timing.
// A class that never occurred has no entry, and reading it must give 0.
TEST_F(ResultData, ReadsJudgementsByKindAndClass) {
    StageRecord stage = ClearedStage();
    stage.judgeCounts[{1, 1}][4] = 100;  // Chips, early S-CRITICAL.
    stage.judgeCounts[{1, 1}][7] = 20;   // Chips, late CRITICAL.
    stage.judgeCounts[{1, 1}][1] = 3;    // Chips, early ERROR.
    stage.judgeCounts[{1, 1}][10] = 2;   // Chips, missed.
    stage.judgeCounts[{1, 2}][5] = 30;   // Long.
    stage.judgeCounts[{1, 3}][10] = 1;
    stage.judgeCounts[{2, 1}][5] = 40;  // Knob.
    // Two earlier scores are set with the second one higher, as the previous best is the greater
    // of both.
    ChartRecord before;
    before.score1 = 9'000'000;
    before.score2 = 9'100'000;
    const ResultBlock block = scene::ReadResultBlock(stage, before);
    EXPECT_EQ(block.sCriticalChips, 100);
    EXPECT_EQ(block.criticalChips, 20);
    EXPECT_EQ(block.chipErrors, 5);
    EXPECT_EQ(block.longCriticals, 30);
    EXPECT_EQ(block.longErrors, 1);
    EXPECT_EQ(block.knobCriticals, 40);
    EXPECT_EQ(block.knobErrors, 0) << "a missing class counts 0";
    // The totals run over chips, long notes and knobs: 100 + 30 + 40 = 170, without the 20 late
    // CRITICAL chips. Misses count as late errors, so the 2 missed chips and the 1 missed long
    // note make 3, and with the 3 early errors the total is 6.
    EXPECT_EQ(block.sCriticalTotal, 170);
    EXPECT_EQ(block.earlyErrors, 3);
    EXPECT_EQ(block.lateErrors, 3);
    EXPECT_EQ(block.errorTotal, 6);
    EXPECT_EQ(block.prevBestScore, 9'100'000);
}

TEST(ResultDisplay, ClearGaugeTextsAndShine) {
    // The gauge is held in hundredths of a percent. A full 10000 prints as a bare 100, while lower
    // values put their decimals in a smaller grey type.
    EXPECT_EQ(scene::FormatClearGaugeText(10000), "[f:11][sz:30]100");
    EXPECT_EQ(scene::FormatClearGaugeText(1000), "[f:11][sz:30]10.[c:D5D5D5][sz:22]00");
    EXPECT_EQ(scene::FormatClearGaugeText(1001), "[f:11][sz:30]10.[c:D5D5D5][sz:22]0");
    // 800 of 10000 is 8.0 percent, led by a blank so that it takes the same width as a value with
    // two digits before the point.
    EXPECT_EQ(scene::FormatEnergyPercentText(800), "[f:11][sz:24][ol:3][olc:000000] 8.0");

    // A grade shines only when it is higher than the one before and belongs to a grade that has a
    // shine. Grade 6 has none, so it stays plain even as a first result.
    const struct {
        int grade;
        int before;
        bool shines;
    } cases[] = {{5, 4, true}, {5, 5, false}, {6, 0, false}, {7, 6, true}, {8, 7, true}, {9, 0, true}, {10, 9, true}};
    for (const auto& c : cases)
        EXPECT_EQ(scene::IsNewShineGrade(c.grade, c.before), c.shines) << c.grade << " after " << c.before;
    EXPECT_TRUE(scene::GetShineSymbol(6).empty());
    // With nothing judged the share would divide by zero, so the bar stays at its first frame. One
    // of three gives 33, cut and not rounded up.
    EXPECT_EQ(scene::GetTimingBarFrame(0, 100, 0, 0), 0) << "nothing judged";
    EXPECT_EQ(scene::GetTimingBarFrame(0, 100, 1, 3), 33);
}

// Without the music in the database no mission that asks something of the music is satisfied.
TEST_F(ResultData, AMusicMissionNeedsTheMusic) {
    const StageRecord stage = ClearedStage();
    const ResultBlock block;
    for (const int kind : {7, 9, 10, 11, 16, 17, 18, 19, 20})
        EXPECT_FALSE(scene::JudgeMission(kind, 1, "a", stage, block).satisfied) << kind;
}

// Each kind of mission against one play: cleared, played before and at its best score; each bound holds at equality.
TEST_F(ResultData, EachMissionKindJudgesItsPartOfThePlay) {
    // The block is filled by hand so that each mission kind finds its own distinct value. Score
    // and EX score equal their bests, and a previous grade is set because the best-score mission
    // needs an earlier play.
    StageRecord stage = ClearedStage();
    stage.endsCredit = true;
    stage.knobPoints = 7;
    ResultBlock block;
    block.clearType = 2;
    block.prevBestGrade = 3;
    block.score = block.prevBestScore = 900;
    block.exScore = block.bestExScore = 60;
    block.grade = 5;
    block.near = 4;
    block.errorTotal = 6;
    block.playOption = 3;
    // The paired rows try a value that is just met and one that just fails: grade 5 meets 5 but
    // not 6, and 4 near judgements meet a limit of 4 but not 3. Progress is 1 for a mission met
    // and 0 otherwise, except for kind 14, which reports the 7 slams of the play.
    const struct {
        int kind, value;
        bool satisfied;
        int progress;
    } cases[] = {{1, 2, true, 1},  {1, 3, false, 0}, {2, 0, true, 1},  {3, 5, true, 1},   {3, 6, false, 0},
                 {4, 4, true, 1},  {4, 3, false, 0}, {5, 6, true, 1},  {5, 5, false, 0},  {6, 3, true, 1},
                 {6, 2, false, 0}, {13, 0, true, 1}, {14, 0, true, 7}, {15, 87, true, 1}, {15, 88, false, 0}};
    for (const auto& c : cases) {
        const scene::MissionOutcome outcome = scene::JudgeMission(c.kind, c.value, "", stage, block);
        EXPECT_EQ(outcome.satisfied, c.satisfied) << c.kind << ' ' << c.value;
        EXPECT_EQ(outcome.progress, c.progress) << c.kind << ' ' << c.value;
    }
    stage.endsCredit = false;
    EXPECT_FALSE(scene::JudgeMission(13, 0, "", stage, block).satisfied) << "not the extra track";
    // Below the best score, the EX score counts only where it is shown, as in a course of the EX-score skill type.
    block.score = 899;
    EXPECT_FALSE(scene::JudgeMission(2, 0, "", stage, block).satisfied);
    // Both settings together make the EX score count. The score of 899 is still below the best of
    // 900, so the mission is now met by the EX score of 60 alone.
    gamedata::GetCreditState().gameMode = gamedata::GameMode::SkillAnalyzer;
    gamedata::GetPlayerInfo().selectedCourseSkillType = 1;
    EXPECT_TRUE(scene::JudgeMission(2, 0, "", stage, block).satisfied) << "an EX score equal to the best";
    // A failed track meets no mission that asks for a clear, however few its errors.
    block.clearType = 1;
    // Grade 5, 4 near and 6 errors would easily meet these values, so only the failed clear can
    // refuse them.
    for (const auto& [kind, value] : {std::pair{3, 0}, {4, 100}, {5, 100}})
        EXPECT_FALSE(scene::JudgeMission(kind, value, "", stage, block).satisfied) << kind;
}

TEST_F(ResultData, ResultMissions) {
    StageRecord stage = ClearedStage();
    // Reading against the empty record makes this the first play of the chart. The best-score
    // mission then fails although any score beats 0, because there is no earlier play to beat.
    ResultBlock block = scene::ReadResultBlock(stage, scene::GetEmptyChartRecord());
    EXPECT_TRUE(scene::JudgeMission(3, 6, "", stage, block).satisfied);
    EXPECT_FALSE(scene::JudgeMission(3, 7, "", stage, block).satisfied);
    EXPECT_FALSE(scene::JudgeMission(2, 0, "", stage, block).satisfied) << "never played before";
    block.clearType = 1;
    EXPECT_FALSE(scene::JudgeMission(5, 100, "", stage, block).satisfied) << "a failed track";
    // Kind 8 is met even by a failed track, yet it adds no progress. A caller must not take a
    // satisfied mission as proof that its count moved.
    const scene::MissionOutcome matching = scene::JudgeMission(8, 0, "", stage, block);
    EXPECT_TRUE(matching.satisfied);
    EXPECT_EQ(matching.progress, 0);
    stage.knobPoints = 7;
    EXPECT_EQ(scene::JudgeMission(14, 0, "", stage, block).progress, 7) << "the screen turned by the play's slams";
}

/// A player on map 2, whose one mission asks for any play once.
class AdventureResult : public test::GameDataTest {
protected:
    // The table only has to be in place here; the boot that reads it follows in the test, once for
    // each case.
    void SetUp() override {
        sandbox.Put(std::string(PawletAdventure::kAdventureTablePath),
                    R"(<adventure><world id="2" name="w"/><map id="2" world="2" name="m">)"
                    R"(<reward square="50" kind="0" id="87" param="1"/><mission kind="1" param="1" target="1"/>)"
                    R"(</map></adventure>)");
    }
};

// A premium time counts its missions only once the whole time was played, and earns food by the share played: three
// for a whole track, and one a mission cleared; below a third of the time, nothing.
TEST_F(AdventureResult, PremiumTimeCountsMissionsOfTheWholeTimeAndEarnsByItsShare) {
    using PawletAdventure::FoodBonusKind;
    // The share is multiplied by the three foods of a whole track and cut: 0.5 gives 1.5 and so 1,
    // while 0.3 gives 0.9 and so nothing. The mission's extra food needs the whole time, so at
    // half it is missing along with the progress. Outside premium time the share is ignored, as
    // the first case with 0.0 shows.
    const struct {
        gamedata::GameMode mode;
        float share;
        int missionProgress;
        std::vector<PawletAdventure::FoodBonusEntry> food;
    } cases[] = {
        {gamedata::GameMode::Normal, 0.0f, 1, {{FoodBonusKind::Play, 3}, {FoodBonusKind::Mission, 1}}},
        {gamedata::GameMode::PremiumTime, 1.0f, 1, {{FoodBonusKind::Play, 3}, {FoodBonusKind::Mission, 1}}},
        {gamedata::GameMode::PremiumTime, 0.5f, 0, {{FoodBonusKind::Play, 1}}},
        {gamedata::GameMode::PremiumTime, 0.3f, 0, {}},
    };
    for (const auto& c : cases) {
        // Each case boots again because mission progress is stored and adds up: the third case
        // expects 0 after two that reached 1. The map is chosen after the boot, and the food bonus
        // is emptied separately.
        Boot();
        PawletAdventure::SetCurrentMapId(2);
        PawletAdventure::GetFoodBonus().Clear();
        StageRecord stage = ClearedStage();
        stage.display.gameMode = c.mode;
        stage.premiumProgress = c.share;
        ResultBlock block;
        block.clearType = 2;
        // The return value says whether any food was earned, so a play too short for a single
        // piece reports false.
        EXPECT_EQ(scene::ApplyAdventureProgress(stage, block), !c.food.empty()) << c.share;
        EXPECT_EQ(PawletAdventure::GetMissionProgress(2, 0), c.missionProgress) << c.share;
        EXPECT_EQ(PawletAdventure::GetFoodBonus().GetTrackLabels(), c.food) << c.share;
    }
}

}  // namespace

namespace {

// Every card rests at 5, each one 10 frames after the card before it. The frame just before the
// rest is checked too, so a card that arrives early fails.
TEST(ResultDisplay, BonusCardsSlideInOneAfterAnother) {
    for (const int card : {0, 1, 4}) {
        EXPECT_GT(scene::GetBonusCardSlide(card, 59 + 10 * card), 5) << card;
        EXPECT_EQ(scene::GetBonusCardSlide(card, 60 + 10 * card), 5) << card << " rests from frame 60 + 10i";
    }
    // 990 is 11 pixels for each of the 90 frames card 3 still has to go. At that rate card 4, with
    // 100 frames left, would start at 1100, so the limit of 1080 takes effect.
    EXPECT_EQ(scene::GetBonusCardSlide(3, 0), 990);
    EXPECT_EQ(scene::GetBonusCardSlide(4, 0), 1080) << "at most a screen to the right";
    EXPECT_EQ(scene::GetBonusScrollLimit(5, 100), 50);
    EXPECT_EQ(scene::GetBonusScrollLimit(3, 100), 0) << "cards that fit do not scroll";
}

// The first sign stands for cards already scrolled past and the second for cards still to come. A
// list that cannot scroll shows neither.
TEST(ResultDisplay, BonusSignsShowWhereMoreCardsWait) {
    struct Case {
        float scroll;
        int limit;
        scene::BonusMoreSigns signs;
    };
    // A scroll position within a fraction of a pixel of an end counts as having reached it: 0.4
    // shows no first sign and 29.5 of 30 no second one. An exact comparison would leave a sign lit
    // while the scroll is still settling.
    for (const Case& c : {Case{0, 0, {false, false}}, Case{0, 30, {false, true}}, Case{15, 30, {true, true}},
                          Case{29.5f, 30, {true, false}}, Case{30, 30, {true, false}}, Case{0.4f, 30, {false, true}}})
        EXPECT_EQ(scene::GetBonusMoreSigns(c.scroll, c.limit), c.signs) << c.scroll << " of " << c.limit;
}

}  // namespace

namespace {

TEST_F(ResultData, AMissingRankingValueReadsZero) {
    const platform::PropertyNode reply = Reply("");
    // The first record has a value and a rank other than 0, so anything carried over into the
    // incomplete second record would be visible there.
    reply.Append("something").Put("ranking_id", 3).Put("value", 950).Put("rank", 2);
    reply.Append("something").Put("ranking_id", 4);
    ReadRankingValues(reply);
    const auto& rankings = network::GetEventReplies().rankings;
    ASSERT_EQ(rankings.size(), 2u);
    EXPECT_EQ(rankings[1].rankingId, 4);
    EXPECT_EQ(rankings[1].value, 0) << "not the record before's";
    EXPECT_EQ(rankings[1].rank, 0);
}

}  // namespace
