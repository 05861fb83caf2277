#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>

#include "game/core/events/play_events.h"
#include "game/core/playback/lane_converter.h"
#include "platform/math/random.h"
#include "tests/support/made_chart.h"
#include "tests/support/play_rig.h"

namespace Game {
namespace {

using enum JudgeType;
using test::Board;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kLeft = -1;
constexpr int kRight = 1;

/// Whole plays, from the simulated cabinet's buttons and knobs to the score.
class PlayTest : public testing::TestWithParam<Board>, public test::PlayRig {
protected:
    PlayTest() : PlayRig(GetParam()) {}

    /// 1 chip, 8 points of a hold and 9 of a laser.
    void AddOneOfEach() {
        chart.AddChip(1.0f, kLaneFxL, 4);
        chart.AddHold(1.0f, 2.0f, kLaneFxR, 2);
        TumamiInfo& laser = chart.AddLaser({{1.5f, 0.0f}, {2.5f, 1.0f}, {2.5f, 0.0f}});
        laser.effectChanges = {{1.5f, 3}};
        laser.points[1].shape = 4;
        chart.measures = {{0.0f, 0}, {2.0f, 1}};
        chart.endTime = 3.0f;
    }

    /// A laser of 8 s, which begins after the first frame, played through frames of that length: judged whole, its
    /// samples in the room taken at the start.
    void FollowALaserThroughFramesOf(std::chrono::milliseconds frame, std::size_t fewestSamples) {
        constexpr float kStep = 0.002f;        // s, the cursor's step
        constexpr float kEvenSamples = 1e-4f;  // s, a twentieth of it
        chart.AddLaser({{4.0f, 0.5f}, {12.0f, 0.5f}}, kSideLeft);
        chart.endTime = 13.0f;
        Start(chart);
        const std::vector<float>& samples = cursors.front()->GetOnLaserTimes();
        const float* room = samples.data();
        SetFramePeriod(frame);
        std::size_t most = 0;
        while (gameTimer->GetTime() < chart.endTime) {
            const float frameStart = gameTimer->GetTime();
            RunFrames();
            PlayFrame();
            const float now = gameTimer->GetTime();
            most = std::max(most, samples.size());
            ASSERT_EQ(samples.data(), room) << "at " << now << " s";
            // They lie within the frame and the step before it, and however many were dropped, those kept lie evenly.
            if (!samples.empty()) {
                ASSERT_GE(samples.front(), frameStart - kStep - kEvenSamples) << "at " << now << " s";
                ASSERT_LE(samples.back(), now + kEvenSamples) << "at " << now << " s";
            }
            for (std::size_t i = 2; i < samples.size(); ++i)
                ASSERT_NEAR(samples[i] - samples[i - 1], samples[1] - samples[0], kEvenSamples)
                    << "at " << now << " s, sample " << i;
        }
        EXPECT_GE(most, fewestSamples);
        EXPECT_LE(most, kRoomForKnobSamples);
        EXPECT_TRUE(player->IsAllJudged());
        EXPECT_THAT(GetTypes(), Each(CriticalHold));
    }

    test::MadeChart chart;
};

INSTANTIATE_TEST_SUITE_P(Cabinets, PlayTest, testing::Values(Board::Qxr, Board::Wlk),
                         testing::PrintToStringParamName());

TEST_P(PlayTest, ScoresAPerfectPlayAndSoundsIt) {
    const auto sounds = test::Listen(*soundEvents);
    const auto events = test::Listen(*fumenEvents);
    AddOneOfEach();
    Start(chart);
    Tap(kLaneFxL, 1.0f);
    Hold(kLaneFxR, 1.0f, 2.0f);
    Turn(kSideLeft, kRight, 1.48f, 2.48f);
    Turn(kSideLeft, kLeft, 2.48f, 2.6f);
    RunUntil(2.9f);
    EXPECT_TRUE(player->IsAllJudged());
    EXPECT_FALSE(player->IsFinished());
    RunUntil(3.0f);
    EXPECT_TRUE(player->IsFinished());

    EXPECT_EQ(scorer->GetLatest().score, gamedata::kPerfectScore);
    EXPECT_EQ(scorer->GetLatest().exScore, 5 + 2 * 17);
    EXPECT_EQ(context->GetSlamCounter(), 30U);
    EXPECT_EQ(sounds->All<Event::ChipSound>().at(0).sample, 4);
    EXPECT_EQ(sounds->All<Event::SlamSound>().size(), 1U);
    const double framesPerSecond = 1.0 / ToSeconds(FramePeriod());
    EXPECT_NEAR(sounds->All<Event::HoldSound>().size(), framesPerSecond, 3);
    EXPECT_NEAR(sounds->All<Event::LaserSound>().size(), framesPerSecond, 3);
    const Event::SlamJudged slam = events->All<Event::SlamJudged>().at(0);
    EXPECT_EQ(std::tuple(slam.time, slam.tempo, slam.direction), std::tuple(2.5f, 120.0f, KnobDirection::Left));
}

TEST_P(PlayTest, PlaysByItselfUntilAPlayerTakesOver) {
    AddOneOfEach();
    chart.AddChip(2.8f);
    context->GetGameFlags()->autoPlay = true;
    Start(chart);
    RunUntil(2.6f);
    fumenEvents->PushEvent(Event::AutoPlay{false});
    RunUntil(3.0f);
    EXPECT_EQ(scorer->GetLatest().maxChain, 18);
    EXPECT_EQ(results.back().type, Miss);
}

TEST_P(PlayTest, RunsOnWithoutJudging) {
    const auto drawn = test::Listen(*drawEvents);
    const auto events = test::Listen(*fumenEvents);
    AddOneOfEach();
    judging = false;
    Start(chart);
    fumenEvents->Update();
    EXPECT_EQ(events->All<Event::TempoChange>().size(), 1U) << "before the first frame";
    RunUntil(3.0f);
    EXPECT_THAT(results, IsEmpty());
    EXPECT_EQ(events->All<Event::LaserAhead>().size(), 1U);
    EXPECT_LT(drawn->All<Event::DrawChip>().back().z, 0.0f);
}

TEST_P(PlayTest, ScoresEveryTickOfALaserThatIsFollowed) {
    const auto drawn = test::Listen(*drawEvents);
    chart.AddLaser({{1.5f, 0.0f}, {2.0f, 1.0f}, {2.5f, 0.0f}, {3.0f, 0.0f}, {3.25f, 1.0f}}, kSideRight);
    Start(chart);
    Turn(kSideRight, kRight, 1.5f, 2.0f);
    Turn(kSideRight, kLeft, 2.0f, 2.5f);
    Turn(kSideRight, kRight, 3.0f, 3.25f);
    RunUntil(3.5f);
    EXPECT_EQ(GetTypes(), std::vector(14, CriticalHold));
    EXPECT_EQ(drawn->All<Event::LaserCorner>().size(), 4U);
    EXPECT_EQ(drawn->All<Event::LaserEnded>().size(), 1U);
}

TEST_P(PlayTest, LosesAMovingLaserThatIsLeftAloneButNotAFlatOne) {
    const auto drawn = test::Listen(*drawEvents);
    chart.AddLaser({{1.5f, 0.0f}, {3.5f, 0.5f}}, kSideLeft);
    chart.AddLaser({{1.5f, 1.0f}, {3.5f, 1.0f}}, kSideRight);
    Start(chart);
    RunUntil(4.0f);

    // The cursor sticks for 0.04 s and at most a frame more. It rests near 0.01, which is 0.125 behind at 2.04 s.
    ASSERT_EQ(results.size(), 32U);
    for (const JudgeResult& result : results) {
        const bool kept = result.lane.number == kSideRight || result.pointIndex <= 4;
        EXPECT_EQ(result.type, kept ? CriticalHold : Miss) << result.lane.number << " " << result.pointIndex;
    }
    auto shown = drawn->All<Event::DrawKnobCursor>();
    std::erase_if(shown, [](const auto& cursor) { return cursor.side != kSideLeft; });
    EXPECT_FALSE(shown.back().onLaser);
    EXPECT_NEAR(shown.back().position, 0.012f, 0.003f);
}

TEST_P(PlayTest, LetsALaserLeftAloneGoAtTheEndOfAGraceThatFallsBetweenTwoSteps) {
    // A laser that begins between two of the cursor's steps of 2 ms carries the cursor for 0.04 s to its end, which
    // gets a step of its own, on either cabinet: the cursor rests where the laser then was, not a step or a frame on.
    const auto drawn = test::Listen(*drawEvents);
    chart.AddLaser({{1.5013f, 0.0f}, {3.5013f, 0.5f}}, kSideLeft);
    Start(chart);
    RunUntil(2.2f);
    const auto shown = drawn->All<Event::DrawKnobCursor>();
    ASSERT_FALSE(shown.empty());
    EXPECT_FALSE(shown.back().onLaser);
    EXPECT_NEAR(shown.back().position, 0.25f * 0.04f, 1e-4f);
}

TEST_P(PlayTest, CatchesALostLaserAgainUnlessTheKnobsAreSettingTheSpeed) {
    chart.AddLaser({{1.5f, 0.0f}, {2.5f, 1.0f}});
    chart.AddLaser({{3.5f, 0.0f}, {4.5f, 1.0f}});
    Start(chart);
    Turn(kSideLeft, kRight, 2.0f, 4.5f);
    RunUntil(3.0f);
    EXPECT_EQ(results.at(3).type, Miss);
    EXPECT_EQ(results.back().type, CriticalHold);
    context->GetHiSpeedParams()->adjustMode = HiSpeedAdjustMode::Multiplier;
    RunUntil(5.0f);
    EXPECT_EQ(results.back().type, Miss);
}

TEST_P(PlayTest, TakesASlamOnlyInItsDirectionAndWindow) {
    const struct {
        int direction;
        float from, until;
    } turns[] = {{kRight, -0.1f, -0.03f},
                 {kRight, 0.02f, 0.1f},
                 {kLeft, -0.1f, 0.1f},
                 {kRight, -0.2f, -0.08f},
                 {kRight, 0.06f, 0.2f}};
    for (std::size_t i = 0; i < std::size(turns); ++i)
        chart.AddLaser({{2.0f + i, 0.0f}, {2.0f + i, 1.0f}});
    Start(chart);
    for (std::size_t i = 0; i < std::size(turns); ++i)
        Turn(kSideLeft, turns[i].direction, 2.0f + i + turns[i].from, 2.0f + i + turns[i].until);
    RunUntil(7.0f);
    EXPECT_THAT(GetTypes(), ElementsAre(CriticalHold, CriticalHold, Miss, Miss, Miss));
}

TEST_P(PlayTest, FollowsALaserOfOnePoint) {
    const auto sounds = test::Listen(*soundEvents);
    chart.AddLaser({{1.51f, 0.75f}}).effectChanges = {{1.0f, 1}};
    Start(chart);
    RunUntil(2.0f);
    EXPECT_THAT(GetTypes(), ElementsAre(CriticalHold));
    EXPECT_EQ(sounds->All<Event::LaserSound>().at(0).position, 0.75f);
}

// A machine that cannot keep up may stretch a frame to most of a second, or, held up, to seconds; the samples of a knob
// on its laser, one every 2 ms, then fill the room that the cursor took at the start, fewer of them in the longer
// frames, and nothing grows.
TEST_P(PlayTest, FollowsALaserThroughFramesOfNearlyASecondInTheRoomItTook) {
    FollowALaserThroughFramesOf(std::chrono::milliseconds(960), 480);
}

TEST_P(PlayTest, FollowsALaserThroughFramesOfSecondsInTheRoomItTook) {
    FollowALaserThroughFramesOf(std::chrono::milliseconds(3100), 300);
}

// Frames shorter than the cursor's step of 2 ms, as a machine far faster than the screens may run, step it no less
// evenly.
TEST_P(PlayTest, FollowsALaserThroughFramesShorterThanItsStep) {
    FollowALaserThroughFramesOf(std::chrono::milliseconds(1), 1);
}

TEST_P(PlayTest, PlaysAgainAfterARestartWithOtherLanes) {
    LaneConverter mirror;
    mirror.Setup(0, false, true);
    AddOneOfEach();
    Start(chart);
    RunUntil(1.8f);

    for (int restart = 0; restart < 2; ++restart) {
        gameTimer->Stop();
        gameTimer->Reset();
        for (const auto& cursor : cursors)
            cursor->Reset();
        player->Resync();
        Start(chart, &mirror);
        Tap(kLaneFxR, 1.0f);
        Hold(kLaneFxL, 1.0f, 2.0f);
        Turn(kSideRight, kLeft, 1.48f, 2.48f);
        Turn(kSideRight, kRight, 2.48f, 2.6f);
        EXPECT_FALSE(player->IsFinished());
        RunUntil(3.0f);
        EXPECT_EQ(scorer->GetLatest().score, gamedata::kPerfectScore);
        EXPECT_TRUE(player->IsAllJudged());
    }

    const auto drawn = test::Listen(*drawEvents);
    gameTimer->Reset();
    player->Resync();
    PlayFrame();
    EXPECT_EQ(drawn->All<Event::DrawMeasureLine>().size(), 2U) << "the lines of earlier attempts are gone";
}

TEST_P(PlayTest, TakesALongerChartOverInMidHold) {
    chart.AddHold(1.0f, 2.0f);
    Start(chart);
    Hold(kLaneBtA, 1.0f, 2.0f);
    Tap(kLaneBtB, 2.5f);
    RunUntil(1.45f);
    chart.AddChip(2.5f, kLaneBtB);
    Load(chart, nullptr, gameTimer->GetTime());
    RunUntil(3.0f);
    EXPECT_EQ(scorer->GetLatest().chain, 5) << "the hold's last four points and the chip";
    EXPECT_TRUE(player->IsAllJudged());
}

TEST(Play, JudgesChipsAlikeAtBothFrameRates) {
    const std::pair<float, JudgeType> presses[] = {
        {-0.25f, Miss},           {-0.2f, ErrorEarly},       {-0.12f, NearEarly},
        {-0.036f, CriticalEarly}, {-0.008f, SCriticalEarly}, {0.008f, SCriticalLate},
        {0.026f, CriticalLate},   {0.126f, NearLate}};
    test::MadeChart chart;
    chart.AddChips(200, 1.0f, 0.137f);

    for (const Board board : {Board::Qxr, Board::Wlk}) {
        test::PlayRig rig(board);
        platform::RandomEngine random(1);
        rig.Start(chart);
        std::vector<JudgeType> expected;
        for (const ButtonNoteInfo& chip : chart.chips) {
            const auto& [offset, type] = random.Pick(presses);
            rig.Tap(chip.lane, chip.time + offset);
            expected.push_back(type);
        }
        rig.RunUntil(30.0f);
        std::ranges::sort(rig.results, {}, &JudgeResult::noteId);
        EXPECT_EQ(rig.GetTypes(), expected) << testing::PrintToString(board);
    }
}

}  // namespace
}  // namespace Game
