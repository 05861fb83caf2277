// The touch screen in the running game on the newer cabinet, with its real layouts. SUB_MONITOR_SHOTS names a
// folder for pictures of the sub screen.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "app/flows/flow_preparation.h"
#include "framework/process_dispatcher.h"
#include "gamedata/credit_state.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "gamedata/rules/play_options.h"
#include "gamedata/stage/countdown.h"
#include "host/display/window.h"
#include "host/gfx/capture.h"
#include "host/gfx/image.h"
#include "host/zel/missing.h"
#include "io/input.h"
#include "io/led/tape.h"
#include "platform/frame_pacer.h"
#include "platform/text/sjis.h"
#include "scene/sub_monitor/adventure_character_page.h"
#include "scene/sub_monitor/background.h"
#include "scene/sub_monitor/common_frame.h"
#include "scene/sub_monitor/home_page.h"
#include "scene/sub_monitor/lighting/lighting_page.h"
#include "scene/sub_monitor/megamix_stage_page.h"
#include "scene/sub_monitor/search/music_search_page.h"
#include "scene/sub_monitor/setting/setting_page.h"
#include "scene/sub_monitor/sub_monitor_packages.h"
#include "scene/sub_monitor/sub_monitor_process.h"
#include "scene/sub_monitor/touch_visualizer.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "tests/support/game_run.h"
#include "ui/overlays/system_overlay.h"

using namespace scene;

using namespace std::chrono_literals;

namespace {

using Page = framework::SubMonitorPage;

/// The adventure's characters on the touch screen: the first, and its golden form.
constexpr std::uint32_t kFirstCharacter = 1;
constexpr std::uint32_t kGoldenCharacter = 2;

class SubMonitor : public testing::Test {
protected:
    /// Runs the body on the touch screen of a booted game; nothing may be missing afterwards.
    void Run(const std::function<void()>& body) {
        m_game.options.cabinet = m_cabinet;
        m_game.Run([&](CApp& app) {
            m_app = &app;
            ASSERT_GE(test::RunUntil(app, [] { return gamedata::FindGameData<CMusicInfoGameData>() && FindMusic(87); }),
                      0);
            CProcessDispatcher::Current()->GetMail().Send(framework::SceneId::MainFlow, ProcessMailKind::UpdateOff);
            Frames(30);
            m_process = framework::FindProcess<CSubMonitorProcess>(framework::SceneId::SubMonitor);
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
        display::PostMessage(display::Screen::Sub,
                             {.type = display::MessageType::Touch, .x = x, .y = y, .touchId = id, .phase = phase});
    }

    /// Down in one frame, up in the next.
    void Tap(int x, int y) {
        Touch(x, y, display::TouchPhase::Down);
        Frames(1);
        Touch(x, y, display::TouchPhase::Up);
        Frames(2);
    }

    static QZ2D::Point Centre(const CSubMonitorProcess::CLayerComponent& component, const std::string& path) {
        const QZ2D::CMovieClip* clip = component.GetLayer()->GetMovieClip(path);
        EXPECT_NE(clip, nullptr) << path;
        const QZ2D::Bounds box = clip ? clip->GetScreenBounds() : QZ2D::Bounds{};
        return {static_cast<int>((box.left + box.right) / 2), static_cast<int>((box.top + box.bottom) / 2)};
    }

    void TapClip(const CSubMonitorProcess::CLayerComponent& component, const std::string& path) {
        const QZ2D::Point at = Centre(component, path);
        Tap(at.x, at.y);
    }

    CSubMonitorProcess::CSubMonitorMusicSearchPageImpl& Search() const { return *m_process->GetMusicSearchPageImpl(); }

    /// Taps the keys of the page that shows, by their clips' names.
    void Type(std::initializer_list<std::string_view> keys) {
        const CSubMonitorKeyboard& keyboard = Search().GetKeyboard();
        const std::string page = keyboard.GetPage() == kEnglishPage ? "keyboard_en_usr" : "keyboard_ja_usr";
        for (const std::string_view key : keys) {
            const QZ2D::CMovieClip* clip = keyboard.GetMainLayer()->GetMovieClip("keyboard_group_usr/" + page +
                                                                                 "/key_" + std::string(key) + "_usr");
            ASSERT_NE(clip, nullptr) << key;
            const QZ2D::Bounds box = clip->GetScreenBounds();
            Tap(static_cast<int>((box.left + box.right) / 2), static_cast<int>((box.top + box.bottom) / 2));
        }
        Frames(1);
    }

    /// The first query of one or two letters with that many hits among the songs, or an empty one.
    static std::string FindQuery(std::size_t hits, bool includeLocked) {
        std::vector<std::string> queries;
        for (char first = 'A'; first <= 'Z'; ++first)
            queries.emplace_back(1, first);
        for (char first = 'A'; first <= 'Z'; ++first) {
            for (char second = 'A'; second <= 'Z'; ++second)
                queries.push_back({first, second});
        }
        const auto found = std::ranges::find_if(queries, [&](const std::string& query) {
            return SearchMusic(query, {.includeLocked = includeLocked}).size() == hits;
        });
        return found != queries.end() ? *found : std::string();
    }

    void TypeQuery(const std::string& query) {
        for (const char letter : query)
            Type({std::string(1, static_cast<char>(letter - 'A' + 'a'))});
    }

    void ShowSearch() {
        m_process->RequestPage(Page::HomeAtSearch);
        Until([&] { return Search().IsShown() && Search().GetKeyboard().IsInputChanged() == false; });
        Until([&] {
            return !Search().GetKeyboard().IsIdle() && Search().GetKeyboard().GetMainLayer()->IsPastLabel("in_end");
        });
        Frames(2);
    }

    void ShowSettings(Page page) {
        m_process->RequestPage(page);
        Until([&] { return Settings().IsShown(); });
    }

    void Shot(const std::string& name) {
        const char* folder = std::getenv("SUB_MONITOR_SHOTS");
        gfx::SetScreenDrawing(folder != nullptr);
        Frames(1);
        if (folder) {
            std::ofstream file(folder + ("/" + name) + ".png", std::ios::binary);
            std::ranges::copy(gfx::EncodePng(gfx::CaptureScreen(display::Screen::Sub)), std::ostreambuf_iterator(file));
        }
        gfx::SetScreenDrawing(false);
    }

    CSubMonitorProcess::CCommonFrame& Frame() const { return *m_process->GetCommonFrame(); }
    CSubMonitorTenKey& TenKey() const { return Frame().GetTenKey(); }
    CSubMonitorProcess::CSubMonitorSettingPageImpl& Settings() const { return *m_process->GetSettingPageImpl(); }

    display::Cabinet m_cabinet = display::Cabinet::Wlk;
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
        EXPECT_FALSE(m_process->GetCharacterPageImpl()->GetLayer()->IsShown());
        // A credit's golden form is not the next credit's.
        m_process->GetCharacterPageImpl()->SetCharacter(kGoldenCharacter);
        app::PrepareForScene(framework::SceneId::CardEntry);
        EXPECT_EQ(m_process->GetCharacterPageImpl()->GetCharacter(), kFirstCharacter);

        m_process->RequestPage(Page::Frame);
        Until([&] { return Frame().IsShown(); });
        m_process->RequestPage(Page::Reset);
        EXPECT_TRUE(m_process->GetBackground()->IsHidden());
        EXPECT_TRUE(Frame().IsHidden());
        EXPECT_TRUE(TenKey().IsHidden());
        EXPECT_FALSE(TenKey().GetLayer()->IsShown());

        // The next credit's background shows again, long before the ten seconds that would pass for it.
        m_process->RequestPage(Page::Background);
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
            Until([&] { return TenKey().GetLayout() != before || TenKey().HasTransition(); });
            Until([&] { return TenKey().IsShown(); });
            EXPECT_NE(TenKey().GetLayout(), before);
            EXPECT_GE(TenKey().GetLayout(), CSubMonitorTenKey::kFirstShuffledLayout);
            EXPECT_EQ(m_process->GetPage(), Page::TenKey);
        }

        // The digit 5 lies where the layout puts it; touching there reaches the game's ten-key queries.
        const auto& row = kTenKeyLayoutTable[TenKey().GetLayout()];
        const int position = static_cast<int>(std::ranges::find(row, 5) - row.begin());
        const QZ2D::CMovieClip* key =
            TenKey().GetLayer()->GetMovieClip("tenkey_num/key_0" + std::to_string(position) + "_usr");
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

TEST_F(SubMonitor, AHomeGroupAskedForOneOfItsPagesShowsItFromTheGroupsFirstFrame) {
    Run([&] {
        m_process->RequestPage(Page::Home);
        const int home = Until([&] { return !m_process->GetHomePage()->IsHidden(); });
        const std::pair<Page, CSubMonitorProcess::CLayerComponent*> asked[] = {{Page::HomeAtSettings, &Settings()},
                                                                               {Page::HomeAtSearch, &Search()}};
        for (const auto& [page, component] : asked) {
            m_process->ResetPages();
            Until([&] { return m_process->GetHomePage()->IsHidden() && Frame().IsHidden(); });
            m_process->RequestPage(page);
            EXPECT_EQ(Until([&] { return !component->IsHidden(); }), home) << static_cast<int>(page);
            EXPECT_TRUE(m_process->GetHomePage()->IsHidden()) << "the home page itself is passed over";
        }
    });
}

TEST_F(SubMonitor, TheGoldenFormIsChosenByATapAndReportedForOneFrame) {
    Run([&] {
        CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl& page = *m_process->GetCharacterPageImpl();
        m_process->RequestPage(Page::CharacterSelect);
        page.SetCharacter(kFirstCharacter);
        Until([&] { return page.IsShown(); });
        Shot("adventure_character_first");

        const QZ2D::Point gold = Centre(page, "choice_usr/choice_gold_usr");
        Touch(gold.x, gold.y, display::TouchPhase::Down);
        Frames(1);
        Touch(gold.x, gold.y, display::TouchPhase::Up);
        Frames(1);
        EXPECT_TRUE(page.IsCharacterChanged());
        EXPECT_EQ(page.GetCharacter(), kGoldenCharacter);
        EXPECT_TRUE(CtrlSound::IsPlaying(Sound::Bank::System, 14));
        Frames(1);
        EXPECT_FALSE(page.IsCharacterChanged()) << "one frame only";
        Frames(30);
        Shot("adventure_character_golden");

        // A tap on the form already chosen changes nothing.
        Touch(gold.x, gold.y, display::TouchPhase::Down);
        Frames(1);
        Touch(gold.x, gold.y, display::TouchPhase::Up);
        Frames(1);
        EXPECT_FALSE(page.IsCharacterChanged());
        EXPECT_EQ(page.GetCharacter(), kGoldenCharacter);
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

TEST_F(SubMonitor, AContextOrAModeTakesOptionsAway) {
    using Setting = CSubMonitorProcess::CSubMonitorSettingPageImpl;
    Run([&] {
        ShowSettings(Page::PlayLimitedSettings);
        EXPECT_EQ(Settings().GetContext(), 2);
        EXPECT_EQ(Settings().GetPullDown(Setting::NoteOption).GetState(), Availability::Disabled);
        EXPECT_EQ(Settings().GetPullDown(Setting::GaugeStyle).GetState(), Availability::Disabled);
        EXPECT_EQ(Settings().GetPullDown(Setting::EarlyLatePosition).GetState(), Availability::Enabled);
        EXPECT_FALSE(Settings().IsLanePreviewAvailable());
        EXPECT_FALSE(Settings().GetSwitch(Setting::SCritical).GetToggle().IsEnabled());
        Shot("settings_in_play");

        m_process->RequestPage(Page::Reset);
        for (const gamedata::GameMode mode : {gamedata::GameMode::SkillAnalyzer, gamedata::GameMode::MegamixBattle}) {
            gamedata::GetCreditState().gameMode = mode;
            ShowSettings(Page::Settings);
            EXPECT_EQ(Settings().GetPullDown(Setting::GaugeStyle).GetState(), Availability::Hidden);
            EXPECT_EQ(Settings().GetPullDown(Setting::TargetScore).GetState(),
                      mode == gamedata::GameMode::MegamixBattle ? Availability::Hidden : Availability::Enabled);
            EXPECT_EQ(Settings().GetPullDown(Setting::Challenge).GetState(), Availability::Hidden);
            m_process->RequestPage(Page::Reset);
        }
        gamedata::GetCreditState().gameMode = gamedata::GameMode::Normal;
    });
}

// The option tab puts the battle's page aside as it is, off the screen, and the battle tab brings it back; leaving
// the stage plays it out from where it lies.
TEST_F(SubMonitor, TheMegamixPageWaitsAsideWhileTheOptionsShow) {
    using Gear = framework::ISubMonitorMegamixStagePage::Gear;
    Run([&] {
        auto& page =
            dynamic_cast<CSubMonitorProcess::CSubMonitorMegamixStageMainImpl&>(*m_process->GetMegamixStagePage());
        m_process->RequestPage(Page::MegamixStage);
        Until([&] { return page.IsShown() && Frame().IsShown(); });
        // An eighth of a second at the newer cabinet's 120 Hz.
        EXPECT_EQ(GetQuickPageFadeFrames(), 15);
        page.SetGearState(Gear::Armed);
        Frames(40);

        TapClip(Frame(), "tab_02_usr");
        const int parking = Until([&] { return page.IsHiddenDisplaced(); });
        EXPECT_GE(parking, 12);
        EXPECT_FALSE(page.IsHidden());
        EXPECT_EQ(page.GetLayer()->GetScreenPosition(), (QZ2D::Point{3840, 2160}));
        Until([&] { return Settings().IsShown(); });
        EXPECT_EQ(page.GetGearState(), Gear::Armed);
        Shot("megamix_options");

        TapClip(Frame(), "tab_01_usr");
        Until([&] { return page.IsShown(); });
        EXPECT_EQ(page.GetLayer()->GetScreenPosition(), (QZ2D::Point{0, 0}));
        EXPECT_EQ(page.GetGearState(), Gear::Armed);
        Until([&] { return Settings().IsHidden(); });

        TapClip(Frame(), "tab_02_usr");
        Until([&] { return page.IsHiddenDisplaced(); });
        m_process->RequestPage(Page::Background);
        Until([&] { return page.IsHidden(); });
        EXPECT_EQ(page.GetLayer()->GetScreenPosition(), (QZ2D::Point{0, 0}));
        EXPECT_EQ(page.GetGearState(), Gear::Locked);
    });
}

// Candidates that the battle gives the page while the option pages of music select still show are there, with the
// selected one raised, once the page has played in.
TEST_F(SubMonitor, TheMegamixPageKeepsCandidatesGivenBeforeItPlaysIn) {
    Run([&] {
        auto& page =
            dynamic_cast<CSubMonitorProcess::CSubMonitorMegamixStageMainImpl&>(*m_process->GetMegamixStagePage());
        ShowSettings(Page::Settings);
        page.ShowJackets();
        for (int i = 0; i < CSubMonitorProcess::CSubMonitorMegamixStageMainImpl::kJackets; ++i)
            page.ShowJacket(i, 87, 1, true);
        page.TapJacket(0);
        page.SetGearState(framework::ISubMonitorMegamixStagePage::Gear::Armed);
        m_process->RequestPage(Page::MegamixStage);
        // The gear takes its look again as the fade begins, not once it has ended.
        Until([&] { return page.HasTransition() && page.IsLayerShown(); });
        const QZ2D::CMovieClip* gear = page.GetLayer()->GetMovieClip("tarnweld_usr");
        ASSERT_NE(gear, nullptr);
        EXPECT_TRUE(gear->IsPastLabel("oshiteru_in")) << gear->GetCurrentFrame();
        Until([&] { return page.IsShown() && Frame().IsShown(); });
        Frames(30);
        const QZ2D::CMovieClip* all = page.GetLayer()->GetMovieClip("mm_select_all_usr");
        ASSERT_NE(all, nullptr);
        EXPECT_TRUE(all->IsPastLabel("loop") && !all->IsPastLabel("out")) << all->GetCurrentFrame();
        const QZ2D::CMovieClip* first = page.GetLayer()->GetMovieClip("mm_select_all_usr/jacket_01_usr");
        const QZ2D::CMovieClip* second = page.GetLayer()->GetMovieClip("mm_select_all_usr/jacket_02_usr");
        ASSERT_TRUE(first && second);
        EXPECT_TRUE(first->IsVisible() && second->IsVisible());
        EXPECT_TRUE(first->IsPastLabel("jk_select_1tap"));
        EXPECT_FALSE(second->IsPastLabel("jk_select_1tap"));
    });
}

TEST_F(SubMonitor, TheLaneSpeedKeepsToItsRangeAndIsStoredByItsButton) {
    Run([&] {
        ShowSettings(Page::Settings);
        Settings().SetLaneSpeed(5000);
        EXPECT_EQ(Settings().GetLaneSpeed(), 1000);
        EXPECT_EQ(FormatLaneSpeed(Settings().GetLaneSpeed()), "10.00");
        Settings().SetLaneSpeed(0);
        EXPECT_EQ(Settings().GetLaneSpeed(), 100);
        EXPECT_EQ(FormatLaneSpeed(100), "1.00");
        EXPECT_EQ(FormatLaneSpeed(0), "");

        // Held, an arrow repeats after half a second, every twentieth of one: at 60 Hz on frames 30, 33 and 36.
        const std::uint32_t nominal = GetDisplayRefreshRate().NominalRate();
        for (const std::uint32_t rate : {CFramePacer::kRate60Hz, CFramePacer::kRate120Hz}) {
            GetDisplayRefreshRate().SetRate(rate);
            const int delay = static_cast<int>(rate / 2000);
            const int period = static_cast<int>(rate / 20000);
            const QZ2D::Point plus = Centre(Settings(), "lanespeed_all_usr/hispeed_arrow_vudo_usr");
            Touch(plus.x, plus.y, display::TouchPhase::Down);
            std::vector<int> stepFrames;
            int speed = Settings().GetLaneSpeed();
            for (int frame = 0; frame <= delay + 2 * period; ++frame) {
                Frames(1);
                if (Settings().GetLaneSpeed() != speed)
                    stepFrames.push_back(frame);
                speed = Settings().GetLaneSpeed();
            }
            Touch(plus.x, plus.y, display::TouchPhase::Up);
            Frames(2);
            EXPECT_EQ(Settings().GetLaneSpeed(), speed) << "the release after a repeat adds nothing";
            EXPECT_THAT(stepFrames, testing::ElementsAre(delay, delay + period, delay + 2 * period)) << rate;
        }
        GetDisplayRefreshRate().SetRate(nominal);
        const int speed = Settings().GetLaneSpeed();

        TapClip(Settings(), "lanespeed_all_usr/hispeed_arrow_vudo_usr");
        EXPECT_EQ(Settings().GetLaneSpeed(), speed + 1);
        TapClip(Settings(), "lanespeed_all_usr/fix_usr");
        EXPECT_EQ(GetPlayOptionHiSpeed(), speed + 1);
        Frames(2);
        Shot("lane_speed_kept");
        TapClip(Settings(), "lanespeed_all_usr/fix_usr");
        EXPECT_EQ(GetPlayOptionHiSpeed(), 0);
    });
}

TEST_F(SubMonitor, TheDrawOffsetMovesInNotchesOrMilliseconds) {
    using Setting = CSubMonitorProcess::CSubMonitorSettingPageImpl;
    Run([&] {
        SetPlayOffsetA(6000);
        ShowSettings(Page::Settings);
        CMCTouchSlider& draw = Settings().GetSlider(Setting::DrawOffset);
        EXPECT_EQ(draw.GetValue(), 2);
        EXPECT_EQ(draw.GetRange().maximum, 16);
        // Slid to 3: its ends lie 32 pixels inside the clip, the top one the maximum.
        const QZ2D::Bounds box =
            Settings().GetLayer()->GetMovieClip("judge_draw_all_usr/judge_draw_slider_usr")->GetScreenBounds();
        const int top = static_cast<int>(box.top + 32 + 0.5f);
        const int bottom = static_cast<int>(box.bottom - 32 + 0.5f);
        int y = bottom;
        while (y > top && -16 + (y - bottom) * 32 / (top - bottom) < 3)
            --y;
        Tap(static_cast<int>((box.left + box.right) / 2), y);
        EXPECT_EQ(draw.GetValue(), 3);
        EXPECT_EQ(GetPlayOffsetA(), 7500);
        TapClip(Settings(), "judge_draw_all_usr/judge_draw_arrow_vudo_usr");
        EXPECT_EQ(GetPlayOffsetA(), 10000);
        EXPECT_EQ(draw.GetValue(), 4);

        TapClip(Settings(), "judge_draw_all_usr/judge_draw_usr");
        EXPECT_TRUE(IsPlayOptionSwitch1On());
        Frames(1);
        EXPECT_EQ(draw.GetRange().minimum, -64);
        EXPECT_EQ(draw.GetRange().maximum, 64);
        TapClip(Settings(), "judge_draw_all_usr/judge_draw_usr");
        EXPECT_FALSE(IsPlayOptionSwitch1On());
        Frames(1);
        EXPECT_EQ(draw.GetRange().maximum, 16);
        EXPECT_EQ(draw.GetValue(), 4);
    });
}

TEST_F(SubMonitor, AListChoosesOneSideOfTheLasersAndATouchOutsideClosesIt) {
    using Setting = CSubMonitorProcess::CSubMonitorSettingPageImpl;
    Run([&] {
        ShowSettings(Page::Settings);
        const std::string lasers = "option_linecolor_base_usr/option_pulldown_usr";
        CMCPullDownSetting& list = Settings().GetPullDown(Setting::LaserColours);
        TapClip(Settings(), lasers + "/1_usr");
        Until([&] { return list.IsOpened(); });
        Shot("laser_list");
        TapClip(Settings(), lasers + "/7_usr");
        Until([&] { return list.IsClosed(); });
        EXPECT_EQ(gamedata::GetPlayerSettings().effectColourRight, 2u);
        EXPECT_EQ(gamedata::GetPlayerSettings().effectColourLeft, 0u);

        TapClip(Settings(), lasers + "/1_usr");
        Until([&] { return list.IsOpened(); });
        Tap(960, 1040);
        Until([&] { return list.IsClosed(); });
        EXPECT_EQ(gamedata::GetPlayerSettings().effectColourRight, 2u);
        EXPECT_EQ(gamedata::GetPlayerSettings().effectColourLeft, 0u);
    });
}

TEST_F(SubMonitor, TheSystemVoiceSwitchStoresItsUnevenCode) {
    using Setting = CSubMonitorProcess::CSubMonitorSettingPageImpl;
    Run([&] {
        ShowSettings(Page::Settings);
        EXPECT_TRUE(Settings().GetSwitch(Setting::SystemVoice).IsOn());
        const QZSoundLib2017::VoicePtr voice = CtrlSound::FindSound(Sound::Bank::VoiceSystem, 2);
        ASSERT_NE(voice, nullptr);
        TapClip(Settings(), "option_systemvoice_base_usr/option_systemvoice_usr/on_systemvoise_usr");
        EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::SystemVoice), 1);
        EXPECT_FLOAT_EQ(voice->GetVolume(), 0.0f);
        TapClip(Settings(), "option_systemvoice_base_usr/option_systemvoice_usr/on_systemvoise_usr");
        EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::SystemVoice), 2);
        EXPECT_GT(voice->GetVolume(), 0.0f);
        TapClip(Settings(), "option_rank_base_usr/option_rank_usr/on_rank_usr");
        EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::RankDisplay), 2);
    });
}

TEST_F(SubMonitor, ALightingSliderSetsItsOptionAndChannels) {
    using Lighting = CSubMonitorProcess::CSubMonitorLightingPage;
    Run([&] {
        auto& led = IOUtility::GetWLKLedControl().parameters;
        gamedata::SetPlayerParam(gamedata::Param::LedBrightness[0], 26);
        Frames(1);
        EXPECT_EQ(m_process->GetLightingPage()->GetSlider(0).GetValue(), 25) << "also while the page is hidden";
        EXPECT_FLOAT_EQ(led.GetChannelGain(1), 0.25f);

        ShowSettings(Page::Settings);
        TapClip(Settings(), "option_lighting_usr");
        Lighting& page = *m_process->GetLightingPage();
        Until([&] { return page.IsShown(); });
        EXPECT_EQ(page.GetPage(), Lighting::Lighting);
        // Halfway between the ends that the insets leave.
        const QZ2D::Bounds box = page.GetLayer()->GetMovieClip("topspeaker_usr")->GetScreenBounds();
        const int left = static_cast<int>(box.left + 16 + 0.5f);
        const int right = static_cast<int>(box.right - 24 + 0.5f);
        Tap((left + right) / 2, static_cast<int>((box.top + box.bottom) / 2));
        EXPECT_EQ(page.GetSlider(0).GetValue(), 50);
        EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::LedBrightness[0]), 51);
        EXPECT_FLOAT_EQ(led.GetChannelGain(1), 0.5f);
        EXPECT_FLOAT_EQ(led.GetChannelGain(2), 0.5f);
        Frames(10);
        Shot("lighting");

        TapClip(page, "option_usr");
        Until([&] { return Settings().IsShown(); });
        EXPECT_TRUE(page.IsHidden());
    });
}

TEST_F(SubMonitor, TheSearchFindsReadingsTitlesAndBothOfTwoWords) {
    Run([&] {
        ShowSearch();
        CSubMonitorKeyboard& keyboard = Search().GetKeyboard();
        EXPECT_EQ(keyboard.GetPage(), kJapanesePage);
        Type({"ka", "mi"});
        EXPECT_EQ(Search().GetSearchText(), "かみ"_sjis);
        ASSERT_FALSE(Search().GetResults().empty());
        EXPECT_EQ(Search().GetResults().front().musicId, 118u);
        EXPECT_EQ(keyboard.GetHitCount(), static_cast<int>(Search().GetResults().size()));
        Frames(20);
        Shot("search_kana");

        Search().Clear();
        Type({"kirikae"});
        EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::KeyboardPage), kEnglishPage);
        Type({"m", "a", "r", "g", "i", "n", "a", "l", "i", "a"});
        ASSERT_FALSE(Search().GetResults().empty());
        EXPECT_EQ(Search().GetResults().front().musicId, 90u);
        EXPECT_FLOAT_EQ(Search().GetResults().front().score, 1.0f);

        Search().Clear();
        Type({"i", "n", "k", "space", "s", "u", "n"});
        ASSERT_EQ(Search().GetResults().size(), 1u);
        EXPECT_EQ(Search().GetResults().front().musicId, 87u);
        Type({"delete", "delete", "delete", "c", "o", "m", "e", "t"});
        EXPECT_TRUE(Search().GetResults().empty()) << "both words must match";

        // The midnight palimpsest is locked for a guest.
        Search().Clear();
        Type({"m", "i", "d", "n", "i", "g", "h", "t", "space", "p", "a", "l", "i", "m", "p"});
        EXPECT_TRUE(Search().GetResults().empty());
        Search().SetIncludeLocked(true);
        Type({"s"});
        EXPECT_EQ(Search().GetResults().size(), 1u);
        Search().SetIncludeLocked(false);
    });
}

TEST_F(SubMonitor, ATappedCardIsPickedForOneFrameAndADragPicksNothing) {
    Run([&] {
        ShowSearch();
        Type({"kirikae"});
        // Few enough hits for one drag to reach the last card.
        constexpr std::size_t hits = 8;
        const std::string query = FindQuery(hits, false);
        ASSERT_FALSE(query.empty());
        TypeQuery(query);
        ASSERT_EQ(Search().GetResults().size(), hits);
        const QZ2D::CLayerBase* layer = Search().GetLayer();
        EXPECT_TRUE(layer->GetMovieClip("scroll_bar_usr")->IsVisible());

        const QZ2D::Point card = Centre(Search(), "search_fuda_list_usr/search_box_fuda_01_usr");
        Touch(card.x, card.y, display::TouchPhase::Down);
        Frames(1);
        Touch(card.x, card.y, display::TouchPhase::Up);
        bool picked = false;
        for (int i = 0; i < 3 && !picked; ++i) {
            Frames(1);
            picked = Search().IsMusicPicked();
        }
        ASSERT_TRUE(picked);
        EXPECT_EQ(Search().GetPickedMusicId(), Search().GetResults().front().musicId);
        Frames(1);
        EXPECT_FALSE(Search().IsMusicPicked());
        Frames(20);
        Shot("search_picked");

        // A drag scrolls, at most to the last card, and picks nothing.
        Touch(card.x, card.y + 200, display::TouchPhase::Down);
        Frames(1);
        for (int y = card.y + 200; y > card.y - 400; y -= 40) {
            Touch(card.x, y, display::TouchPhase::Move);
            Frames(1);
        }
        Touch(card.x, card.y - 400, display::TouchPhase::Up);
        bool pickedByDrag = false;
        for (int i = 0; i < 120; ++i) {
            Frames(1);
            pickedByDrag = pickedByDrag || Search().IsMusicPicked();
        }
        EXPECT_FALSE(pickedByDrag);
        const int step = static_cast<int>(layer->GetMovieClip("search_fuda_list_usr")->GetLabelFrame("max"));
        EXPECT_EQ(Search().GetScrollPosition(), static_cast<int>(hits - 5) * step);
        EXPECT_EQ(Search().GetTopRow(), static_cast<int>(hits - 5));
        Shot("search_scrolled");
    });
}

TEST_F(SubMonitor, FiveHitsNeedNoScrollBar) {
    Run([&] {
        ShowSearch();
        Search().SetIncludeLocked(true);
        Type({"kirikae"});
        const std::string five = FindQuery(5, true);
        const std::string six = FindQuery(6, true);
        ASSERT_FALSE(five.empty());
        TypeQuery(five);
        EXPECT_EQ(Search().GetResults().size(), 5u);
        EXPECT_FALSE(Search().GetLayer()->GetMovieClip("scroll_bar_usr")->IsVisible());
        if (!six.empty()) {
            for (std::size_t i = 0; i < five.size(); ++i)
                Type({"delete"});
            TypeQuery(six);
            EXPECT_EQ(Search().GetResults().size(), 6u);
            EXPECT_TRUE(Search().GetLayer()->GetMovieClip("scroll_bar_usr")->IsVisible());
        }
        Search().SetIncludeLocked(false);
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
        const qz2d::VemTexturePtr first = background.GetTextures().back();
        Shot("background_first");
        // No "end" label in the picture's clip: the next picture comes after ten seconds.
        const int rate = GetDisplayRefreshRate().FramesPerSecond();
        Frames(9 * rate);
        EXPECT_EQ(background.GetTextures().back(), first);
        Frames(2 * rate);
        EXPECT_NE(background.GetTextures().back(), first);
        Frames(2 * rate);
        Shot("background_second");

        gamedata::SetPlayerParam(gamedata::Param::SubMonitorBackground, 200);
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

TEST_F(SubMonitor, ThePlaceOfTheKeyboardsPageIsReadAsOneOfItsTwo) {
    Run([&] {
        gamedata::SetPlayerParam(gamedata::Param::KeyboardPage, 7);
        ShowSearch();
        EXPECT_EQ(Search().GetKeyboard().GetPage(), kJapanesePage);
        EXPECT_FALSE(Search().GetKeyboard().IsFolded());
        // The tab folds the keyboard away, and the search box brings it back.
        TapClip(Search(), "music_info_usr");
        const QZ2D::CMovieClip* tab =
            Search().GetKeyboard().GetMainLayer()->GetMovieClip("keyboard_group_usr/key_storage_usr");
        const QZ2D::Bounds box = tab->GetScreenBounds();
        Tap(static_cast<int>((box.left + box.right) / 2), static_cast<int>((box.top + box.bottom) / 2));
        EXPECT_TRUE(Search().GetKeyboard().IsFolded());
        Frames(40);
        Shot("keyboard_folded");
    });
}

TEST_F(SubMonitor, TheOlderCabinetShowsNoMovieButRunsThePagesAllTheSame) {
    m_cabinet = display::Cabinet::Qxr;
    Run([&] {
        EXPECT_EQ(GetPageFadeFrames(), 10);
        gamedata::SetPlayerParam(gamedata::Param::SubMonitorBackground, 200);
        m_process->RequestPage(Page::Background);
        Until([&] { return m_process->GetBackground()->IsShown(); });
        EXPECT_FALSE(m_process->GetBackground()->HasVideo());
        EXPECT_TRUE(m_process->GetBackground()->GetTextures().empty());
        m_process->GetSettingPage().SetLaneSpeed(450);
        EXPECT_EQ(m_process->GetSettingPage().GetLaneSpeed(), 450);
    });
}

namespace {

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
        zel::ClearMissingReports();
        EXPECT_EQ(absent.GetLayer(), nullptr);
        absent.PlayIn();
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
        for (int id = 1; id <= 21; ++id)
            Touch(80 * id, 500, display::TouchPhase::Down, id);
        Frames(1);
        EXPECT_EQ(m_process->GetTouchVisualizer()->CountActiveMarkers(), 20);
        for (int id = 1; id <= 21; ++id)
            Touch(80 * id, 500, display::TouchPhase::Up, id);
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

TEST_F(SubMonitor, AListThatIsBlockedActsOnNoTapOfAnEarlierFrame) {
    Run([&] {
        // The challenge list is hidden outside premium time; a second control on its clips stands in for it.
        ShowSettings(Page::Settings);
        const std::string base = "option_challenge_base_usr/option_challenge_usr";
        constexpr const char* kEntries[] = {"challenge_off_usr", "challenge_target_usr", "challenge_puc_usr",
                                            "challenge_uc_usr"};
        std::vector<int> chosen;
        CMCPullDownSetting list(
            Settings().GetLayer(), base, kEntries,
            [] {
                return CMCPullDownSetting::Selection{0, CMCPullDownSetting::kNoEntry};
            },
            [&](int entry) { chosen.push_back(entry); });
        list.SetState(Availability::Enabled);
        const auto frame = [&](bool blocked) {
            Frames(1);
            list.Update(blocked);
        };
        const QZ2D::Point at = Centre(Settings(), base + "/challenge_off_usr");
        Touch(at.x, at.y, display::TouchPhase::Down);
        frame(false);
        Touch(at.x, at.y, display::TouchPhase::Up);
        frame(false);
        // From here on a list before it holds the touches: the tap that opened it must not also choose.
        for (int i = 0; i < 40; ++i)
            frame(true);
        EXPECT_TRUE(list.IsOpened());
        EXPECT_TRUE(chosen.empty());
    });
}

TEST_F(SubMonitor, ACardIsPickedOnceThoughAFingerThenRestsOnTheKeyboard) {
    Run([&] {
        ShowSearch();
        Type({"kirikae"});
        Type({"e"});
        ASSERT_FALSE(Search().GetResults().empty());
        const QZ2D::Point card = Centre(Search(), "search_fuda_list_usr/search_box_fuda_01_usr");
        Touch(card.x, card.y, display::TouchPhase::Down, 1);
        Frames(1);
        Touch(card.x, card.y, display::TouchPhase::Up, 1);
        int picks = 0;
        for (int i = 0; i < 3 && picks == 0; ++i) {
            Frames(1);
            picks += Search().IsMusicPicked() ? 1 : 0;
        }
        ASSERT_EQ(picks, 1);
        Touch(300, 1000, display::TouchPhase::Down, 2);
        for (int i = 0; i < 10; ++i) {
            Frames(1);
            picks += Search().IsMusicPicked() ? 1 : 0;
        }
        Touch(300, 1000, display::TouchPhase::Up, 2);
        Frames(2);
        EXPECT_EQ(picks, 1);
    });
}
