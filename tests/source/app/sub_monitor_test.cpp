// The frame of the touch screen: its background, ten-key, timers and touch marks, and the pages on either cabinet.

#include "app/flows/flow_preparation.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/stage/countdown.h"
#include "io/input.h"
#include "platform/frame_pacer.h"
#include "scene/sub_monitor/adventure_character_page.h"
#include "scene/sub_monitor/background.h"
#include "scene/sub_monitor/home_page.h"
#include "scene/sub_monitor/sub_monitor_packages.h"
#include "scene/sub_monitor/touch_visualizer.h"
#include "tests/source/app/sub_monitor_fixture.h"
#include "ui/overlays/system_overlay.h"

using namespace scene;
using namespace std::chrono_literals;
using test::SubMonitor;

// The background is shared by several pages, so it has to stay up while they change. Reset, in
// contrast, has to clear everything inside the request itself, and it must not delay the
// background of the next credit.
TEST_F(SubMonitor, TheBackgroundStaysAcrossItsStatesAndAResetHidesAllAtOnce) {
    Run([&] {
        m_process->RequestPage(Page::DemoLoop);
        Until([&] { return m_process->GetDemoLoop()->IsShown(); });
        Shot("demo_loop");

        m_process->RequestPage(Page::Background);
        Until([&] { return m_process->GetBackground()->IsShown(); });
        // Sampled after every single frame, 120 for each page, so that a blink of one frame
        // between two pages is caught. Looking only at the end of each page would miss it.
        bool hidden = false;
        for (const Page page : {Page::Frame, Page::CharacterSelect, Page::Background}) {
            m_process->RequestPage(page);
            for (int i = 0; i < 120; ++i) {
                Frames(1);
                hidden = hidden || !m_process->GetBackground()->GetLayer()->IsShown();
            }
        }
        EXPECT_FALSE(hidden);
        // The loop ends on Background, which makes CharacterSelect the page before it. That page's
        // layer has to be gone by now, although the background it shared is still up.
        EXPECT_EQ(m_process->GetPreviousPage(), Page::CharacterSelect);
        EXPECT_FALSE(m_process->GetCharacterPageImpl()->GetLayer()->IsShown());
        // A credit's golden form is not the next credit's.
        m_process->GetCharacterPageImpl()->SetCharacter(kGoldenCharacter);
        app::PrepareForScene(framework::SceneId::CardEntry);
        EXPECT_EQ(m_process->GetCharacterPageImpl()->GetCharacter(), kFirstCharacter);

        m_process->RequestPage(Page::Frame);
        Until([&] { return Frame().IsShown(); });
        m_process->RequestPage(Page::Reset);
        // No frame runs between the request and these checks: a reset takes effect within
        // RequestPage and plays no transition.
        EXPECT_TRUE(m_process->GetBackground()->IsHidden());
        EXPECT_TRUE(Frame().IsHidden());
        EXPECT_TRUE(TenKey().IsHidden());
        EXPECT_FALSE(TenKey().GetLayer()->IsShown());

        // The next credit's background shows again, long before the ten seconds that would pass for it.
        m_process->RequestPage(Page::Background);
        // Until's result is bounded on both sides: a negative one fails, and so does a wait of 300
        // frames or more.
        const int frames = Until([&] { return m_process->GetBackground()->GetLayer()->IsShown(); });
        EXPECT_GE(frames, 0);
        EXPECT_LT(frames, 300);
    });
}

TEST_F(SubMonitor, APinPadIsShuffledAnewAndGivesNoPressFeedback) {
    Run([&] {
        m_process->RequestPage(Page::TenKey);
        Until([&] { return TenKey().IsShown(); });
        const int first = TenKey().GetLayout();
        EXPECT_GE(first, CSubMonitorTenKey::kFirstShuffledLayout);
        Shot("pin_pad");

        for (int round = 0; round < 6; ++round) {
            const int before = TenKey().GetLayout();
            m_process->RequestPage(Page::TenKeyAgain);
            // Straight after the request the pad of the round before may still count as shown.
            // Waiting for IsShown alone could return at once and compare the old layout with
            // itself, so the change or the transition is awaited first.
            Until([&] { return TenKey().GetLayout() != before || TenKey().HasTransition(); });
            Until([&] { return TenKey().IsShown(); });
            EXPECT_NE(TenKey().GetLayout(), before);
            EXPECT_GE(TenKey().GetLayout(), CSubMonitorTenKey::kFirstShuffledLayout);
            // TenKeyAgain is a request to shuffle and does not become the current page; the
            // process stays on TenKey.
            EXPECT_EQ(m_process->GetPage(), Page::TenKey);
        }

        // The digit 5 lies where the layout puts it; touching there reaches the game's ten-key queries.
        const auto& row = kTenKeyLayoutTable[TenKey().GetLayout()];
        // The clips are numbered by place, not by digit. In the ordered layout 7, 8, 9, 4, 5, 6,
        // 1, 2, 3, 0, for example, the digit 5 has index 4 and its clip would be key_04_usr.
        const int position = static_cast<int>(std::ranges::find(row, 5) - row.begin());
        const QZ2D::CMovieClip* key =
            TenKey().GetLayer()->GetMovieClip("tenkey_num/key_0" + std::to_string(position) + "_usr");
        ASSERT_NE(key, nullptr);
        const QZ2D::Bounds box = key->GetScreenBounds();
        const auto frameBefore = key->GetCurrentFrame();
        Touch(static_cast<int>(box.left + 20), static_cast<int>(box.top + 20), display::TouchPhase::Down);
        bool triggered = false;
        // The loop stops at the first hit, since another round would overwrite the flag with the
        // answer of a later frame.
        for (int i = 0; i < 3 && !triggered; ++i) {
            Frames(1);
            triggered = IOUtility::IsTenKeyTriggered(5);
        }
        EXPECT_TRUE(triggered);
        EXPECT_EQ(key->GetCurrentFrame(), frameBefore) << "a shuffled key must not show its press";
        // The finger is lifted and two frames run before the page changes, so that this touch does
        // not reach into the next step.
        Touch(static_cast<int>(box.left + 20), static_cast<int>(box.top + 20), display::TouchPhase::Up);
        Frames(2);

        m_process->RequestPage(Page::Frame);
        // Both conditions are needed: when Frame is requested, the shuffled pad is still shown,
        // and layout 1 is the ordered one that the next line spells out.
        Until([&] { return TenKey().GetLayout() == 1 && TenKey().IsShown(); });
        EXPECT_THAT(kTenKeyLayoutTable[TenKey().GetLayout()], testing::ElementsAre(7, 8, 9, 4, 5, 6, 1, 2, 3, 0));
        Shot("ten_key");
    });
}

TEST_F(SubMonitor, AHiddenTenKeyTakesNoTouch) {
    Run([&] {
        m_process->RequestPage(Page::TenKey);
        Until([&] { return TenKey().IsShown(); });
        // The panel's place is taken while it is shown; the touch after the reset then lands where
        // the keys were.
        const QZ2D::Bounds panel = TenKey().GetLayer()->GetMovieClip("tenkey_panel_usr")->GetScreenBounds();
        m_process->RequestPage(Page::Reset);
        Touch(static_cast<int>(panel.left + 200), static_cast<int>(panel.top + 200), display::TouchPhase::Down);
        Frames(2);
        // The touch is looked for in the part itself, in the process and in the game's input
        // queries, as any of them could still pass it on.
        EXPECT_FALSE(TenKey().IsTouched());
        EXPECT_FALSE(m_process->GetTriggeredFrameKey().has_value());
        EXPECT_EQ(IOUtility::GetTriggeredTenKey(false), IOUtility::kNoTenKey);
        Touch(static_cast<int>(panel.left + 200), static_cast<int>(panel.top + 200), display::TouchPhase::Up);
        Frames(2);
    });
}

TEST_F(SubMonitor, TheTimersMirrorTheCountdowns) {
    Run([&] {
        // 125 seconds are 2 minutes and 5 seconds, hence the digits "0205".
        GetSharedCountdown().Arm(125s);
        Frames(2);
        EXPECT_EQ(Frame().GetPremiumTimer().GetDigits(), "0205");
        // The countdown is shared, so it is set back to an empty one before the second timer is
        // tried.
        GetSharedCountdown() = {};

        CmnSysOverlay& overlay = CmnSysOverlay::Get(0, CmnSysOverlay::TimerMode::Seconds, 6);
        // 150 seconds do not fit into this timer's two digits, which stop at 99.
        overlay.SetupTimer(150);
        overlay.ShowTimer();
        Frames(2);
        EXPECT_EQ(Frame().GetTimer().GetDigits(), "99");
        Frames(60);
        EXPECT_EQ(Frame().GetTimer().GetFade(), 60);
        CmnSysOverlay::Destroy();
    });
}

TEST_F(SubMonitor, StillBackgroundsTakeTurnsAndTheMovieIsTheNewerCabinets) {
    Run([&] {
        CSubMonitorProcess::CSubMonitorBG& background = *m_process->GetBackground();
        gamedata::SetPlayerParam(gamedata::Param::SubMonitorBackground, 220);
        m_process->RequestPage(Page::Background);
        Until([&] { return background.IsShown(); });
        ASSERT_EQ(background.GetTextures().size(), 3u);
        EXPECT_FALSE(background.HasVideo());
        // The last texture in the list is the one compared from here on: it is replaced when the
        // next picture takes its turn.
        const qz2d::VemTexturePtr first = background.GetTextures().back();
        Shot("background_first");
        // No "end" label in the picture's clip: the next picture comes after ten seconds.
        const int rate = GetDisplayRefreshRate().FramesPerSecond();
        // The ten seconds are bracketed from both sides: nothing may change after 9 and the next
        // picture must be there after 11. Counting by the refresh rate keeps this true on any
        // display; at 60 frames a second it is 540 frames and then 120 more.
        Frames(9 * rate);
        EXPECT_EQ(background.GetTextures().back(), first);
        Frames(2 * rate);
        EXPECT_NE(background.GetTextures().back(), first);
        Frames(2 * rate);
        Shot("background_second");

        gamedata::SetPlayerParam(gamedata::Param::SubMonitorBackground, 200);
        // Setting the parameter is enough, without a new page request. The id is awaited together
        // with IsShown because the background before it is still shown at first.
        Until([&] { return background.GetCurrentId() == 200 && background.IsShown(); });
        EXPECT_TRUE(background.HasVideo());
        Frames(30);
        Shot("background_movie");

        // A background that goes with a music has a picture of its own.
        constexpr int kPaperLanternsBackground = 7;
        gamedata::SetPlayerParam(gamedata::Param::SubMonitorBackground, kPaperLanternsBackground);
        Until([&] { return background.GetCurrentId() == kPaperLanternsBackground && background.IsShown(); });
        EXPECT_FALSE(background.HasVideo());
        EXPECT_EQ(background.GetTextures().size(), 1u);
        Frames(30);
        Shot("background_music");
    });
}

TEST_F(SubMonitor, TheOlderCabinetShowsNoMovieButRunsThePagesAllTheSame) {
    // The cabinet is chosen before Run, in which the page process is used.
    m_cabinet = display::Cabinet::Qxr;
    Run([&] {
        EXPECT_EQ(GetPageFadeFrames(), 10);
        gamedata::SetPlayerParam(gamedata::Param::SubMonitorBackground, 200);
        m_process->RequestPage(Page::Background);
        Until([&] { return m_process->GetBackground()->IsShown(); });
        // The same id, 200, gives a movie in the test above. Here it gives neither a movie nor
        // still pictures, yet the background still reaches its shown state.
        EXPECT_FALSE(m_process->GetBackground()->HasVideo());
        EXPECT_TRUE(m_process->GetBackground()->GetTextures().empty());
        m_process->GetSettingPage().SetLaneSpeed(450);
        EXPECT_EQ(m_process->GetSettingPage().GetLaneSpeed(), 450);
    });
}

namespace {

// A part whose symbol is not in its package, so that it has no layer, while its transitions are
// written as for a part that has one.
class AbsentLayer final : public CSubMonitorProcess::CLayerComponent {
public:
    AbsentLayer() : CLayerComponent(SubMonitorPackage::kPages, "no_such_symbol", kPagePriority) {}
    void PlayIn() override { PlayInLabels("in", "in_end"); }
    void PlayOut() override { FadeOut(GetPageFadeFrames()); }
};

}  // namespace

TEST_F(SubMonitor, APartWithoutItsLayerFinishesItsTransitionsAtOnce) {
    Run([&] {
        AbsentLayer absent;
        // Comes after the construction, so that whatever was reported about the absent symbol is
        // not left in the list.
        zel::ClearMissingReports();
        EXPECT_EQ(absent.GetLayer(), nullptr);
        absent.PlayIn();
        // One Update has to be enough. With no layer there is no label or fade to wait for, and a
        // part that waited for one would hold its page up forever.
        absent.Update();
        EXPECT_TRUE(absent.IsShown());
        absent.PlayOut();
        absent.Update();
        EXPECT_TRUE(absent.IsHidden());
    });
}

TEST_F(SubMonitor, TheTwentyFirstTouchTakesTheOldestMark) {
    Run([&] {
        m_process->RequestPage(Page::DemoLoop);
        Frames(3);
        // The fingers lie 80 apart, from x 80 to x 1680, and are all down before the next frame
        // runs. That is one more than the 20 marks there are.
        for (int id = 1; id <= 21; ++id)
            Touch(80 * id, 500, display::TouchPhase::Down, id);
        Frames(1);
        EXPECT_EQ(m_process->GetTouchVisualizer()->CountActiveMarkers(), 20);
        for (int id = 1; id <= 21; ++id)
            Touch(80 * id, 500, display::TouchPhase::Up, id);
        // A mark outlives its touch for a while; 60 frames after the last finger is lifted none
        // may be left.
        Frames(60);
        EXPECT_EQ(m_process->GetTouchVisualizer()->CountActiveMarkers(), 0);
        m_process->RequestPage(Page::TenKey);
        Until([&] { return TenKey().IsShown(); });
        Touch(500, 500, display::TouchPhase::Down);
        Frames(1);
        EXPECT_EQ(m_process->GetTouchVisualizer()->CountActiveMarkers(), 0) << "no marks over a PIN pad";
        Touch(500, 500, display::TouchPhase::Up);
        Frames(2);
    });
}
