/*
 * Plays whole scenes on a dispatcher and checks the order in which they load, run, draw and hand
 * back to their caller. Call lets one sequence start a child scene, RunFrames moves time on, and
 * the scenes note their steps under their process ids. PhaseScene ends by itself after a fade,
 * LoadingScene spends its first frames on a load thread, and HeldScene delays its start after
 * that. Expected counts rest on frames of 10 ms.
 */
#include "framework/base_scene.h"
#include "framework/frame_time.h"
#include "framework/pjo_base_scene.h"
#include "tests/source/framework/stage.h"
#include "tests/support/layer_stage.h"

using test::Id;
using test::ProcessStage;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Fades out for half a second in its main phase.
class PhaseScene : public CBaseScene {
    bool OnAttach(const framework::SceneValue&) override { return CBaseScene::OnAttach(); }
    void OnDetach() override {
        ProcessStage::Note(*this, "detach");
        // The note is made before the base class cleans up, so it stands ahead of the events that
        // the cleanup causes.
        CBaseScene::OnDetach(false);
    }
    void OnPhaseIn() override {
        ProcessStage::Note(*this, "in");
        GetFade().Start(platform::FadeMode::BlackOut, 0.5);
        // The fade is started before the main phase, because that phase ends as soon as it finds
        // the fade finished.
        StartMainPhase();
    }
    void OnPhaseMain() override {
        ProcessStage::Note(*this, "main");
        if (GetFade().IsFinished())
            StartOutPhase();
    }
    // The 3 arrives at the caller, which notes it as got 3.
    void OnPhaseOut() override { Return(3); }
};

class LoadingScene : public CPJOBaseScene {
public:
    static constexpr int kLoadFrames = 20;
    void Leave() { RequestSceneState(SceneState::Leaving); }

private:
    void LoadMain() override {
        // 5 ms short of 20 frames, so the load ends inside a frame and not on the border between
        // two, where the result could go either way.
        zel_thread_sleep(10 * kLoadFrames - 5);
        ProcessStage::Note(*this, "load ends");
    }
    void OnLoaded() override { ProcessStage::Note(*this, "loaded"); }
    void OnSceneUpdate() override { ProcessStage::Note(*this, "update"); }
    void OnDraw() override { ProcessStage::Note(*this, "draw"); }
    void OnSceneDetach(bool) override { ProcessStage::Note(*this, "detach"); }
};

/// Held after its load's end for as many frames as it is told, or for good.
class HeldScene : public LoadingScene {
public:
    // Static, because a test sets it before the scene exists.
    static inline int heldFrames = 0;

private:
    // Each call uses up one frame, so the count is right only if the base class asks once per
    // frame.
    bool IsHeldBeforeLoaded() const override { return heldFrames-- > 0; }
};

class Scenes : public test::LayerStage, public ProcessStage {
protected:
    void SetUp() override {
        LayerStage::SetUp();
        Register<test::ProbeSequence>({2, 4, 5});
        Register<PhaseScene>({10, 11});
        Register<LoadingScene>({20});
        Register<HeldScene>({21});
        ASSERT_TRUE(Start() && m_dispatcher->CreateProcess(framework::SceneId::MainFlow));
        RunFrames();
    }
    void TearDown() override {
        // The processes must go first, since their scenes still release what belongs to the layer
        // stage.
        m_dispatcher.reset();
        LayerStage::TearDown();
    }

    /// The child has had its first frame afterwards.
    void Call(int caller, int child, bool keepUpdating = false) {
        // A failed assertion leaves only this helper; the calling test goes on and fails at its
        // next expectation.
        ASSERT_TRUE(Sequence(caller).ChangeChild(Id(child), {}, false, keepUpdating));
        RunFrames(2);
    }
};

}  // namespace

TEST_F(Scenes, GoesThroughItsPhasesAndFadesForHalfASecond) {
    Call(2, 10);
    EXPECT_THAT(RunFrames(3), ElementsAre("10 in", "10 main"));
    // The fade began 30 ms ago; the frame at 500 ms is the last of the main phase.
    EXPECT_EQ(RunFrames(48), Events(48, "10 main"));
    // The scene is detached before its caller gets the result.
    EXPECT_THAT(RunFrames(3), ElementsAre("10 detach", "2 got 3"));
}

TEST_F(Scenes, TestUnwindsThreeLevelsWithoutUpdatingThem) {
    Call(2, 4);
    Call(4, 5);
    Call(5, 10);
    m_testSwitch = true;
    // With the switch disabled the pressed test button changes nothing, and scene 10 enters its
    // first phase as usual. Once it is enabled, the scenes are detached from the innermost
    // outwards, and the two in between note no result.
    framework::GetTestModeState().switchEnabled = false;
    EXPECT_THAT(RunFrames(2), ElementsAre("10 in"));
    framework::GetTestModeState().switchEnabled = true;
    EXPECT_THAT(RunFrames(4), ElementsAre("10 main", "10 detach", "5 detach", "4 detach", "2 got 0"));
    EXPECT_TRUE(framework::GetTestModeState().requested);
}

TEST_F(Scenes, ALoadingSceneIsUndrawnAndIgnoresTest) {
    // Its caller keeps updating, and must not run away from under it.
    Call(2, 10);
    Call(10, 20, true);
    m_testSwitch = true;
    Events events = RunFrames(LoadingScene::kLoadFrames);
    // The caller's own updates are removed, which leaves the end of the load as the sole event: no
    // update or draw of the loading scene.
    std::erase(events, "10 main");
    EXPECT_THAT(events, ElementsAre("20 load ends"));
    EXPECT_FALSE(framework::GetTestModeState().requested);
    // The button is still pressed, so the request takes effect once the scene is loaded. The scene
    // gets one update and one draw before it is detached, and then its caller goes too.
    EXPECT_THAT(RunFrames(3), ElementsAre("10 main", "20 loaded", "20 update", "20 draw", "20 detach", "release",
                                          "10 detach", "2 got 0"));
}

TEST_F(Scenes, ASceneHeldAfterItsLoadEndsIsLoadedAndDrawnOnceItIsNoLongerHeldOrHalfASecondHasPassed) {
    // 3 ends by the scene's own answer, while 1000 runs into the limit of the base class.
    for (const int held : {3, 1000}) {
        HeldScene::heldFrames = held;
        Call(2, 21);
        RunFrames(LoadingScene::kLoadFrames);
        const int frames = std::min<int>(held, CPJOBaseScene::kMostFramesHeldBeforeLoaded);
        EXPECT_THAT(RunFrames(frames), IsEmpty()) << held;
        EXPECT_THAT(RunFrames(), ElementsAre("21 loaded", "21 update", "21 draw")) << held;
        // The scene has to be gone before the next round, which starts the same process again.
        framework::FindProcess<HeldScene>(Id(21))->Leave();
        RunFrames(4);
    }
}

TEST_F(Scenes, ASceneKilledWhileLoadingJoinsBeforeItReleases) {
    Call(2, 20);
    Send(20, ProcessMailKind::Kill);
    // One frame is enough for all three events: the kill waits for the load thread, so nothing is
    // released while the load still uses it.
    EXPECT_THAT(RunFrames(), ElementsAre("20 load ends", "20 detach", "release"));
}

TEST_F(Scenes, ARefusedLoadThreadIsTriedAgainAndTheSceneLeavesByItsState) {
    zel::RefuseNewThreads(true);
    Call(2, 20);
    // A refused thread is no failure; the scene stays quietly undrawn until a later try succeeds.
    EXPECT_THAT(RunFrames(50), IsEmpty());
    zel::RefuseNewThreads(false);
    EXPECT_THAT(RunFrames(30), testing::Contains("20 loaded"));
    framework::FindProcess<LoadingScene>(Id(20))->Leave();
    EXPECT_THAT(RunFrames(4),
                ElementsAre("20 update", "20 draw", "20 draw", "20 draw", "20 detach", "release", "2 got 0"));
}

TEST_F(Scenes, LongFramesCountFromTheEleventh) {
    FrameTimeStats& stats = framework::GetFrameTimeStats();
    stats.longFrameThresholdMs = 300;
    stats.Restart();
    Call(2, 20);
    // Call has already run the scene's first frame, so counting goes on at 2. The first ten frames
    // are left out of the statistics, which leaves frames 11 and 12.
    for (int frame = 2; frame <= 12; ++frame) {
        // Together with the frame's own 10 ms this makes 300 ms, exactly the threshold, which
        // already counts as long.
        zel_thread_sleep(290);
        RunFrames();
    }
    EXPECT_EQ(std::tuple(stats.frameCount, stats.longFrameCount, stats.longFrameTotalMs, stats.longestFrameMs),
              std::tuple(2u, 2u, 600, 300));
}
