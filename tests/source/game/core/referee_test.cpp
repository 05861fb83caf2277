/*
 * Feeds a note referee one made-up frame after another and checks which judgements each frame
 * decides. The fixture stands in for both the timer and the input that the referee reads, so a
 * test sets the time, the presses and the held state through one call. A test fills the chart
 * first, since the notes are built from it on the first frame. Judged state lives on between
 * frames, and going back to time 0 through the referee's update lets the same notes be judged
 * again.
 */
#include "game/core/judge/referee.h"

#include <gmock/gmock.h>

#include "game/core/input/game_input.h"
#include "game/core/playback/object_builder.h"
#include "game/core/time/judge_timer.h"
#include "tests/support/made_chart.h"

namespace Game {
namespace {

using enum JudgeType;
using testing::ElementsAre;
using testing::IsEmpty;

/// A referee whose frames are given by hand; the input is the same on every lane.
class RefereeTest : public testing::Test, public IJudgeTimer, public IGameInput {
protected:
    /// The types that one frame decides.
    std::vector<JudgeType> Frame(float time, std::vector<float> presses = {}, bool held = false) {
        // Built once and then kept, so a note added to the chart after the first frame would not
        // be seen.
        if (notes.empty())
            notes = GameObjectBuilder().Build(chart, nullptr, kBuildFromStart).notes;
        m_time = time;
        // A press implies that the button is down in that frame, so a test passes held only for a
        // button kept down without a new press.
        m_held = held || !presses.empty();
        m_presses = std::move(presses);
        referee.Judge(this, this, nullptr, true);

        std::vector<JudgeType> types;
        for (const auto& note : notes) {
            // One call gives at most one result, so the note is asked again until nothing more is
            // decided; a frame may settle several points.
            for (JudgeResult result; IsJudged((result = referee.JudgeNote(*note)).type);)
                types.push_back(result.type);
        }
        return types;
    }

    test::MadeChart chart;
    NoteList notes;
    NoteReferee referee;

private:
    std::shared_ptr<IGameTimer> GetGameTimer() const override { return nullptr; }
    float GetTime() const override { return m_time; }
    void Update() override {}
    bool IsButtonActive(std::int32_t) const override { return m_held; }
    const std::vector<float>& GetPressTimes(std::int32_t) const override { return m_presses; }

    float m_time = 0.0f;
    bool m_held = false;
    std::vector<float> m_presses;
};

TEST_F(RefereeTest, JudgesAChipByItsOffset) {
    // The press is at 1 s plus the offset and the frame 0.01 s later. For 0.14 the frame is at
    // 1.15 s, yet the offset expected is the press's 0.14.
    const struct {
        float seconds;
        JudgeType expected;
    } cases[] = {{-0.2f, ErrorEarly},   {-0.1f, NearEarly},    {-0.03f, CriticalEarly}, {-0.001f, SCriticalEarly},
                 {0.0f, SCriticalLate}, {0.03f, CriticalLate}, {0.1f, NearLate},        {0.14f, Miss}};
    chart.AddChip(1.0f);
    for (const auto& c : cases) {
        referee.Update(0.0f);
        EXPECT_THAT(Frame(1.0f + c.seconds + 0.01f, {1.0f + c.seconds}), ElementsAre(c.expected)) << c.seconds;
        EXPECT_NEAR(referee.GetResults().at(0).front().offset, c.seconds, 1e-6);
    }
}

// Eight frames at 60 a second are 0.13333 s, so the chip at 1 s is still open at 1.1333 and lost
// at 1.1334. The press 0.25 s early is used up without a result.
TEST_F(RefereeTest, DiscardsAPressBeforeTheFirstWindowAndMissesEightFramesLate) {
    chart.AddChip(1.0f);
    EXPECT_THAT(Frame(0.77f, {0.75f}), IsEmpty());
    EXPECT_THAT(Frame(1.1333f), IsEmpty());
    EXPECT_FALSE(referee.IsNoteJudged(*notes.front()));
    EXPECT_THAT(Frame(1.1334f), ElementsAre(Miss));
    EXPECT_TRUE(referee.IsNoteJudged(*notes.front()));
}

// On a plain chip, 0.2 s early is an error and 0.1 s early a near; here the first gives nothing
// and the second a critical.
TEST_F(RefereeTest, ForgivesAnEarlyPressOnAnFxChipWithASample) {
    chart.AddChip(1.0f, kLaneFxL, 3);
    EXPECT_THAT(Frame(0.8f, {0.8f}), IsEmpty());
    EXPECT_THAT(Frame(0.9f, {0.9f}), ElementsAre(CriticalEarly));
}

TEST_F(RefereeTest, GivesEachPressOfAFrameToItsOwnChip) {
    chart.AddChip(1.0f);
    chart.AddChip(1.05f);
    EXPECT_THAT(Frame(1.06f, {1.0f, 1.049f}), ElementsAre(SCriticalLate, SCriticalEarly));
}

// The first chip closes at 1.1333 s, before the press at 1.14. One frame that sees both must
// decide as two frames do that fall either side of the press.
TEST_F(RefereeTest, LeavesAPressAfterAMissedChipToTheNextWhereverTheFramesFall) {
    chart.AddChip(1.0f);
    chart.AddChip(1.14f);
    EXPECT_THAT(Frame(1.145f, {1.14f}), ElementsAre(Miss, SCriticalLate));
    referee.Update(0.0f);
    EXPECT_THAT(Frame(1.137f), ElementsAre(Miss));
    EXPECT_THAT(Frame(1.145f, {1.14f}), ElementsAre(SCriticalLate));
}

// The tick at 2 s looks back over the second since the start. Held until 1.75 is exactly 0.75 and
// not enough; 1.76 is.
TEST_F(RefereeTest, NeedsMoreThanThreeQuartersOfAHold) {
    chart.holds.push_back({kFirstLongNoteId, 1.0f, 3.0f, kLaneBtA, 0, {2.0f}});
    for (const auto& [released, expected] : {std::pair(1.75f, Miss), std::pair(1.76f, CriticalHold)}) {
        referee.Update(0.0f);
        EXPECT_THAT(Frame(1.0f, {1.0f}), ElementsAre(CriticalHold));
        EXPECT_THAT(Frame(released, {}, true), IsEmpty());
        EXPECT_THAT(Frame(2.0f), ElementsAre(expected));
    }
}

// Each attempt holds for 0.5 s of the 1 s window. Were the first half kept, the two would add up
// to a full window and pass.
TEST_F(RefereeTest, ForgetsAHalfHeldWindowWhenItGoesBack) {
    chart.holds.push_back({kFirstLongNoteId, 1.0f, 3.0f, kLaneBtA, 0, {2.0f}});
    for (int attempt = 0; attempt < 2; ++attempt) {
        referee.Update(0.0f);
        Frame(1.0f, {1.0f});
        Frame(1.5f, {}, true);
    }
    EXPECT_THAT(Frame(2.0f), ElementsAre(Miss));
}

// The press at 0.9 s is early enough for the chip and for the hold on BT-A, 0.1 s ahead. The hold
// on BT-B is left without a press, and holding the button on does not save it.
TEST_F(RefereeTest, StartsAHoldOnlyWithAPressOfItsOwn) {
    chart.AddChip(0.9f, kLaneBtB);
    chart.AddHold(1.0f, 1.1f, kLaneBtA);
    chart.AddHold(1.0f, 1.1f, kLaneBtB);
    EXPECT_THAT(Frame(0.5f, {0.5f}), IsEmpty());
    EXPECT_THAT(Frame(0.88f, {}, true), IsEmpty()) << "down since before the note";
    EXPECT_THAT(Frame(0.9f, {0.9f}), ElementsAre(SCriticalLate, CriticalHold)) << "on BT-B the chip took the press";
    EXPECT_THAT(Frame(1.11f, {}, true), ElementsAre(Miss));
}

// The hold's start is point 0, so the ticks are points 1 to 3. At 0.05 s from the start the tick
// stays open until 1.1; at 0.2 s it is still judged as Long; at 0.25 s it becomes a ratio over the
// stretch from the tick before, 1.2 to 1.25.
TEST_F(RefereeTest, WidensOrConvertsTheTicksOfAHoldByTheirDistanceFromItsStart) {
    chart.holds.push_back({kFirstLongNoteId, 1.0f, 2.0f, kLaneBtA, 0, {1.05f, 1.2f, 1.25f}});
    Frame(0.0f);
    const std::vector<JudgePoint>& points = notes.front()->GetJudgePoints();
    EXPECT_FLOAT_EQ(points[1].GetLatestTime(), 1.1f);
    EXPECT_EQ(points[2].kind, JudgePointKind::Long);
    EXPECT_EQ(points[3].kind, JudgePointKind::LongRatio);
    EXPECT_FLOAT_EQ(points[3].GetEarliestTime(), 1.2f);
    EXPECT_FLOAT_EQ(points[3].GetLatestTime(), 1.25f);
}

}  // namespace
}  // namespace Game
