/*
 * Checks what a run of judgements does to score, ex score, chain, grade and gauge, and how
 * computer players reach a target score. The scorer and the gauge are built from a list of notes,
 * whose number sets what one judgement is worth, and are then told the judgements one by one with
 * their times. Those times are what a rewind goes by. The bots are driven by time instead and are
 * checked through the totals they end on.
 */
#include <gtest/gtest.h>

#include "game/core/playback/bot_player.h"
#include "game/core/playback/bot_updater.h"
#include "game/core/playback/object_builder.h"
#include "game/core/scoring/groove_gauge.h"
#include "game/core/scoring/note_scorer.h"
#include "game/core/time/game_timer.h"
#include "gamedata/gauge_type.h"
#include "tests/support/made_chart.h"

namespace Game {
namespace {

using enum JudgeType;

// One point serves for all judgements in these tests: the scorer and the gauge count how often
// they are told, not which note it was.
const JudgePoint kChip{0.0f, ChipJudgeWindows, JudgeLane::Button(kLaneBtA), JudgePointKind::Chip};

NoteList Chips(int count) {
    test::MadeChart chart;
    chart.AddChips(count);
    return GameObjectBuilder().Build(chart, nullptr, kBuildFromStart).notes;
}

TEST(NoteScorer, ScoresAThousandChips) {
    // Of 1000 chips each is worth 10,000 points and 5 ex. The first one alone differs: a critical
    // costs 1 ex, a near 5,000 points and 3 ex, a miss all 10,000 and 5.
    const struct {
        JudgeType first;
        std::int32_t score, exScore, maxChain;
        bool noMiss, allCritical, allSCritical;
    } cases[] = {{SCriticalLate, 10'000'000, 5000, 1000, true, true, true},
                 {CriticalEarly, 10'000'000, 4999, 1000, true, true, false},
                 {NearLate, 9'995'000, 4997, 1000, true, false, false},
                 {Miss, 9'990'000, 4995, 999, false, false, false}};
    for (const auto& c : cases) {
        NoteScorer scorer(Chips(1000));
        EXPECT_EQ(scorer.GetMaxPossibleScore(), gamedata::kPerfectScore);
        scorer.AddJudgement(kChip, c.first, 1.0f);
        // With one chip judged and the rest still to come, the reachable score already equals the
        // score at the end, as the others are all hit perfectly.
        EXPECT_EQ(scorer.GetMaxPossibleScore(), c.score);
        for (int i = 1; i < 1000; ++i)
            scorer.AddJudgement(kChip, SCriticalEarly, 2.0f);

        const ScoreRecord& end = scorer.GetLatest();
        EXPECT_EQ(std::tie(end.score, end.exScore, end.maxChain), std::tie(c.score, c.exScore, c.maxChain));
        EXPECT_EQ(std::tie(end.noMiss, end.allCritical, end.allSCritical),
                  std::tie(c.noMiss, c.allCritical, c.allSCritical));
        EXPECT_EQ(end.lostExScore, 5000 - c.exScore);
        // The rate puts the full 5000 ex at ten million, so each ex point is 2000.
        EXPECT_EQ(end.exRate, c.exScore * 2000);
        // Zero even in the row with the miss: it comes first, when there is no chain to break.
        EXPECT_EQ(end.chainBreaks, 0);
    }
}

// In this mode losses are not counted, so what can be reached stays whole and the grade, which
// follows it, stays S at a score of 1,250,000. The update count still goes up: the opening record
// and two judgements make 3.
TEST(NoteScorer, KeepsTheWholeReachableScoreWhenItKeepsOnlyItsLatestRecord) {
    NoteScorer scorer(Chips(4), true);
    scorer.AddJudgement(kChip, Miss, 1.0f);
    scorer.AddJudgement(kChip, NearLate, 2.0f);
    const ScoreRecord& latest = scorer.GetLatest();
    EXPECT_EQ(latest.score, 1'250'000);
    EXPECT_EQ(latest.lostUnits + latest.lostExScore, 0);
    EXPECT_EQ(latest.maxPossibleScore, gamedata::kPerfectScore);
    EXPECT_EQ(latest.grade, gamedata::ScoreGrade::S);
    EXPECT_EQ(scorer.GetMaxPossibleScore(), gamedata::kPerfectScore);
    EXPECT_EQ(scorer.GetUpdateCount(), 3);
    EXPECT_EQ(scorer.GetScoreAt(0), 1'250'000) << "every index reads the one kept record";
}

// Four chips are worth 2,500,000 each, so the scores run 0, 2,500,000, 3,750,000 and 3,750,000.
// Index 0 is the record from before any judgement, and an index past the end reads the last one.
TEST(NoteScorer, ReadsAndRewindsItsHistory) {
    NoteScorer scorer(Chips(4));
    scorer.AddJudgement(kChip, SCriticalLate, 1.0f);
    scorer.AddJudgement(kChip, NearLate, 2.0f);
    scorer.AddJudgement(kChip, Miss, 3.0f);
    EXPECT_EQ(scorer.GetLatest().chainBreaks, 1);
    EXPECT_EQ(scorer.GetScoreAt(0), 0);
    EXPECT_EQ(scorer.GetScoreAt(99), 3'750'000);
    // Zero reads the latest total, 5 + 2 + 0 = 7, while 1 reads the 5 that the first chip left.
    EXPECT_EQ(scorer.GetExScoreAt(0), 7);
    EXPECT_EQ(scorer.GetExScoreAt(1), 5);
    // A time between two records finds the earlier one; a time before the first record finds none.
    EXPECT_EQ(scorer.FindRecord(1.5f)->score, 2'500'000);
    EXPECT_EQ(scorer.FindRecord(-1.0f), nullptr);

    // The record at exactly 2 s is kept and only the miss at 3 s goes. Rewinding to before
    // everything still leaves the opening record.
    scorer.Rewind(2.0f);
    EXPECT_EQ(scorer.GetLatest().chain, 2);
    scorer.Rewind(-1.0f);
    EXPECT_EQ(scorer.GetUpdateCount(), 1);
    EXPECT_TRUE(scorer.IsAllSCriticalSoFar());
}

TEST(ScoreGrade, ChangesAtItsLines) {
    EXPECT_EQ(ScoreGradeOf(9'899'999), gamedata::ScoreGrade::AAAPlus);
    EXPECT_EQ(ScoreGradeOf(6'500'000), gamedata::ScoreGrade::C);
    EXPECT_EQ(ScoreGradeOf(0), gamedata::ScoreGrade::D);
    EXPECT_EQ(ScoreGradeOf(-1), gamedata::ScoreGrade::None);
    EXPECT_EQ(GetGradeScoreLine(gamedata::ScoreGrade::S), 9'900'000);
    EXPECT_EQ(GetGradeScoreLine(gamedata::ScoreGrade{11}), 0);
}

TEST(GrooveGauge, MovesByKindValueAndJudgement) {
    using enum GaugeKind;
    // The gains are for a play of 100 chips. A normal gauge gains 2.1 for a critical, a third of
    // that for a near, and stops at 100. The unknown kind 9 and the surging level 12 lose 2 on a
    // miss, as the normal gauge does. An excessive gauge at 15 loses 6.3 on a miss, against 9 at
    // 100 for an early error.
    const struct {
        GaugeKindLevel gauge;
        float before;
        JudgeType type;
        float after;
    } cases[] = {
        {{Normal}, 50, CriticalLate, 52.1f},
        {{Normal}, 50, NearEarly, 50.7f},
        {{Normal}, 50, Miss, 48},
        {{Normal}, 99, SCriticalLate, 100},
        {{GaugeKind{9}}, 50, Miss, 48},
        {{Excessive}, 100, ErrorEarly, 91},
        {{Excessive}, 15, Miss, 8.7f},
        {{SkillAnalyzer}, 2, Miss, 0.8213f},
        {{SurgingRate, 9}, 50, CriticalLate, 50},
        {{SurgingRate, 9}, 50, NearLate, 40},
        {{SurgingRate, 12}, 50, Miss, 48},
        {{HexadicRate, 5}, 50, NearLate, 49},
        {{ExSkillAnalyzer, 4}, 50, CriticalLate, 50},
        {{ExSkillAnalyzer, 4}, 50, SCriticalLate, 51.2f},
        {{ExSkillAnalyzer, 4}, 50, NearLate, 49.3f},
    };
    for (const auto& c : cases) {
        GrooveGauge gauge(c.gauge, c.before, Chips(100));
        gauge.ApplyJudgement(kChip, {c.type}, 1.0f);
        EXPECT_NEAR(gauge.GetLatest().value, c.after, 1e-3) << &c - cases;
    }
}

// After the miss the gauge is at 0. At 2.1 a hit, 33 hits make 69.3 and 34 make 71.4, so only the
// last clears it; exactly 70 clears too.
TEST(GrooveGauge, NormalClearsAtSeventyAndNeverDies) {
    GrooveGauge gauge({}, std::nullopt, Chips(100));
    gauge.ApplyJudgement(kChip, {Miss}, 0.0f);
    EXPECT_FALSE(gauge.IsDead());
    for (int hits = 1; hits <= 34; ++hits) {
        gauge.ApplyJudgement(kChip, {CriticalLate}, 1.0f);
        EXPECT_EQ(gauge.IsCleared(), hits == 34);
    }
    EXPECT_TRUE(GrooveGauge({}, 70.0f, {}).IsCleared());
}

// Once at 0, even a perfect hit adds nothing. A rewind to before the miss at 1 s brings back the
// starting value, and a crash with no judgement behind it is undone the same way.
TEST(GrooveGauge, StaysDeadUntilItIsRewound) {
    GrooveGauge gauge({GaugeKind::SkillAnalyzer}, 1.0f, Chips(100));
    gauge.ApplyJudgement(kChip, {Miss}, 1.0f);
    gauge.ApplyJudgement(kChip, {SCriticalLate}, 2.0f);
    EXPECT_TRUE(gauge.IsDead());
    EXPECT_FALSE(gauge.IsCleared());
    EXPECT_EQ(gauge.GetLatest().value, 0.0f);

    gauge.Rewind(0.5f);
    EXPECT_TRUE(gauge.IsCleared());
    gauge.Crash();
    gauge.Rewind(0.01f);
    EXPECT_EQ(gauge.GetLatest().value, 1.0f) << "given up before the first note";
}

TEST(GaugeType, NamesEachKindAndLevel) {
    EXPECT_EQ(GaugeTypeToKindLevel(gamedata::GaugeType{12}), (GaugeKindLevel{GaugeKind::SurgingRate, 10}));
    EXPECT_EQ(GaugeTypeToKindLevel(gamedata::GaugeType{13}), (GaugeKindLevel{GaugeKind::HexadicRate, 1}));
    EXPECT_EQ(GaugeTypeToKindLevel(gamedata::GaugeType{19}), GaugeKindLevel{});
    // Types 0 to 18 must survive the way to kind and level and back; 19 is past the end and gives
    // the default.
    for (std::uint8_t type = 0; type <= 18; ++type)
        EXPECT_EQ(KindLevelToGaugeType(GaugeTypeToKindLevel(gamedata::GaugeType{type})), gamedata::GaugeType{type});
}

// The count of 201 is the opening record and 200 of the 400 chips, so the bot is half way. Twenty
// seeds show that the end total does not hang on the order of its hits and misses.
TEST(BotPlayer, EndsOnItsTargetWithItsReachableGradeWhole) {
    test::MadeChart chart;
    chart.AddChips(400);
    for (std::uint32_t seed = 0; seed < 20; ++seed) {
        platform::RandomEngine random(seed);
        GameFumenBotPlayer bot(random, &chart, 9'000'000, 50.0f, 0.0f);
        bot.Update(2.995f);
        EXPECT_EQ(bot.GetScoreUpdateCount(), 201);
        EXPECT_FALSE(bot.IsFinished());
        bot.Update(6.0f);
        EXPECT_TRUE(bot.IsFinished());
        EXPECT_EQ(bot.GetScore(), 9'000'000);
        EXPECT_EQ(bot.GetGrade(), gamedata::ScoreGrade::S) << "its misses never lower what it could reach";
    }
}

// The 84 chips, 8 points of the hold and 8 of the laser make 100 points of 100,000 each, and a
// near gives half. Targets are clamped to 0 and the perfect score, then rounded down to 50,000:
// 1,234,567 ends at 1,200,000.
TEST(BotPlayer, ComesWithinHalfAPointOfAnyTargetOnAMixedChart) {
    test::MadeChart chart;
    chart.AddChips(84);
    chart.AddHold(1.0f, 2.0f, kLaneFxL);
    chart.AddLaser({{1.5f, 0.0f}, {2.5f, 1.0f}});
    platform::RandomEngine random(1);
    for (const std::int32_t target : {-5, 0, 1'234'567, 8'550'000, 9'999'998, 10'000'000, 20'000'000}) {
        GameFumenBotPlayer bot(random, &chart, target, 150.0f, 0.0f);
        bot.Update(5.0f);
        EXPECT_EQ(bot.GetScore(), std::clamp(target, 0, gamedata::kPerfectScore) / 50'000 * 50'000) << target;
        EXPECT_EQ(bot.IsCompletedAllSCritical(), target >= gamedata::kPerfectScore);
    }
}

TEST(BotUpdater, AdvancesThePlayersThatAreKeptUntilItIsCleared) {
    const auto chart = std::make_shared<test::MadeChart>();
    chart->AddChips(2, 1.0f, 2.0f);
    const auto clock = MakeGameTimer();
    const auto updater = MakeGameFumenBotUpdater(7, clock, chart);
    // Nobody keeps this player, so the update has to get by without it.
    updater->CreatePlayer(nullptr, 0, 0.0f, 0.0f);
    const auto bot = updater->CreatePlayer(nullptr, gamedata::kPerfectScore, 0.0f, 0.0f);
    // The chips are at 1 s and 3 s. Round one reaches 2 s and scores one of them; by round two the
    // clock is at 4 s, but the cleared updater no longer moves the bot, so its values stay.
    for (int round = 0; round < 2; ++round) {
        clock->Shift(2.0f);
        updater->Update();
        EXPECT_EQ(bot->GetScore(), 5'000'000);
        EXPECT_EQ(bot->GetExScoreAt(1.5f), 4);
        EXPECT_FLOAT_EQ(bot->GetProgress(), 0.2f);
        updater->ClearPlayers();
    }

    // Without a clock and a chart there is nothing to play, so the player counts as finished at
    // once. It also outlives its updater, which is gone after this statement.
    const auto idle = MakeGameFumenBotUpdater(7, nullptr, nullptr)->CreatePlayer(nullptr, 1, 0.0f, 0.0f);
    EXPECT_TRUE(idle->IsFinished());
    EXPECT_EQ(idle->GetProgress(), 1.0f);
    EXPECT_EQ(idle->GetGrade(), gamedata::ScoreGrade::D);
}

}  // namespace
}  // namespace Game
