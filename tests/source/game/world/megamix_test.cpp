#include <gtest/gtest.h>

#include <deque>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "chart/model/fumen_data.h"
#include "game/core/events/match_events.h"
#include "game/core/events/play_events.h"
#include "game/core/playback/bot_player.h"
#include "game/core/playback/lane_converter.h"
#include "game/world/megamix/kastro_gauge.h"
#include "game/world/megamix/megamix_fumen.h"
#include "game/world/megamix/megamix_param.h"
#include "game/world/megamix/megamix_records.h"
#include "game/world/megamix/score_collector.h"
#include "game/world/world_parts.h"
#include "gamedata/stage/stage_record.h"
#include "host/cabinet/cabinet.h"
#include "network/peer/matching_info.h"
#include "platform/text/format.h"
#include "tests/source/chart/chart_text.h"
#include "tests/source/game/world/event_log.h"
#include "tests/source/game/world/loopback_link.h"
#include "tests/support/made_chart.h"
#include "tests/support/play_rig.h"
#include "tests/support/sandbox.h"

namespace Game {
namespace {

using fixture::LoopbackLink;

TEST(MegamixKastroGauge, SpendsTheHighestLevelThatItsValuePaysFor) {
    const struct {
        float value;
        bool empty;
        std::optional<int> level;
        float left;
    } cases[] = {{40000, false, 3, 0},     {30000, false, 2, 5000},
                 {12000, false, 1, 2000},  {24999.9f, false, 1, 14999.9f},
                 {39999, false, 2, 14999}, {9999.9f, false, std::nullopt, 9999.9f},
                 {12000, true, 1, 0},      {10000, false, 1, 0},
                 {25000, false, 2, 0}};
    for (const auto& c : cases) {
        MegamixKastroGauge gauge;
        gauge.SetValue(c.value);
        EXPECT_EQ(gauge.IsCharged(), c.level.has_value()) << c.value;
        EXPECT_EQ(gauge.TakeLevel(c.empty), c.level) << c.value;
        EXPECT_FLOAT_EQ(gauge.GetValue(), c.left) << c.value;
    }
    MegamixKastroGauge gauge;
    gauge.SetRate(1.45f);
    gauge.AddCharge(30000);
    EXPECT_FLOAT_EQ(gauge.GetValue(), 40000);
    gauge.AddCharge(-100000);
    EXPECT_FLOAT_EQ(gauge.GetValue(), 0);
}

/// A note of judgement points at the given times, whose windows give the given types, drawn until `end`.
class PointsNote final : public INote {
public:
    PointsNote(std::vector<float> times, float end, const JudgeWindowTable& windows = ChipJudgeWindows) : m_end(end) {
        for (const float time : times)
            m_points.push_back({.time = time, .windows = windows});
    }
    float GetEndTime() const override { return m_end; }
    float GetPlainPosition() const override { return 0.0f; }
    float GetModifiedPosition() const override { return 0.0f; }
    void Draw(const DrawRange&) override {}
    TimeRange GetJudgeTimeRange() const override { return {}; }
    const std::vector<JudgePoint>& GetJudgePoints() const override { return m_points; }
    void OnJudged(const JudgeResult&) override {}
    ObjectId GetId() const override { return 0; }
    JudgeLane GetLane() const override { return {}; }

private:
    std::vector<JudgePoint> m_points;
    float m_end;
};

NoteList Notes(std::initializer_list<std::shared_ptr<INote>> notes) {
    return notes;
}

TEST(MegamixHudPlayer, TakesTheSkillRankTeamAndLookOfThePlayersRecord) {
    gamedata::PlayerDisplayData record;
    record.name = "INKWELL";
    record.skillLevel = 11;
    record.skillNameId = 5;
    record.skillType = 1;
    record.skillMedal = 3;
    record.crewId = 7;
    record.crewCostume = 2;
    record.supportTeamId = 4;
    const MegamixHudPlayer supporter = MakeMegamixHudPlayer(record);
    EXPECT_EQ(supporter.name, "INKWELL");
    EXPECT_EQ(supporter.rank, (std::array<std::int32_t, 4>{11, 5, 1, 3}));
    EXPECT_EQ(supporter.crewId, 7u);
    EXPECT_EQ(supporter.crewVariant, 2u);
    EXPECT_EQ(supporter.logoId, 4u);
    EXPECT_TRUE(supporter.supporter);
    // A professional shows the own team's logo, not as a supporter.
    record.proTeamId = 6;
    const MegamixHudPlayer pro = MakeMegamixHudPlayer(record);
    EXPECT_EQ(pro.logoId, 6u);
    EXPECT_FALSE(pro.supporter);
    // The first team is number 1, and a player of no team supports none.
    record.proTeamId = 0;
    record.supportTeamId = 1;
    EXPECT_TRUE(MakeMegamixHudPlayer(record).supporter);
    record.supportTeamId = 0;
    EXPECT_FALSE(MakeMegamixHudPlayer(record).supporter);
}

TEST(MegamixScorer, ScoresEachSegmentOnItsOwnAndKeepsEarlyJudgements) {
    MegamixScorer scorer;
    scorer.AddJudgement(1.0f, JudgeType::CriticalHold, 1.0f);
    const MegamixSegment empty{.index = 1, .start = 0, .end = 2};
    const MegamixSegment later{.index = 2, .start = 2, .end = 4, .isEnd = true};
    scorer.RebuildSegments(std::vector{empty, later}, {});
    EXPECT_TRUE(scorer.IsComplete(2));
    // The judgement made before its segment existed counts once it does, and the open end takes what lies beyond.
    EXPECT_EQ(scorer.GetEntryCount(1), 2);
    EXPECT_EQ(scorer.GetExScore(1), 1);
    EXPECT_EQ(scorer.EntryAt(1, {})->score, 1) << "a segment without notes pays at most 1";
    scorer.AddJudgement(9.0f, JudgeType::Miss, 9.0f);
    EXPECT_FALSE(scorer.IsNoMiss(2));
    EXPECT_EQ(scorer.GetCombo(2), 0);
    EXPECT_EQ(scorer.GetScaledScore(2), 0);
    EXPECT_EQ(scorer.GetScaledExScore(2), 0);
    EXPECT_EQ(scorer.GetScaledScoreAt(1, -0.5f), 0);
    EXPECT_EQ(scorer.GetScaledScoreAt(1, 0), 0);
    EXPECT_TRUE(scorer.IsNoMiss(7));
}

TEST(MegamixScorer, PaysEachJudgeTypeItsPointsAndKeepsItsFlags) {
    const struct {
        JudgeType type;
        std::int32_t score, ex;
        bool hit, critical, top;
    } cases[] = {
        {JudgeType::None, 0, 0, false, false, false},         {JudgeType::ErrorEarly, 0, 0, false, false, false},
        {JudgeType::NearEarly, 5, 2, true, false, false},     {JudgeType::CriticalEarly, 10, 4, true, true, false},
        {JudgeType::SCriticalEarly, 10, 5, true, true, true}, {JudgeType::CriticalHold, 10, 2, true, true, true},
        {JudgeType::SCriticalLate, 10, 5, true, true, true},  {JudgeType::CriticalLate, 10, 4, true, true, false},
        {JudgeType::NearLate, 5, 2, true, false, false},      {JudgeType::ErrorLate, 0, 0, false, false, false},
        {JudgeType::Miss, 0, 0, false, false, false},
    };
    for (const auto& c : cases) {
        // A note of three points: the segment pays at most 30 points and 15 EX points.
        MegamixScorer scorer;
        scorer.RebuildSegments(std::vector{MegamixSegment{.index = 1, .start = 0, .end = 4}},
                               Notes({std::make_shared<PointsNote>(std::vector{1.0f, 1.1f, 1.2f}, 1.5f)}));
        scorer.AddJudgement(1.0f, JudgeType::SCriticalLate, 1.0f);
        EXPECT_FALSE(scorer.IsComplete(1));
        scorer.AddJudgement(1.0f, c.type, 1.25f);
        const auto type = static_cast<int>(c.type);
        EXPECT_EQ(scorer.GetScaledScore(1), (10 + c.score) * 10000000 / 30) << type;
        EXPECT_EQ(scorer.GetExScore(1), 5 + c.ex) << type;
        EXPECT_EQ(scorer.GetScaledExScore(1), (5 + c.ex) * 10000000 / 15) << type;
        EXPECT_EQ(scorer.GetCombo(1), c.hit ? 2 : 0) << type;
        EXPECT_EQ(scorer.GetMaxCombo(1), c.hit ? 2 : 1) << type;
        EXPECT_EQ(scorer.IsNoMiss(1), c.hit) << type;
        EXPECT_EQ(scorer.IsAllCritical(1), c.critical) << type;
        EXPECT_EQ(scorer.IsAllTop(1), c.top) << type;
        EXPECT_FALSE(scorer.IsComplete(1)) << type;
        ASSERT_NE(scorer.EntryAt(1, {}), nullptr);
        EXPECT_EQ(scorer.EntryAt(1, {})->breaks, c.hit ? 0 : 1) << type;
        EXPECT_FLOAT_EQ(scorer.EntryAt(1, {})->time, 1.25f);
    }
}

TEST(MegamixScorer, CountsBreaksKeepsTheBestComboAndClampsToTheSegmentsMaximum) {
    // Segment 1 holds a chip of three points and a long note of two, which pays 2 EX points at best; the chip at 3.0
    // belongs to segment 2, and the long note is drawn until 2.5, after its last point.
    MegamixScorer scorer;
    const NoteList notes = Notes({std::make_shared<PointsNote>(std::vector{0.5f, 0.75f, 1.0f}, 1.2f),
                                  std::make_shared<PointsNote>(std::vector{1.5f, 2.0f}, 2.5f, LongTickJudgeWindows),
                                  std::make_shared<PointsNote>(std::vector{3.0f}, 3.1f)});
    scorer.RebuildSegments(
        std::vector{MegamixSegment{.index = 1, .start = 0, .end = 3}, MegamixSegment{.index = 2, .start = 3, .end = 5}},
        notes);
    EXPECT_FLOAT_EQ(scorer.GetLastNoteTime(1), 2.5f);
    EXPECT_FLOAT_EQ(scorer.GetLastNoteTime(2), 3.1f);
    EXPECT_FLOAT_EQ(scorer.GetLastNoteTime(9), 0.0f);

    using enum JudgeType;
    const JudgeType judged[] = {SCriticalEarly, SCriticalLate, Miss, CriticalHold, Miss, Miss, NearLate};
    const struct {
        std::int32_t combo, breaks, maxCombo, scaled, ex;
    } expected[] = {{1, 0, 1, 2000000, 5},  {2, 0, 2, 4000000, 10}, {0, 1, 2, 4000000, 10}, {1, 1, 2, 6000000, 12},
                    {0, 2, 2, 6000000, 12}, {0, 2, 2, 6000000, 12}, {1, 2, 2, 7000000, 14}};
    float time = 0.0f;
    for (std::size_t n = 0; n < std::size(judged); ++n) {
        time += 0.25f;
        scorer.AddJudgement(0.5f, judged[n], time);
        const MegamixScorer::Entry* entry = scorer.EntryAt(1, {});
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->combo, expected[n].combo) << n;
        EXPECT_EQ(entry->breaks, expected[n].breaks) << n;
        EXPECT_EQ(entry->maxCombo, expected[n].maxCombo) << n;
        EXPECT_EQ(entry->scaledScore, expected[n].scaled) << n;
        EXPECT_EQ(entry->exScore, expected[n].ex) << n;
    }
    // 14 of at most 3 * 5 + 2 * 2 = 19 EX points.
    EXPECT_EQ(scorer.GetScaledExScore(1), 14 * 10000000 / 19);
    EXPECT_FALSE(scorer.IsComplete(1)) << "seven judgements for five points";
    EXPECT_EQ(scorer.GetEntryCount(1), 8);

    EXPECT_EQ(scorer.GetScaledScoreAt(1, 99), 7000000) << "past the last entry number, the latest";

    // More top judgements than points: the score stops at the segment's maximum.
    for (int n = 0; n < 4; ++n)
        scorer.AddJudgement(2.9f, SCriticalLate, 3.0f);
    EXPECT_EQ(scorer.GetScaledScore(1), 10000000);
    EXPECT_EQ(scorer.GetExScore(1), 19);
    EXPECT_EQ(scorer.GetScaledExScore(1), 10000000);

    // Positions: by entry number, clamped; by time, the last entry made by then; otherwise the latest.
    EXPECT_EQ(scorer.GetScaledScoreAt(1, 2), 4000000);
    EXPECT_EQ(scorer.GetScaledScoreAt(1, -4), 0);
    EXPECT_EQ(scorer.GetScaledScoreAt(1, 99), 10000000);
    EXPECT_EQ(scorer.GetExScoreAt(1, 1.1f), 12);
    EXPECT_EQ(scorer.GetExScoreAt(1, 1.0f), 12);
    EXPECT_EQ(scorer.GetScaledExScoreAt(1, 0.3f), 5 * 10000000 / 19);
    EXPECT_EQ(scorer.GetScaledExScoreAt(1, std::monostate{}), 10000000);
    EXPECT_EQ(scorer.GetExScoreAt(9, std::monostate{}), 0);
    EXPECT_EQ(scorer.GetScaledExScoreAt(1, -1.0f), 0);
    EXPECT_EQ(scorer.GetScaledExScoreAt(9, std::monostate{}), 0);

    // A chip judged right on segment 1's end belongs to segment 2.
    scorer.AddJudgement(3.0f, NearEarly, 3.2f);
    EXPECT_EQ(scorer.GetScaledScore(2), 5000000);
    EXPECT_TRUE(scorer.IsComplete(2));
}

TEST(MegamixScorer, AnUnknownSegmentReadsAsUntouched) {
    MegamixScorer scorer;
    EXPECT_EQ(scorer.GetCombo(3), 0);
    EXPECT_EQ(scorer.GetMaxCombo(3), 0);
    EXPECT_EQ(scorer.GetScaledScore(3), 0);
    EXPECT_EQ(scorer.GetExScore(3), 0);
    EXPECT_EQ(scorer.GetScaledExScore(3), 0);
    EXPECT_EQ(scorer.GetEntryCount(3), 0);
    EXPECT_EQ(scorer.EntryAt(3, 0), nullptr);
    EXPECT_TRUE(scorer.IsNoMiss(3) && scorer.IsAllCritical(3) && scorer.IsAllTop(3));
    EXPECT_FALSE(scorer.IsComplete(3));
}

TEST(MegamixScorer, KeepsAnUnchangedSegmentAndRebuildsOneThatMoved) {
    MegamixScorer scorer;
    const NoteList notes = Notes(
        {std::make_shared<PointsNote>(std::vector{1.0f}, 1.1f), std::make_shared<PointsNote>(std::vector{5.0f}, 5.1f)});
    scorer.RebuildSegments(std::vector{MegamixSegment{.index = 1, .start = 0, .end = 4, .isEnd = true}}, notes);
    scorer.AddJudgement(1.0f, JudgeType::NearEarly, 1.0f);
    EXPECT_EQ(scorer.GetScaledScore(1), 2500000) << "the open end takes both chips";
    scorer.RebuildSegments(std::vector{MegamixSegment{.index = 1, .start = 0, .end = 4, .isEnd = true}}, {});
    scorer.AddJudgement(1.0f, JudgeType::NearEarly, 2.0f);
    EXPECT_EQ(scorer.GetScaledScore(1), 5000000) << "unchanged, so still of two chips";
    EXPECT_TRUE(scorer.IsComplete(1));

    scorer.RebuildSegments(std::vector{MegamixSegment{.index = 1, .start = 0, .end = 4.5f},
                                       MegamixSegment{.index = 2, .start = 4.5f, .end = 8, .isEnd = true}},
                           notes);
    EXPECT_EQ(scorer.GetEntryCount(1), 3) << "its judgements stay";
    EXPECT_FALSE(scorer.IsComplete(1)) << "now of one chip";
    scorer.AddJudgement(1.0f, JudgeType::NearEarly, 3.0f);
    EXPECT_EQ(scorer.GetScaledScore(1), 10000000);
    EXPECT_FALSE(scorer.IsComplete(2));
    EXPECT_FLOAT_EQ(scorer.GetLastNoteTime(2), 5.1f);
}

/// A chart of `measures` measures of two seconds, with a chip on every beat, or with none.
std::shared_ptr<const IFumenData> MakeChart(int measures, bool withNotes = true) {
    std::string rows;
    for (int m = 1; withNotes && m <= measures; ++m)
        for (int b = 1; b <= 4; ++b)
            rows += FormatString("%s%03d,%02d,00\t0\t0", rows.empty() ? "" : "\n", m, b);
    NYLTYPES::NylData chart;
    const std::string text = test::Section("FORMAT VERSION", "12") + test::Section("BEAT INFO", "001,01,00\t4\t4") +
                             test::Section("BPM INFO", "001,01,00\t120.0\t4") +
                             test::Section("END POSITION", FormatString("%03d,01,00", measures + 1)) +
                             test::Section("TRACK3", rows);
    EXPECT_TRUE(CNylFile::Parse(chart, text));
    return MakeFumenData(chart);
}

class MegamixChartTest : public ::testing::Test {
protected:
    MegamixChartTest() : m_gauge(std::make_shared<MegamixKastroGauge>()), m_chart(MakeBattleChart()) {}

    std::shared_ptr<MegamixBattleFumen> MakeBattleChart() {
        return std::make_shared<MegamixBattleFumen>(
            1, MegamixBattleFumen::Links{m_parts.judgeClock, m_parts.drawClock, m_parts.context->GetGameFlags(),
                                         m_parts.buttons, nullptr, m_gauge, m_parts.fumenEvents, m_lanes,
                                         std::make_shared<GameObjectBuilder>()});
    }

    WorldParts m_parts;
    std::shared_ptr<LaneConverter> m_lanes = std::make_shared<LaneConverter>();
    std::shared_ptr<MegamixKastroGauge> m_gauge;
    std::shared_ptr<MegamixBattleFumen> m_chart;
};

// A piece that keeps the chart's lanes leaves every note on its own lane though the player chose random ones.
TEST_F(MegamixChartTest, APieceThatKeepsTheChartsLanesIgnoresTheRandomOption) {
    const auto buttonLanes = [this] {
        std::vector<std::int32_t> lanes;
        for (std::int32_t lane = kLaneBtA; lane <= kLaneFxR; ++lane)
            lanes.push_back(m_lanes->GetLane(0, lane));
        return lanes;
    };
    m_chart->AppendSegment({87, 1}, MakeChart(12), false, false, {.random = true});
    const std::vector<std::int32_t> shuffled = buttonLanes();
    m_chart->AppendSegment({90, 1}, MakeChart(20), false, false, {.random = true, .useChartLanes = true});
    const std::vector<std::int32_t> kept = buttonLanes();
    EXPECT_NE(shuffled, kept) << "the seed shuffles the lanes";
    EXPECT_EQ(kept,
              (std::vector<std::int32_t>{kLaneBtA, kLaneBtA + 1, kLaneBtA + 2, kLaneBtA + 3, kLaneFxR - 1, kLaneFxR}));
}

TEST_F(MegamixChartTest, APieceTakesOverAtTheMeasureWhereTheOneBeforeEnded) {
    m_chart->AppendSegment({87, 1}, MakeChart(12), false, false, {});
    const MegamixSegment first = m_chart->GetSegments().front();
    EXPECT_EQ(first.index, 1u);
    EXPECT_FLOAT_EQ(first.start, 0.0f);
    EXPECT_FLOAT_EQ(first.end, 24.0f);
    EXPECT_FLOAT_EQ(first.closing, 8.0f);
    EXPECT_FLOAT_EQ(first.handOver, 15.0f);
    EXPECT_FLOAT_EQ(first.bpm, 120.0f);

    m_chart->AppendSegment({90, 1}, MakeChart(20), false, false, {});
    EXPECT_FLOAT_EQ(m_chart->GetSegments()[0].end, 24.0f);
    EXPECT_FLOAT_EQ(m_chart->GetSegments()[1].start, 24.0f);
    // A piece that did not parse starts where the one before ends, and leaves its end alone.
    m_chart->AppendSegment({272, 1}, nullptr, false, false, {});
    EXPECT_FLOAT_EQ(m_chart->GetSegments()[1].end, 40.0f);
    EXPECT_FLOAT_EQ(m_chart->GetSegments()[2].start, 40.0f);
    EXPECT_EQ(m_chart->GetLastSegmentIndex(), 3u);
    EXPECT_EQ(m_chart->GetScorer().GetEntryCount(3), 1);
    EXPECT_TRUE(m_chart->GetScorer().IsComplete(3));
    EXPECT_FALSE(m_chart->GetScorer().IsComplete(1));
}

// Of two pieces, 0-24 s with its closing window from 8 s and 24-48 s with its own from 32 s, the one under the clock
// is current (the first from the start), the change to the second shows for one frame only, and the play's position
// is told within the piece being played, and not at all once the play is over.
TEST_F(MegamixChartTest, ThePieceUnderTheClockIsCurrentAndThePositionIsWithinIt) {
    const auto log = std::make_shared<fixture::EventLog>();
    m_parts.fumenEvents->AddHandler(log);
    m_chart->AppendSegment({87, 1}, MakeChart(12, false), false, false, {});
    m_chart->AppendSegment({90, 1}, MakeChart(24, false), false, false, {});
    m_parts.gameClock->Start();
    const struct {
        float time;
        std::uint32_t current;
        bool changed;
        std::optional<Event::PlayPosition> position;
    } kFrames[] = {
        {4.0f, 1, false, Event::PlayPosition{.progress = 0.5f, .time = 4.0f}},
        {6.0f, 1, false, Event::PlayPosition{.progress = 0.75f, .time = 6.0f}},
        {30.0f, 2, true, Event::PlayPosition{.progress = 0.75f, .time = 6.0f}},
        {31.0f, 2, false, Event::PlayPosition{.progress = 0.875f, .time = 7.0f}},
        {50.0f, 2, false, std::nullopt},
        {51.0f, 2, false, std::nullopt},
    };
    for (const auto& frame : kFrames) {
        SCOPED_TRACE(frame.time);
        log->events.clear();
        m_parts.gameClock->Shift(frame.time - m_parts.gameClock->GetTime());
        m_parts.gameClock->Update();
        m_chart->Update();
        m_parts.fumenEvents->Update();
        EXPECT_EQ(m_chart->GetCurrentIndex(), frame.current);
        EXPECT_EQ(m_chart->HasSegmentChanged(), frame.changed);
        const auto positions = log->All<Event::PlayPosition>();
        ASSERT_EQ(positions.size(), frame.position ? 1u : 0u);
        if (frame.position) {
            EXPECT_NEAR(positions[0].progress, frame.position->progress, 1e-3f);
            EXPECT_NEAR(positions[0].time, frame.position->time, 1e-3f);
        }
    }
}

// A piece too short for a closing window of its own shows on the HUD as played through: 0-16 s, whose window would
// open at its start, from its first frame, and 16-24 s, whose window would open before it, in its middle.
TEST_F(MegamixChartTest, APieceTooShortForAClosingWindowShowsAsPlayedThrough) {
    const auto log = std::make_shared<fixture::EventLog>();
    m_parts.fumenEvents->AddHandler(log);
    m_chart->AppendSegment({87, 1}, MakeChart(8, false), false, false, {});
    m_chart->AppendSegment({90, 1}, MakeChart(12, false), false, false, {});
    ASSERT_FLOAT_EQ(m_chart->GetSegments()[0].closing, m_chart->GetSegments()[0].start);
    ASSERT_LT(m_chart->GetSegments()[1].closing, m_chart->GetSegments()[1].start);
    m_parts.gameClock->Start();
    for (const auto& [time, sincePieceStart] : {std::pair{0.0f, 0.0f}, std::pair{20.0f, 4.0f}}) {
        SCOPED_TRACE(time);
        log->events.clear();
        m_parts.gameClock->Shift(time - m_parts.gameClock->GetTime());
        m_parts.gameClock->Update();
        m_chart->Update();
        m_parts.fumenEvents->Update();
        const auto positions = log->All<Event::PlayPosition>();
        ASSERT_EQ(positions.size(), 1u);
        EXPECT_EQ(positions[0].progress, 1.0f);
        EXPECT_NEAR(positions[0].time, sincePieceStart, 1e-3f);
    }
}

// The clock ran on past the end of the chart while no piece came, as while a silent rival's card was awaited: the
// pieces appended behind it, which end at 40 and 48 s, make the last of them current, and the play goes on from there.
TEST_F(MegamixChartTest, PiecesAppendedBehindTheClockMakeTheLastOfThemCurrent) {
    m_parts.gameClock->Start();
    m_chart->AppendSegment({87, 1}, MakeChart(12), false, false, {});
    m_parts.gameClock->Shift(60.0f);
    m_parts.gameClock->Update();
    m_chart->Update();
    EXPECT_EQ(m_chart->GetCurrentIndex(), 1u);
    m_chart->AppendSegment({90, 1}, MakeChart(20), false, false, {});
    m_chart->AppendSegment({272, 1}, MakeChart(24), false, false, {});
    // One that did not parse has no length to play.
    m_chart->AppendSegment({305, 1}, nullptr, true, true, {});
    m_chart->Update();
    EXPECT_EQ(m_chart->GetCurrentIndex(), 3u);
    EXPECT_TRUE(m_chart->HasSegmentChanged());
    EXPECT_TRUE(m_chart->IsSegmentScored(2)) << "its notes lie behind the clock, and none is left to judge";
}

// Played perfectly, a chip judged S-critical and each point of a hold charge the kastro gauge the top amount, 10; a
// note missed charges nothing.
TEST_F(MegamixChartTest, APerfectChipAndEachPointOfAHoldChargeTheGaugeTheTopAmountAndAMissNothing) {
    constexpr float kTopCharge = 10.0f;
    constexpr float kPlayedSeconds = 6.0f;
    NYLTYPES::NylData nyl;
    const std::string text =
        test::Section("FORMAT VERSION", "12") + test::Section("BEAT INFO", "001,01,00\t4\t4") +
        test::Section("BPM INFO", "001,01,00\t120.0\t4") + test::Section("END POSITION", "013,01,00") +
        test::Section("TRACK3", "001,01,00\t0\t0\n001,03,00\t0\t0") + test::Section("TRACK4", "002,01,00\t384\t0");
    ASSERT_TRUE(CNylFile::Parse(nyl, text));
    const std::shared_ptr<const IFumenData> piece = MakeFumenData(nyl);
    const auto log = std::make_shared<fixture::EventLog>();
    m_parts.fumenEvents->AddHandler(log);
    for (const bool playsEveryNote : {true, false}) {
        SCOPED_TRACE(playsEveryNote ? "played" : "missed");
        m_parts.context->GetGameFlags()->autoPlay = playsEveryNote;
        m_parts.gameClock->Stop();
        m_parts.gameClock->Reset();
        m_gauge->SetValue(0.0f);
        m_chart = MakeBattleChart();
        m_chart->AppendSegment({87, 1}, piece, false, false, {});
        log->events.clear();
        m_parts.gameClock->Start();
        std::vector<float> steps;
        for (float last = 0.0f; m_parts.gameClock->GetTime() < kPlayedSeconds; last = m_gauge->GetValue()) {
            m_parts.gameClock->Shift(1.0f / 60);
            m_parts.gameClock->Update();
            m_chart->Update();
            m_parts.fumenEvents->Update();
            if (m_gauge->GetValue() != last)
                steps.push_back(m_gauge->GetValue() - last);
        }
        // The two chips, then the hold's thirty points, each in a frame of its own.
        EXPECT_EQ(steps, playsEveryNote ? std::vector<float>(32, kTopCharge) : std::vector<float>{});
        // The HUD is told each of those frames' judgement, a miss too, and nothing in the frames between.
        const auto chains = log->All<Event::ChainChanged>();
        EXPECT_EQ(chains.size(), 32u);
        EXPECT_EQ(std::ranges::count(chains, JudgeType::Miss, &Event::ChainChanged::type), playsEveryNote ? 0 : 32);
        // A hold's points show no offset, though the frames pass them late.
        EXPECT_EQ(std::ranges::count_if(chains,
                                        [](const Event::ChainChanged& chain) {
                                            return chain.type == JudgeType::CriticalHold && chain.offset != 0.0f;
                                        }),
                  0);
    }
}

class MegamixCollectorTest : public MegamixChartTest {
protected:
    MegamixCollectorTest() {
        for (int i = 0; i < 4; ++i)
            m_chart->AppendSegment({87, 1}, nullptr, false, false, {});
        m_collector = std::make_unique<MatchingScoreCollector>(
            0, 12, false,
            MatchingScoreCollector::Links{m_chart, m_link, m_parts.fumenEvents, &m_players, &m_levels, &m_bots, {}});
        m_parts.gameClock->Start();
        m_parts.gameClock->Shift(100.0f);
        m_parts.gameClock->Update();
    }

    /// A record of a piece of twenty judgements, or of as many as `entries` says, the initial entry among them.
    void Commit(std::uint16_t player, std::uint16_t turn, std::int32_t score, std::int32_t exScore = 0,
                std::int32_t entries = 21) {
        m_link->Inject(kMegamixScoreMessage,
                       platform::ToWire(MegamixScoreMessage{player, turn, score, exScore, 0, entries, 0}));
    }

    void Update() {
        m_collector->Update([this](const MatchingScoreCollector::Commit& commit) { m_commits.push_back(commit); });
    }

    MegamixPlayers m_players{0, 1};
    KastroLevels m_levels;
    MegamixBots m_bots;
    std::shared_ptr<LoopbackLink> m_link = std::make_shared<LoopbackLink>();
    std::unique_ptr<MatchingScoreCollector> m_collector;
    std::vector<MatchingScoreCollector::Commit> m_commits;
};

TEST_F(MegamixCollectorTest, DecidesEveryCommittedTurnInOrderWithTheStakesOfItsKastro) {
    const test::LogCapture log;
    // The own segments have no notes, so one is committed each frame; the rival's records then come together.
    for (int frame = 0; frame < 3; ++frame)
        Update();
    EXPECT_TRUE(m_commits.empty());
    m_levels[2][1] = 3;
    Commit(1, 1, 9800000);
    Commit(1, 2, 0, 9650000);
    Commit(1, 3, 0);
    Commit(7, 4, 10000000);   // nobody of the battle
    Commit(1, 40, 10000000);  // no turn of it
    m_link->Inject(kMegamixLiveScoreMessage,
                   platform::ToWire(MegamixScoreMessage{0, 4, 5000000, 0, 90.0f, 21, 0}));  // the own player's
    Update();
    // Each that is left out is logged with its sender and turn.
    for (const std::string_view line :
         {"A committed score of player 7 for turn 4 is left out",
          "A committed score of player 1 for turn 40 is left out", "A live score of player 0 for turn 4 is left out"})
        EXPECT_EQ(log.Count(line), 1) << line;
    EXPECT_EQ(log.Count("score of player"), 3);
    ASSERT_EQ(m_commits.size(), 3u);
    EXPECT_EQ(m_commits[0].turn, 1);
    EXPECT_EQ(m_commits[0].totalPoints[1], 1);
    EXPECT_EQ(m_commits[0].totalPoints[0], 0);
    // Kastro level 3 on turn 2: EX scores compared, a win worth 8.
    EXPECT_EQ(m_commits[1].totalPoints[1], 9);
    // A tie: both win.
    EXPECT_EQ(m_commits[2].totalPoints[0], 1);
    EXPECT_EQ(m_commits[2].totalPoints[1], 10);
    EXPECT_EQ(m_collector->GetDecidedTurns(), 3);
    EXPECT_EQ(m_collector->GetCommittedTurns(1), 3u);
    EXPECT_EQ(m_link->sent[kMegamixScoreMessage].size(), 4u);
}

// The HUD is told each rival's score of the piece being played, and the own score apart from theirs.
TEST_F(MegamixCollectorTest, TellsTheHudEachRivalsScore) {
    m_players = {0, 1, 2};
    const auto log = std::make_shared<fixture::EventLog>();
    m_parts.fumenEvents->AddHandler(log);
    for (int frame = 0; frame < 3; ++frame)
        Update();
    Commit(1, 1, 9100000);
    Commit(2, 1, 8200000);
    Update();
    m_parts.fumenEvents->Update();
    std::map<std::int32_t, std::int32_t> scores;
    for (const Event::RivalScore& score : log->All<Event::RivalScore>())
        scores[score.playerId] = score.score;
    EXPECT_EQ(scores, (std::map<std::int32_t, std::int32_t>{{1, 9100000}, {2, 8200000}}));
    EXPECT_FALSE(log->All<Event::ScoreChanged>().empty());
}

// Each player is ranked on the piece being played, by the gap to the own score; the own player by the gap to the
// player just ahead, or 0 for a lead that it shares.
TEST_F(MegamixCollectorTest, RanksThePlayersOfTheBattle) {
    using Ranks = std::map<std::int32_t, std::tuple<std::int32_t, std::int32_t, bool>>;
    const struct {
        MegamixPlayers players;
        std::vector<std::int32_t> scores;
        Ranks expected;
    } cases[] = {
        {{0, 1}, {9100000}, {{0, {2, -9100000, true}}, {1, {1, 9100000, false}}}},
        {{0, 1, 2}, {9100000, 5000000}, {{0, {3, -5000000, true}}, {1, {1, 9100000, false}}, {2, {2, 5000000, false}}}},
        {{0, 1}, {0}, {{0, {1, 0, true}}, {1, {1, 0, false}}}},
    };
    const auto log = std::make_shared<fixture::EventLog>();
    m_parts.fumenEvents->AddHandler(log);
    for (const auto& c : cases) {
        log->events.clear();
        m_players = c.players;
        m_collector = std::make_unique<MatchingScoreCollector>(
            0, 12, false,
            MatchingScoreCollector::Links{m_chart, m_link, m_parts.fumenEvents, &m_players, &m_levels, &m_bots, {}});
        for (int frame = 0; frame < 3; ++frame)
            Update();
        for (std::size_t rival = 0; rival < c.scores.size(); ++rival)
            Commit(static_cast<std::uint16_t>(rival + 1), 1, c.scores[rival]);
        Update();
        m_parts.fumenEvents->Update();
        Ranks ranks;
        for (const Event::Ranking& rank : log->All<Event::Ranking>())
            ranks[rank.playerId] = {rank.rank, rank.gap, rank.isOwn};
        EXPECT_EQ(ranks, c.expected) << c.players.size() << " players";
    }
}

// The players are ranked during the play with the own player's notes judged: a rival's live record is set against the
// own score at the moment it was made, and a record older than half a second against the own score now; once the
// session has closed, against the own score at the rival's count of judgements. The own player may lead, share the
// lead or trail, and its rank is shown again only once its gap has moved.
TEST_F(MegamixChartTest, RanksTheOwnPlayerDuringThePlayAgainstEachRivalsMoment) {
    constexpr float kClock = 6.25f;
    m_parts.context->GetGameFlags()->autoPlay = true;
    m_chart->AppendSegment({87, 1}, MakeChart(12), false, false, {});
    m_chart->AppendSegment({90, 1}, MakeChart(24), false, false, {});
    m_parts.gameClock->Start();
    while (m_parts.gameClock->GetTime() < kClock) {
        m_parts.gameClock->Shift(1.0f / 60);
        m_parts.gameClock->Update();
        m_chart->Update();
    }
    const MegamixScorer& scorer = m_chart->GetScorer();
    const std::int32_t now = scorer.GetScaledScore(1);
    const std::int32_t atMoment = scorer.GetScaledScoreAt(1, 5.9f);
    const std::int32_t atEntry5 = scorer.GetScaledScoreAt(1, std::int32_t{5});
    ASSERT_GT(now, atMoment);
    ASSERT_GT(atMoment, atEntry5);

    struct Rival {
        std::int32_t score;
        float time;
        std::int32_t entries;
    };
    using Ranks = std::map<std::int32_t, std::tuple<std::int32_t, std::int32_t, bool>>;
    const struct {
        const char* name;
        bool open;
        Rival first;
        Rival second;
        Ranks expected;
    } kCases[] = {
        {"leads",
         true,
         {atMoment - 500000, 5.9f, 11},
         {atMoment - 900000, 5.9f, 11},
         {{0, {1, 500000, true}}, {1, {2, -500000, false}}, {2, {3, -900000, false}}}},
        {"shares the lead",
         true,
         {atMoment, 5.9f, 11},
         {atMoment - 900000, 5.9f, 11},
         {{0, {1, 0, true}}, {1, {1, 0, false}}, {2, {3, -900000, false}}}},
        {"trails",
         true,
         {atMoment + 300000, 5.9f, 11},
         {atMoment - 900000, 5.9f, 11},
         {{0, {2, -300000, true}}, {1, {1, 300000, false}}, {2, {3, -900000, false}}}},
        {"against a stale record",
         true,
         {now - 200000, 4.0f, 9},
         {now - 900000, 4.0f, 9},
         {{0, {1, 200000, true}}, {1, {2, -200000, false}}, {2, {3, -900000, false}}}},
        {"offline",
         false,
         {atEntry5 - 100000, 100.0f, 6},
         {atEntry5 - 900000, 100.0f, 6},
         {{0, {1, 100000, true}}, {1, {2, -100000, false}}, {2, {3, -900000, false}}}},
    };
    const MegamixPlayers players{0, 1, 2};
    KastroLevels levels;
    MegamixBots bots;
    const auto log = std::make_shared<fixture::EventLog>();
    m_parts.fumenEvents->AddHandler(log);
    const auto post = [](LoopbackLink& link, std::uint16_t player, const Rival& rival) {
        link.Inject(kMegamixLiveScoreMessage,
                    platform::ToWire(MegamixScoreMessage{player, 1, rival.score, 0, rival.time, rival.entries, 0}));
    };
    // The ranks that a frame shows.
    const auto rankFrame = [&](MatchingScoreCollector& collector) {
        log->events.clear();
        collector.Update({});
        m_parts.fumenEvents->Update();
        Ranks ranks;
        for (const Event::Ranking& rank : log->All<Event::Ranking>())
            ranks[rank.playerId] = {rank.rank, rank.gap, rank.isOwn};
        return ranks;
    };
    const auto makeCollector = [&](const std::shared_ptr<LoopbackLink>& link) {
        return std::make_unique<MatchingScoreCollector>(
            0, 12, false,
            MatchingScoreCollector::Links{m_chart, link, m_parts.fumenEvents, &players, &levels, &bots, {}});
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        const auto link = std::make_shared<LoopbackLink>();
        link->open = c.open;
        const auto collector = makeCollector(link);
        post(*link, 1, c.first);
        post(*link, 2, c.second);
        EXPECT_EQ(rankFrame(*collector), c.expected);
    }

    // The own rank is shown again only once its gap has moved by 2.
    const auto link = std::make_shared<LoopbackLink>();
    const auto collector = makeCollector(link);
    post(*link, 1, kCases[0].first);
    post(*link, 2, kCases[0].second);
    ASSERT_TRUE(rankFrame(*collector).contains(0));
    EXPECT_FALSE(rankFrame(*collector).contains(0)) << "unchanged";
    post(*link, 1, {kCases[0].first.score + 1, 5.9f, 11});
    EXPECT_FALSE(rankFrame(*collector).contains(0)) << "moved by 1";
    post(*link, 1, {kCases[0].first.score + 2, 5.9f, 11});
    EXPECT_EQ(rankFrame(*collector)[0], std::tuple(1, 500000 - 2, true));
}

// The last turn of the battle is decided like the others: the own side commits it and takes the rival's record of it.
TEST_F(MegamixCollectorTest, DecidesTheLastTurnToo) {
    m_collector = std::make_unique<MatchingScoreCollector>(
        0, 4, false,
        MatchingScoreCollector::Links{m_chart, m_link, m_parts.fumenEvents, &m_players, &m_levels, &m_bots, {}});
    for (int frame = 0; frame < 5; ++frame)
        Update();
    EXPECT_EQ(m_collector->GetCommittedTurns(0), 4u);
    for (std::uint16_t turn = 1; turn <= 4; ++turn)
        Commit(1, turn, 9000000);
    Update();
    ASSERT_EQ(m_commits.size(), 4u);
    EXPECT_EQ(m_commits.back().turn, 4);
    EXPECT_EQ(m_commits.back().totalPoints[1], 4);
    EXPECT_EQ(m_collector->GetDecidedTurns(), 4);
}

TEST_F(MegamixCollectorTest, AWinIsWorthTheKastroLevelThatTheWinnerSpentOnTheTurn) {
    for (int frame = 0; frame < 3; ++frame)
        Update();
    // Every turn is a tie, which both win: by levels 1 and 2 of the own side, then by a level above the highest of
    // the rival's, which is worth what the highest is; a side without a level on a kastro turn wins plainly.
    m_levels[1][0] = 1;
    m_levels[2][0] = 2;
    m_levels[3][1] = 5;
    for (std::uint16_t turn = 1; turn <= 3; ++turn)
        Commit(1, turn, 0);
    Update();
    ASSERT_EQ(m_commits.size(), 3u);
    EXPECT_EQ(m_commits[0].totalPoints, (std::array<std::int32_t, 4>{2, 1, 0, 0}));
    EXPECT_EQ(m_commits[1].totalPoints, (std::array<std::int32_t, 4>{7, 2, 0, 0}));
    EXPECT_EQ(m_commits[2].totalPoints, (std::array<std::int32_t, 4>{8, 10, 0, 0}));
}

TEST_F(MegamixCollectorTest, ARivalsLiveRecordShowsOnceTheOwnPlayReachesItsMoment) {
    // A live record of a turn that the own side has not reached, made 5 seconds ahead of the own clock.
    m_link->Inject(kMegamixLiveScoreMessage, platform::ToWire(MegamixScoreMessage{1, 6, 5000000, 0, 105.0f, 11, 0}));
    Update();
    EXPECT_EQ(m_collector->GetRecords(1)[6].score, 0);
    m_parts.gameClock->Shift(6.0f);
    m_parts.gameClock->Update();
    Update();
    EXPECT_EQ(m_collector->GetRecords(1)[6].score, 5000000);
}

TEST_F(MegamixCollectorTest, ARivalsRecordWithANegativeCountOfJudgementsCountsNone) {
    // Offline, a turn that a third player has not committed is ranked at the rival's count of judgements.
    m_players = {0, 1, 2};
    m_collector = std::make_unique<MatchingScoreCollector>(
        0, 12, true,
        MatchingScoreCollector::Links{m_chart, m_link, m_parts.fumenEvents, &m_players, &m_levels, &m_bots, {}});
    for (int frame = 0; frame < 3; ++frame)
        Update();
    for (std::uint16_t turn = 1; turn <= 4; ++turn)
        Commit(1, turn, 9800000, 0, std::numeric_limits<std::int32_t>::min());
    m_link->Inject(
        kMegamixLiveScoreMessage,
        platform::ToWire(MegamixScoreMessage{1, 5, 5000000, 0, 90.0f, std::numeric_limits<std::int32_t>::min(), 0}));
    for (int frame = 0; frame < 3; ++frame)
        Update();
    EXPECT_EQ(m_collector->GetRecords(1)[1].score, 9800000);
    EXPECT_EQ(m_collector->GetRecords(1)[1].entryCount, 0);
    EXPECT_EQ(m_collector->GetDecidedTurns(), 0) << "the third player has committed none";
}

TEST_F(MegamixCollectorTest, ATurnOnWhichNobodyJudgedANoteTakesNoPoints) {
    for (int frame = 0; frame < 3; ++frame)
        Update();
    // Nothing judged on either cabinet, with and without a kastro spent on it; then a turn whose one note the rival
    // missed, which is a tie of judged notes.
    m_levels[2][0] = 3;
    m_levels[2][1] = 2;
    Commit(1, 1, 0, 0, 1);
    Commit(1, 2, 0, 0, 1);
    Commit(1, 3, 0, 0, 2);
    Update();
    ASSERT_EQ(m_commits.size(), 3u);
    EXPECT_EQ(m_commits[0].totalPoints, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(m_commits[1].totalPoints, (std::array<std::int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(m_commits[2].totalPoints, (std::array<std::int32_t, 4>{1, 1, 0, 0}));
    EXPECT_EQ(m_collector->GetRecords(0)[2].points, 0);
    EXPECT_EQ(m_collector->GetDecidedTurns(), 3);
}

TEST_F(MegamixCollectorTest, ABotsTurnCountsItsJudgementsAsAPlayersRecordDoes) {
    // The rival plays the first turn by bot against an own piece without notes: a piece of its own without notes
    // takes nobody's points, one whose notes it plays wins.
    const struct {
        bool withNotes;
        std::array<std::int32_t, 4> points;
    } kCases[] = {{false, {0, 0, 0, 0}}, {true, {0, 1, 0, 0}}};
    for (const auto& c : kCases) {
        platform::RandomEngine random(1);
        const std::shared_ptr<const IFumenData> chart = MakeChart(2, c.withNotes);
        auto bot = std::make_shared<GameFumenBotPlayer>(random, chart.get(), 900000, 0.0f, 0.0f);
        bot->Update(1000.0f);
        m_bots = {{1, {{1, bot}}}};
        m_commits.clear();
        m_collector = std::make_unique<MatchingScoreCollector>(
            0, 12, false,
            MatchingScoreCollector::Links{m_chart, m_link, m_parts.fumenEvents, &m_players, &m_levels, &m_bots, {}});
        for (int frame = 0; frame < 3; ++frame)
            Update();
        ASSERT_FALSE(m_commits.empty()) << "with notes " << c.withNotes;
        EXPECT_EQ(m_commits[0].turn, 1);
        EXPECT_EQ(m_commits[0].totalPoints, c.points) << "with notes " << c.withNotes;
    }
}

TEST_F(MegamixCollectorTest, APlayerWhoLeftStandsOnTheTurnsBeforeItsFirstBot) {
    // The rival's cabinet left the battle: without a bot in the battle its turns follow the own ones as it last
    // reported them; with a bot from turn 2 on, which still plays or is still to be made, it waits at turn 1.
    const struct {
        std::uint32_t botsFrom;
        bool made;
    } kCases[] = {{13, false}, {2, true}, {2, false}};
    for (const auto& c : kCases) {
        platform::RandomEngine random(1);
        const std::shared_ptr<const IFumenData> chart = MakeChart(2);
        m_bots.clear();
        if (c.made)
            m_bots[2][1] = std::make_shared<GameFumenBotPlayer>(random, chart.get(), 900000, 0.0f, 0.0f);
        m_collector = std::make_unique<MatchingScoreCollector>(
            0, 12, false,
            MatchingScoreCollector::Links{
                m_chart, m_link, m_parts.fumenEvents, &m_players, &m_levels, &m_bots,
                [&c](std::int32_t id) { return id == 1 ? std::optional(c.botsFrom) : std::nullopt; }});
        for (int frame = 0; frame < 3; ++frame)
            Update();
        ASSERT_GT(m_collector->GetCommittedTurns(0), 2u);
        const std::uint32_t expected = c.botsFrom > 12 ? m_collector->GetCommittedTurns(0) : 1u;
        EXPECT_EQ(m_collector->GetCommittedTurns(1), expected) << c.botsFrom << " " << c.made;
    }
}

// The result's turns give each piece its card and every slot its score and points; on a piece that a kastro level was
// spent on, its EX score and the level that it spent, none for a slot that spent none. A piece past the battle's
// turns keeps its zeros.
TEST_F(MegamixCollectorTest, TheTurnRecordsGiveEachPiecesScoresPointsAndKastroLevels) {
    for (int frame = 0; frame < 3; ++frame)
        Update();
    m_levels[2][1] = 3;
    Commit(1, 1, 9800000, 9500000);
    Commit(1, 2, 9100000, 9650000);
    Commit(1, 3, 0);
    Update();
    ASSERT_EQ(m_collector->GetDecidedTurns(), 3);
    for (int piece = 5; piece <= 13; ++piece)
        m_chart->AppendSegment({90, 2}, nullptr, false, false, {});

    const std::vector<TurnRecord> turns = MakeTurnRecords(m_chart->GetSegments(), *m_collector, m_levels);
    ASSERT_EQ(turns.size(), 13u);
    EXPECT_EQ(turns[0].card, (MusicPick{87, 1}));
    EXPECT_EQ(turns[12].card, (MusicPick{90, 2}));
    const auto slot = [&](std::size_t turn, std::size_t player) {
        const TurnRecord::Player& record = turns[turn].players[player];
        return std::tuple{record.score, record.battlePoints, record.kastroLevel};
    };
    EXPECT_EQ(slot(0, 1), std::tuple(9800000, 1, 0));
    EXPECT_EQ(slot(0, 0), std::tuple(0, 0, 0));
    EXPECT_EQ(slot(1, 1), std::tuple(9650000, 8, 3));
    EXPECT_EQ(slot(1, 0), std::tuple(0, 0, 0));
    EXPECT_EQ(slot(2, 0), std::tuple(0, 1, 0));
    EXPECT_EQ(slot(2, 1), std::tuple(0, 1, 0));
    for (std::size_t player = 0; player < 4; ++player)
        EXPECT_EQ(slot(12, player), std::tuple(0, 0, 0)) << player;
}

// The stage's partners are the session's other members, a member who has left among them, each with its record and
// whether it stood in the same shop; the own member and empty seats are not.
TEST(MegamixBattlePartners, AreTheSessionsOtherMembersWithTheirRecords) {
    CBaseMatchingInfo matching;
    matching.peerId = 2;
    const auto record = [](const char* name, std::uint32_t mask) {
        gamedata::PlayerDisplayData display;
        display.present = true;
        display.name = name;
        display.creatorItemMask = mask;
        return display;
    };
    matching.members[0].record = record("ROOK", 5);
    matching.members[2].record = record("SELF", 1);
    matching.members[3].record = record("WREN", 9);
    for (const bool local : {false, true}) {
        StageRecord stage;
        AddBattlePartners(matching, local, stage);
        EXPECT_EQ(stage.memberId, 2u);
        ASSERT_EQ(stage.partnerCount, 2);
        EXPECT_EQ(stage.partners[0].memberId, 0u);
        EXPECT_EQ(stage.partners[0].display.name, "ROOK");
        EXPECT_EQ(stage.partners[0].creatorItemMask, 5u);
        EXPECT_EQ(stage.partners[1].memberId, 3u);
        EXPECT_EQ(stage.partners[1].display.name, "WREN");
        EXPECT_EQ(stage.partners[1].creatorItemMask, 9u);
        EXPECT_EQ(stage.partners[0].local, local);
        EXPECT_EQ(stage.partners[1].local, local);
    }
    // A member number outside the seats, every seat taken: the stage keeps as many partners as it has room for.
    matching.peerId = 7;
    matching.members[1].record = record("LARK", 0);
    StageRecord full;
    AddBattlePartners(matching, false, full);
    ASSERT_EQ(full.partnerCount, gamedata::kMaxPartners);
    EXPECT_EQ(full.partners[2].display.name, "SELF");
}

// A closing piece without notes is complete from the start; its turn waits for the piece to begin, where the levels
// on it are spent, and is then decided with them.
TEST_F(MegamixChartTest, APieceWithoutNotesIsDecidedOnceItHasBegunWithTheLevelsSpentOnIt) {
    m_chart->AppendSegment({87, 1}, MakeChart(12, false), false, false, {});
    m_chart->AppendSegment({90, 1}, MakeChart(12, false), false, false, {});
    const MegamixPlayers players{0, 1};
    KastroLevels levels;
    MegamixBots bots;
    const auto link = std::make_shared<LoopbackLink>();
    MatchingScoreCollector collector(
        0, 2, false, MatchingScoreCollector::Links{m_chart, link, m_parts.fumenEvents, &players, &levels, &bots, {}});
    for (std::uint16_t turn = 1; turn <= 2; ++turn)
        link->Inject(kMegamixScoreMessage, platform::ToWire(MegamixScoreMessage{1, turn, 0, 0, 0, 1, 0}));
    const auto runTo = [&](float seconds) {
        m_parts.gameClock->Shift(seconds - m_parts.gameClock->GetTime());
        m_parts.gameClock->Update();
        collector.Update({});
    };
    m_parts.gameClock->Start();
    runTo(10.0f);
    runTo(12.0f);
    EXPECT_EQ(collector.GetCommittedTurns(0), 1u);
    EXPECT_EQ(collector.GetDecidedTurns(), 1);

    levels[2][0] = 3;
    runTo(25.0f);
    runTo(26.0f);
    EXPECT_EQ(collector.GetDecidedTurns(), 2);
    // Nothing was played on either piece: neither takes points, not even with the level 3 spent on the second.
    EXPECT_EQ(collector.GetTotalPoints(0), 0);
    EXPECT_EQ(collector.GetTotalPoints(1), 0);
}

/// A battle of one turn and its end piece, played with the cabinet's buttons.
class MegamixHandTest : public test::CabinetRig, public MegamixChartTest {
protected:
    static constexpr float kMeasureSeconds = 2.0f;

    MegamixHandTest() : test::CabinetRig(test::Board::Qxr) { Attach(); }

    static std::shared_ptr<const test::MadeChart> Piece(std::initializer_list<float> chips, float end) {
        auto chart = std::make_shared<test::MadeChart>();
        for (const float time : chips)
            chart->AddChip(time);
        for (int m = 0; static_cast<float>(m) * kMeasureSeconds <= end; ++m)
            chart->measures.push_back({.time = static_cast<float>(m) * kMeasureSeconds, .index = m});
        chart->endTime = end;
        return chart;
    }

    void Start() {
        m_parts.gameClock->Start();
        m_origin = zel::Now();
    }
    void Tap(float time) {
        cabinet::SetButton(cabinet::Button::BtA, true, m_origin + ToDuration(time));
        cabinet::SetButton(cabinet::Button::BtA, false, m_origin + ToDuration(time + 0.025f));
    }
    void RunUntil(MatchingScoreCollector& collector, float time) {
        while (m_parts.gameClock->GetTime() < time) {
            RunFrames();
            m_parts.gameClock->Update();
            m_parts.buttons->Update();
            m_chart->Update();
            collector.Update({});
        }
    }

    zel::Duration m_origin{};
};

// The last chip of a turn, hit late, is judged after the piece has ended and the turn has been committed: the record
// that the other cabinets received stands, on this cabinet too, for the last turn as for the others.
TEST_F(MegamixHandTest, AJudgementAfterTheCommitLeavesTheSentRecordAsItWas) {
    m_chart->AppendSegment({87, 1}, Piece({22.0f, 23.99f}, 24.0f), true, false, {});
    m_chart->AppendSegment({90, 1}, Piece({22.0f, 23.99f, 30.0f}, 40.0f), true, true, {});
    const MegamixPlayers players{0, 1};
    KastroLevels levels;
    MegamixBots bots;
    const auto link = std::make_shared<LoopbackLink>();
    MatchingScoreCollector collector(
        0, 1, false, MatchingScoreCollector::Links{m_chart, link, m_parts.fumenEvents, &players, &levels, &bots, {}});
    Start();
    Tap(22.0f);
    Tap(24.02f);
    RunUntil(collector, 24.2f);
    ASSERT_EQ(collector.GetCommittedTurns(0), 1u);
    EXPECT_EQ(m_chart->GetScorer().GetScaledScore(1), 10000000) << "both chips hit, the second after the end";

    ASSERT_EQ(link->sent[kMegamixScoreMessage].size(), 1u);
    const auto sent = platform::FromWire<MegamixScoreMessage>(link->sent[kMegamixScoreMessage].front());
    EXPECT_EQ(sent.score, 5000000) << "committed at the end, with the first chip only";
    const MatchingScoreCollector::TurnRecord& kept = collector.GetRecords(0)[1];
    EXPECT_EQ(kept.score, sent.score);
    EXPECT_EQ(kept.entryCount, sent.entryCount);
    EXPECT_EQ(kept.status, sent.status);
}

// The HUD shows a played chip's offset, early negative and late positive.
TEST_F(MegamixHandTest, AChipHitEarlyOrLateShowsItsOffset) {
    m_chart->AppendSegment({87, 1}, Piece({2.0f, 4.0f}, 24.0f), true, true, {});
    const MegamixPlayers players{0, 1};
    KastroLevels levels;
    MegamixBots bots;
    const auto link = std::make_shared<LoopbackLink>();
    MatchingScoreCollector collector(
        0, 1, false, MatchingScoreCollector::Links{m_chart, link, m_parts.fumenEvents, &players, &levels, &bots, {}});
    const auto log = std::make_shared<fixture::EventLog>();
    m_parts.fumenEvents->AddHandler(log);
    Start();
    Tap(1.97f);
    Tap(4.04f);
    RunUntil(collector, 4.5f);
    m_parts.fumenEvents->Update();
    const auto chains = log->All<Event::ChainChanged>();
    ASSERT_EQ(chains.size(), 2u);
    EXPECT_NEAR(chains[0].offset, -0.03f, 0.005f);
    EXPECT_NEAR(chains[1].offset, 0.04f, 0.005f);
}

}  // namespace
}  // namespace Game
