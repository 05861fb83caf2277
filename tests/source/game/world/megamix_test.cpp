#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "chart/model/fumen_data.h"
#include "game/core/playback/lane_converter.h"
#include "game/world/megamix/kastro_gauge.h"
#include "game/world/megamix/megamix_fumen.h"
#include "game/world/megamix/score_collector.h"
#include "game/world/world_parts.h"
#include "platform/text/format.h"
#include "tests/source/chart/chart_text.h"
#include "tests/support/play_rig.h"

namespace Game {
namespace {

TEST(MegamixKastroGauge, SpendsTheHighestLevelThatItsValuePaysFor) {
    const struct {
        float value;
        bool empty;
        std::optional<int> level;
        float left;
    } cases[] = {{40000, false, 3, 0},     {30000, false, 2, 5000},
                 {12000, false, 1, 2000},  {24999.9f, false, 1, 14999.9f},
                 {39999, false, 2, 14999}, {9999.9f, false, std::nullopt, 9999.9f},
                 {12000, true, 1, 0}};
    for (const auto& c : cases) {
        MegamixKastroGauge gauge;
        gauge.SetValue(c.value);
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
    scorer.AddJudgement(9.0f, JudgeType::Miss, 9.0f);
    EXPECT_FALSE(scorer.IsNoMiss(2));
    EXPECT_EQ(scorer.GetCombo(2), 0);
    EXPECT_EQ(scorer.GetScaledScoreAt(1, -0.5f), 0);
    EXPECT_EQ(scorer.GetScaledScoreAt(1, 0), 0);
    EXPECT_TRUE(scorer.IsNoMiss(7));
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
    MegamixChartTest() {
        m_gauge = std::make_shared<MegamixKastroGauge>();
        m_chart = std::make_shared<MegamixBattleFumen>(
            1, MegamixBattleFumen::Links{m_parts.judgeClock, m_parts.drawClock, m_parts.context->GetGameFlags(),
                                         m_parts.buttons, nullptr, m_gauge, m_parts.fumenEvents,
                                         std::make_shared<LaneConverter>(), std::make_shared<GameObjectBuilder>()});
    }

    WorldParts m_parts;
    std::shared_ptr<MegamixKastroGauge> m_gauge;
    std::shared_ptr<MegamixBattleFumen> m_chart;
};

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

/// Two players' records as the other cabinet would send them.
class LoopbackLink final : public MegamixLink {
public:
    bool IsSessionOpen() const override { return true; }
    bool IsConnected() const override { return true; }
    void SendToAll(network::P2PMessage type, std::string_view payload) override { sent[type].emplace_back(payload); }
    void SendToHost(network::P2PMessage type, std::string_view payload) override { SendToAll(type, payload); }
    std::optional<std::string> Receive(network::P2PMessage type) override {
        auto& queue = inbox[type];
        if (queue.empty())
            return std::nullopt;
        std::string payload = queue.front();
        queue.pop_front();
        return payload;
    }
    void Inject(network::P2PMessage type, std::string_view payload) override { inbox[type].emplace_back(payload); }
    void Clear(network::P2PMessage type) override { inbox[type].clear(); }

    std::map<network::P2PMessage, std::deque<std::string>> inbox;
    std::map<network::P2PMessage, std::vector<std::string>> sent;
};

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

    void Commit(std::uint16_t player, std::uint16_t turn, std::int32_t score, std::int32_t exScore = 0) {
        m_link->Inject(kMegamixScoreMessage,
                       platform::ToWire(MegamixScoreMessage{player, turn, score, exScore, 0, 1, 0}));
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
    Update();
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
    // A tie on the second piece: both win, the own player with the eight points of its level 3.
    EXPECT_EQ(collector.GetTotalPoints(0), 9);
    EXPECT_EQ(collector.GetTotalPoints(1), 2);
}

}  // namespace
}  // namespace Game
