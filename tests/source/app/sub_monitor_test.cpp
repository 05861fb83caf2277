// The touch screen in the running game on the newer cabinet, with its real layouts. SUB_MONITOR_SHOTS names a
// folder for pictures of the sub screen.
#include <gmock/gmock.h>

#include <cstdlib>
#include <fstream>

#include "framework/process_dispatcher.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/stage/countdown.h"
#include "host/display/window.h"
#include "host/gfx/capture.h"
#include "host/gfx/image.h"
#include "host/zel/missing.h"
#include "io/input.h"
#include "scene/sub_monitor/background.h"
#include "scene/sub_monitor/common_frame.h"
#include "scene/sub_monitor/home_page.h"
#include "scene/sub_monitor/lighting/lighting_page.h"
#include "scene/sub_monitor/search/music_search_page.h"
#include "scene/sub_monitor/setting/setting_page.h"
#include "scene/sub_monitor/sub_monitor_process.h"
#include "scene/sub_monitor/touch_visualizer.h"
#include "tests/support/game_run.h"
#include "ui/overlays/system_overlay.h"

using namespace std::chrono_literals;

namespace {

using Page = SubMonitorPage;

class SubMonitor : public testing::Test {
protected:
    /// Runs the body on the touch screen of a booted game; nothing may be missing afterwards.
    void Run(const std::function<void()>& body) {
        m_game.options.cabinet = display::Cabinet::Wlk;
        m_game.Run([&](CApp& app) {
            m_app = &app;
            ASSERT_GE(test::RunUntil(app, [] { return FindGameData<CMusicInfoGameData>() && FindMusic(87); }), 0);
            CProcessDispatcher::Current()->GetMail().Send(SceneId::MainFlow, ProcessMailKind::UpdateOff);
            Frames(30);
            m_process = FindProcess<CSubMonitorProcess>(SceneId::SubMonitor);
            ASSERT_NE(m_process, nullptr);
            m_process->ResetPages();
            zel::ClearMissingReports();
            body();
        });
        EXPECT_THAT(zel::MissingReports(), testing::IsEmpty());
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            m_app->RunFrame();
    }

    int Until(const std::function<bool()>& done) {
        for (int frames = 0; frames < 2000; ++frames) {
            if (done())
                return frames;
            Frames(1);
        }
        ADD_FAILURE() << "it never came about";
        return -1;
    }

    static void Touch(int x, int y, display::TouchPhase phase, int id = 1) {
        display::PostMessage(display::Screen::Sub, {.type = display::MessageType::Touch, .x = x, .y = y,
                                                    .touchId = id, .phase = phase});
    }

    /// Down in one frame, up in the next.
    void Tap(int x, int y) {
        Touch(x, y, display::TouchPhase::Down);
        Frames(1);
        Touch(x, y, display::TouchPhase::Up);
        Frames(2);
    }

    void Shot(const std::string& name) {
        const char* folder = std::getenv("SUB_MONITOR_SHOTS");
        gfx::SetScreenDrawing(folder != nullptr);
        Frames(1);
        if (folder) {
            std::ofstream file(folder + ("/" + name) + ".png", std::ios::binary);
            std::ranges::copy(gfx::EncodePng(gfx::CaptureScreen(display::Screen::Sub)),
                              std::ostreambuf_iterator(file));
        }
        gfx::SetScreenDrawing(false);
    }

    CSubMonitorProcess::CCommonFrame& Frame() const { return *m_process->GetCommonFrame(); }
    CSubMonitorTenKey& TenKey() const { return Frame().GetTenKey(); }

    test::GameRun m_game;
    CApp* m_app = nullptr;
    CSubMonitorProcess* m_process = nullptr;
};

}  // namespace

TEST_F(SubMonitor, TheBackgroundStaysAcrossItsStatesAndAResetHidesAllAtOnce) {
    Run([&] {
        m_process->RequestPage(Page::DemoLoop);
        Until([&] { return m_process->GetDemoLoop()->IsShown(); });
        Shot("demo_loop");

        m_process->RequestPage(Page::Background);
        Until([&] { return m_process->GetBackground()->IsShown(); });
        bool hidden = false;
        for (const Page page : {Page::Frame, Page::CharacterSelect, Page::Background}) {
            m_process->RequestPage(page);
            for (int i = 0; i < 120; ++i) {
                Frames(1);
                hidden = hidden || !m_process->GetBackground()->GetLayer()->IsShown();
            }
        }
        EXPECT_FALSE(hidden);
        EXPECT_EQ(m_process->GetPreviousPage(), Page::CharacterSelect);

        m_process->RequestPage(Page::Frame);
        Until([&] { return Frame().IsShown(); });
        m_process->RequestPage(Page::Reset);
        EXPECT_TRUE(m_process->GetBackground()->IsHidden());
        EXPECT_TRUE(Frame().IsHidden());
        EXPECT_TRUE(TenKey().IsHidden());
        EXPECT_FALSE(TenKey().GetLayer()->IsShown());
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
            Until([&] { return TenKey().GetLayout() != before || TenKey().HasTransition(); });
            Until([&] { return TenKey().IsShown(); });
            EXPECT_NE(TenKey().GetLayout(), before);
            EXPECT_GE(TenKey().GetLayout(), CSubMonitorTenKey::kFirstShuffledLayout);
            EXPECT_EQ(m_process->GetPage(), Page::TenKey);
        }

        // The digit 5 lies where the layout puts it; touching there reaches the game's ten-key queries.
        const auto& row = kTenKeyLayoutTable[TenKey().GetLayout()];
        const int position = static_cast<int>(std::ranges::find(row, 5) - row.begin());
        const QZ2D::CMovieClip* key = TenKey().GetLayer()->GetMovieClip(
            "tenkey_num/key_0" + std::to_string(position) + "_usr");
        ASSERT_NE(key, nullptr);
        const QZ2D::Bounds box = key->GetScreenBounds();
        const auto frameBefore = key->GetCurrentFrame();
        Touch(static_cast<int>(box.left + 20), static_cast<int>(box.top + 20), display::TouchPhase::Down);
        bool triggered = false;
        for (int i = 0; i < 3 && !triggered; ++i) {
            Frames(1);
            triggered = IOUtility::IsTenKeyTriggered(5);
        }
        EXPECT_TRUE(triggered);
        EXPECT_EQ(key->GetCurrentFrame(), frameBefore) << "a shuffled key must not show its press";
        Touch(static_cast<int>(box.left + 20), static_cast<int>(box.top + 20), display::TouchPhase::Up);
        Frames(2);

        m_process->RequestPage(Page::Frame);
        Until([&] { return TenKey().GetLayout() == 1 && TenKey().IsShown(); });
        EXPECT_THAT(kTenKeyLayoutTable[TenKey().GetLayout()], testing::ElementsAre(7, 8, 9, 4, 5, 6, 1, 2, 3, 0));
        Shot("ten_key");
    });
}

TEST_F(SubMonitor, AHiddenTenKeyTakesNoTouch) {
    Run([&] {
        m_process->RequestPage(Page::TenKey);
        Until([&] { return TenKey().IsShown(); });
        const QZ2D::Bounds panel = TenKey().GetLayer()->GetMovieClip("tenkey_panel_usr")->GetScreenBounds();
        m_process->RequestPage(Page::Reset);
        Touch(static_cast<int>(panel.left + 200), static_cast<int>(panel.top + 200), display::TouchPhase::Down);
        Frames(2);
        EXPECT_FALSE(TenKey().IsTouched());
        EXPECT_FALSE(m_process->GetTriggeredFrameKey().has_value());
        EXPECT_EQ(IOUtility::GetTriggeredTenKey(false), IOUtility::kNoTenKey);
        Touch(static_cast<int>(panel.left + 200), static_cast<int>(panel.top + 200), display::TouchPhase::Up);
        Frames(2);
    });
}

TEST_F(SubMonitor, TheHomeGroupShowsItsTabsWithTheCurrentOneDimmed) {
    Run([&] {
        m_process->RequestPage(Page::Home);
        const int frames = Until([&] { return Frame().IsShown(); });
        // The idle state leaves in the next frame, and the frame fades in over a sixth of a second: 20 frames at
        // the newer cabinet's 120 Hz.
        EXPECT_EQ(GetPageFadeFrames(), 20);
        EXPECT_EQ(frames, 22);
        EXPECT_EQ(Frame().GetState(), CSubMonitorProcess::CCommonFrame::Tabs);
        Until([&] { return m_process->GetHomePage()->IsShown(); });
        Frames(20);
        EXPECT_TRUE(Frame().IsTabCurrent(CSubMonitorProcess::CCommonFrame::Home));
        EXPECT_FLOAT_EQ(Frame().GetTabBrightness(CSubMonitorProcess::CCommonFrame::Home), 0.5f);
        EXPECT_FLOAT_EQ(Frame().GetTabBrightness(CSubMonitorProcess::CCommonFrame::Search), 1.0f);
        Shot("home");

        m_process->RequestPage(Page::HomeAtSettings);
        Until([&] { return m_process->GetSettingPageImpl()->IsShown(); });
        Frames(1);
        EXPECT_EQ(m_process->GetPage(), Page::Home);
        EXPECT_TRUE(m_process->GetHomePage()->IsHidden());
        Frames(40);
        EXPECT_TRUE(Frame().IsTabCurrent(CSubMonitorProcess::CCommonFrame::Option));
        EXPECT_FLOAT_EQ(Frame().GetTabBrightness(CSubMonitorProcess::CCommonFrame::Option), 0.5f);
        EXPECT_FLOAT_EQ(Frame().GetTabBrightness(CSubMonitorProcess::CCommonFrame::Home), 1.0f);
        Shot("settings");
    });
}

TEST_F(SubMonitor, TheTimersMirrorTheCountdowns) {
    Run([&] {
        GetSharedCountdown().Arm(125s);
        Frames(2);
        EXPECT_EQ(Frame().GetPremiumTimer().GetDigits(), "0205");
        GetSharedCountdown() = {};

        CmnSysOverlay& overlay = CmnSysOverlay::Get(0, CmnSysOverlay::TimerMode::Seconds, 6);
        overlay.SetupTimer(150);
        overlay.ShowTimer();
        Frames(2);
        EXPECT_EQ(Frame().GetTimer().GetDigits(), "99");
        Frames(60);
        EXPECT_EQ(Frame().GetTimer().GetFade(), 60);
        CmnSysOverlay::Destroy();
    });
}
