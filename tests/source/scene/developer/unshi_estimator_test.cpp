#include <gtest/gtest.h>

#include <string>

#include "chart/model/fumen_data.h"
#include "chart/reader/nyl_file.h"
#include "scene/developer/charts/unshi_estimator.h"
#include "tests/support/game_data_fixture.h"

namespace {

using namespace PellinorTest;

NoteEvent Chip(std::int32_t lane, float t) {
    return {{NoteKind::ButtonLane, lane}, t, t};
}

NoteEvent Knob(std::int32_t side, float start, float end) {
    return {{NoteKind::KnobSide, side}, start, end};
}

/// 120 BPM in 4/4: a beat is half a second. `tracks` are whole sections.
std::vector<Moment> MomentsOf(const std::string& tracks) {
    const std::string text =
        "#FORMAT VERSION\n12\n#END\n#BEAT INFO\n001,01,00\t4\t4\n#END\n#BPM INFO\n"
        "001,01,00\t120.0\t4\n#END\n" +
        tracks;
    NYLTYPES::NylData data;
    EXPECT_TRUE(CNylFile::Parse(data, text));
    UnshiEstimator estimator;
    estimator.ResetHands();
    estimator.BuildMoments(Game::MakeFumenData(data));
    return estimator.GetMoments();
}

TEST(UnshiEstimator, ALoneBtAChipGoesToTheLeftRingFingerForFree) {
    const auto moments = MomentsOf("#TRACK3\n001,02,00\t0\t0\n#END\n");
    ASSERT_EQ(moments.size(), 1u);
    const Moment& moment = moments.front();
    EXPECT_EQ(moment.cost, 0.0f);
    EXPECT_EQ(std::string(CheckLevelName(moment.level)), "OK");
    const HandState& left = moment.hands.at(kLeftHand);
    EXPECT_EQ(left.position, 3);
    EXPECT_EQ(left.fingers[2].note, (NoteKey{NoteKind::ButtonLane, 1}));
    EXPECT_TRUE(moment.cause.key.IsEmpty());
}

TEST(UnshiEstimator, NotesShareAMomentOnlyAtTheSameTime) {
    // Two chips together, then one a tick later, then a laser that slams and one that stands still.
    const auto moments = MomentsOf(
        "#TRACK3\n001,02,00\t0\t0\n#END\n#TRACK4\n001,02,00\t0\t0\n001,02,01\t0\t0\n#END\n"
        "#TRACK1\n002,01,00\t0\t1\t0\t0\t1\t0\n002,01,00\t127\t2\t0\t0\t1\t0\n#END\n"
        "#TRACK8\n002,02,00\t127\t1\t0\t0\t2\t0\n002,04,00\t127\t2\t0\t0\t2\t0\n#END\n");
    ASSERT_EQ(moments.size(), 3u);
    EXPECT_EQ(moments[0].events.size(), 2u);
    EXPECT_EQ(moments[1].events.size(), 1u);
    ASSERT_EQ(moments[2].events.size(), 1u);
    const NoteEvent& slam = moments[2].events.front();
    EXPECT_EQ(slam.key, (NoteKey{NoteKind::KnobSide, 1}));
    EXPECT_EQ(slam.start, slam.end);
}

TEST(UnshiEstimator, MovesCostTheirBaseFromAFreeHandAndOneWithNoTimeLeft) {
    HandMap hands;
    UnshiEstimator::ResetHands(hands);
    EXPECT_FLOAT_EQ(UnshiEstimator::TransitionCost(kLeftHand, 0, 6, 1.0f, hands), 0.05f);
    EXPECT_FLOAT_EQ(UnshiEstimator::TransitionCost(kLeftHand, 2, 2, 1.0f, hands), 0.07f);
    EXPECT_FLOAT_EQ(UnshiEstimator::TransitionCost(kLeftHand, 3, 3, 1.0f, hands), 0.0f);

    UnshiEstimator::AssignFinger(hands, kLeftHand, 1, {NoteKind::ButtonLane, 2}, 5, 0.5f, 1.0f);
    // dt = 0: the hand cannot move in time.
    EXPECT_FLOAT_EQ(UnshiEstimator::TransitionCost(kLeftHand, 5, 7, 1.0f, hands), 1.0f);
    // With 0.25 s to spare, the lean difference weighs 1 / (e^5 + 1).
    const float spare = UnshiEstimator::TransitionCost(kLeftHand, 5, 7, 1.25f, hands);
    EXPECT_NEAR(spare, 0.25f / 149.413f + 0.05f, 1e-5f);
    // Into the free posture there is no distance to cover.
    EXPECT_FLOAT_EQ(UnshiEstimator::TransitionCost(kLeftHand, 5, 0, 1.25f, hands), 0.0f);

    // A knob held by the left hand: the middle position is free, the crossed knob costs double.
    UnshiEstimator::AssignWholeHand(hands, kLeftHand, {NoteKind::KnobSide, 1}, 1, 0.5f, 2.0f);
    EXPECT_FLOAT_EQ(UnshiEstimator::TransitionCost(kRightHand, 0, 5, 1.5f, hands), 0.0f);
    hands.at(kRightHand).position = 7;
    hands.at(kRightHand).busyUntil = 0.5f;
    EXPECT_NEAR(UnshiEstimator::TransitionCost(kRightHand, 7, 2, 1.5f, hands), 0.5f / 149.413f + 0.14f, 1e-5f);
}

TEST(UnshiEstimator, ButtonsArePlacedEffectsFirstAndTheGroupCostsItsHardestNote) {
    HandMap hands;
    UnshiEstimator::ResetHands(hands);
    UnshiEstimator::EstimateButtons({Chip(2, 1), Chip(1, 1), Chip(5, 1)}, hands);
    const HandState& left = hands.at(kLeftHand);
    EXPECT_EQ(left.fingers[0].note.value, 5);  // FX-L: thumb, position 3
    EXPECT_EQ(left.fingers[2].note.value, 1);  // BT-A: ring
    EXPECT_EQ(left.fingers[1].note.value, 2);  // BT-B: index
    EXPECT_EQ(left.position, 3);

    // The right hand holds BT-D and the left thumb an FX-L hold: a second FX-L chip cannot be played. The group
    // keeps that unplayable note though the BT-A chip after it is free.
    UnshiEstimator::ResetHands(hands);
    UnshiEstimator::AssignWholeHand(hands, kRightHand, {NoteKind::ButtonLane, 4}, 3, 0.0f, 2.0f);
    UnshiEstimator::AssignFinger(hands, kLeftHand, 0, {NoteKind::ButtonLane, 5}, 3, 0.0f, 2.0f);
    const EstimateResult result = UnshiEstimator::EstimateButtons({Chip(1, 1.0f), Chip(5, 1.0f)}, hands);
    EXPECT_EQ(result.cost, 1.0f);
    EXPECT_EQ(result.event.key.value, 5);
    EXPECT_EQ(hands.at(kLeftHand).fingers[2].note.value, 1);
}

TEST(UnshiEstimator, TwoKnobsCrossOnlyWhenThatIsCheaperOrTheStraightWayFails) {
    HandMap hands;
    UnshiEstimator::ResetHands(hands);
    UnshiEstimator::EstimateKnobs({Knob(1, 1, 2), Knob(2, 1, 2)}, hands);
    EXPECT_EQ(hands.at(kLeftHand).position, 1);
    EXPECT_EQ(hands.at(kRightHand).position, 1);

    // Each hand is still bound over the buttons on the other side's half: only crossing can work, and it can't.
    UnshiEstimator::ResetHands(hands);
    UnshiEstimator::AssignFinger(hands, kLeftHand, 1, {NoteKind::ButtonLane, 2}, 7, 0.0f, 3.0f);
    UnshiEstimator::AssignFinger(hands, kRightHand, 1, {NoteKind::ButtonLane, 3}, 7, 0.0f, 3.0f);
    const EstimateResult stuck = UnshiEstimator::EstimateKnobs({Knob(1, 3, 4), Knob(2, 3, 4)}, hands);
    EXPECT_EQ(stuck.cost, 1.0f);
    EXPECT_TRUE(stuck.event.key.IsEmpty());
}

TEST(UnshiEstimator, AnUnplayableMomentRestartsFromFreeHandsOrIsAnError) {
    // The left hand turns VOL-L and the right holds BT-C for two seconds; BT-A comes halfway. From free hands the
    // right thumb takes it in the middle position.
    const auto moments = MomentsOf(
        "#TRACK1\n001,01,00\t0\t1\t0\t0\t1\t0\n002,01,00\t127\t2\t0\t0\t1\t0\n#END\n"
        "#TRACK5\n001,01,00\t192\t0\n#END\n#TRACK3\n001,03,00\t0\t0\n#END\n");
    ASSERT_EQ(moments.size(), 2u);
    EXPECT_EQ(moments[0].cost, 0.0f);
    EXPECT_EQ(moments[1].cost, 1.0f);
    EXPECT_EQ(moments[1].cause.key, (NoteKey{NoteKind::ButtonLane, 1}));
    EXPECT_EQ(std::string(CheckLevelName(moments[1].level)), "WARINING(REBOOTED)");
}

class UnshiEstimatorOnData : public test::GameDataTest {
protected:
    UnshiEstimatorOnData() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }
};

TEST_F(UnshiEstimatorOnData, AChartThatIsExcludedOrMissingLeavesNoMoment) {
    UnshiEstimator estimator;
    estimator.EstimateChart(87, 4);
    const std::size_t count = estimator.GetMoments().size();
    EXPECT_GT(count, 100u);
    // An excluded chart leaves the last estimate as it is; a music that is not in the database leaves nothing.
    // The music has no chart in slot 3, whose level therefore reads as far above the limit.
    estimator.EstimateChart(87, 3);
    estimator.EstimateChart(1259, 3);
    estimator.EstimateChart(87, 5);
    EXPECT_EQ(estimator.GetMoments().size(), count);
    estimator.EstimateChart(987654, 3);
    EXPECT_TRUE(estimator.GetMoments().empty());
}

}  // namespace
