/*
 * Runs the whole application frame by frame and checks its screens and timing, its input, the
 * packages that scenes read ahead, and the headphone and test switches. Each test sets the run's
 * options and hands a callback to the fixture, which starts the game and passes the application
 * in; the callback advances it with RunFrames and looks at captured screens, processes or game
 * data. Much of that state is global, so tests put back what they changed, and work that takes
 * several frames is waited for by running more of them.
 */
#include <gmock/gmock.h>

#include <cstdint>
#include <optional>

#include "app/scene_graphics.h"
#include "app/scene_registry.h"
#include "app/scene_start.h"
#include "framework/display_settings.h"
#include "framework/frame_time.h"
#include "framework/key_table.h"
#include "framework/process_dispatcher.h"
#include "gamedata/credit_state.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "host/cabinet/cabinet.h"
#include "host/gfx/capture.h"
#include "host/gfx/image.h"
#include "host/gfx/storage.h"
#include "host/gfx/texture.h"
#include "host/vem/vem.h"
#include "host/zel/fs.h"
#include "io/card.h"
#include "platform/frame_pacer.h"
#include "qz2d/layers/layer.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/render/texture_registry.h"
#include "scene/sub_monitor/sub_monitor_process.h"
#include "tests/support/game_run.h"
#include "tests/support/test_package.h"

using namespace std::chrono_literals;
using display::Cabinet;
using display::Screen;

namespace {

using Size = std::pair<int, int>;

// A failed frame ends this helper only; the calling test goes on.
void RunFrames(CApp& app, int count) {
    for (int i = 0; i < count; ++i)
        ASSERT_TRUE(app.RunFrame());
}

// A screen that the cabinet lacks is expected to come back as 0 by 0, which is what an empty Size
// in the tests means.
Size SizeOf(Screen screen) {
    const gfx::Image image = gfx::CaptureScreen(screen);
    return {image.width, image.height};
}

/// A long timeline that shows a square at the top left.
QZ2D::CLayerBase& ShowSquare(const std::string& name, gfx::Color color) {
    // The square travels the way the game's own graphics do: built into a package, written to the
    // game's file system, loaded from there and made into a layer. Its 1000 frames outlast the
    // frames that the tests run.
    test::TestPackage package;
    package.AddSymbol({.name = name, .frameCount = 1000, .placements = {test::Fill({0, 0, 8, 8}, color)}});
    zel::WriteFile("/" + name, package.Archive());
    return *QZ2D::CreateLayer(QZ2D::LoadFileData("/", name, 0, false), name, 10);
}

class App : public testing::Test {
protected:
    void Run(std::function<void(CApp&)> drive) {
        // The callback's own expectations are not enough: the run must also have initialised and
        // ended with exit code 0.
        const launcher::RunResult result = m_game.Run(std::move(drive));
        EXPECT_TRUE(result.initialised && result.exitCode == 0);
    }

    // Declared before the run, so it is there before the game is set up and still there while the
    // game is torn down.
    test::LogCapture m_log;
    test::GameRun m_game;
};

}  // namespace

TEST(GameRun, NoRunSeesTheCardHoldOfAnother) {
    // The hold is global state, so it is set once before the run, which must clear it on
    // construction, and once inside, which must be cleared on destruction.
    IOUtility::SetCardHold(true);
    {
        const test::GameRun run;
        EXPECT_FALSE(IOUtility::IsCardHeld()) << "a hold left before the run";
        IOUtility::SetCardHold(true);
    }
    EXPECT_FALSE(IOUtility::IsCardHeld()) << "a hold left by the run";
}

TEST_F(App, EachCabinetGetsItsScreensAndItsRate) {
    // The third case gives one cabinet the monitors of the other: the sub screen is gone, and the
    // 120 Hz rate has to be kept by the game's own limiter. The fourth changes only the HD
    // setting, which shrinks the main screen to 720 by 1280.
    const struct {
        Cabinet cabinet;
        Cabinet monitors;
        const char* hdMode;
        Size main, sub;
        int hertz;
        bool limited;
    } cases[] = {
        {Cabinet::Qxr, Cabinet::Qxr, "0", {1080, 1920}, {}, 60, false},
        {Cabinet::Wlk, Cabinet::Wlk, "0", {1080, 1920}, {1920, 1080}, 120, false},
        {Cabinet::Wlk, Cabinet::Qxr, "0", {1080, 1920}, {}, 120, true},
        {Cabinet::Qxr, Cabinet::Qxr, "1", {720, 1280}, {}, 60, false},
    };
    for (const auto& c : cases) {
        // The distance from the array's start is the case's index.
        SCOPED_TRACE(&c - cases);
        m_game.options.cabinet = c.cabinet;
        m_game.options.settings = {{"debug_env/HD_MODE", c.hdMode}};
        m_game.afterBoot = [&] { display::InstallMonitors(display::CabinetMonitors(c.monitors)); };
        Run([&](CApp& app) {
            const QZ2D::CMovieClip& clip = ShowSquare("square.ifs", gfx::kWhite).RootClip();
            RunFrames(app, 2);
            const std::uint32_t firstFrame = clip.GetCurrentFrame();
            const zel::Duration start = zel::Now();
            // A quarter of a second, at either rate: 15 frames at 60 Hz, 30 at 120 Hz. Both must
            // take 250,000 microseconds, within 10, and both must move the clip by 15, since
            // animations advance 60 times a second whatever the display does.
            RunFrames(app, c.hertz / 4);
            EXPECT_NEAR((zel::Now() - start) / 1us, 250000, 10);
            EXPECT_EQ(clip.GetCurrentFrame() - firstFrame, 15u);
            EXPECT_EQ(framework::GetDisplayFramePeriod(), zel::Duration(1s) / c.hertz);
            // The rate is in thousandths of a hertz, so 120 Hz reads as 120000; it is 0 where no
            // limiter is at work.
            EXPECT_EQ(GetDisplayRefreshRate().ActualRate(), c.limited ? c.hertz * 1000u : 0u);
            EXPECT_EQ(SizeOf(Screen::Main), c.main);
            EXPECT_EQ(SizeOf(Screen::Sub), c.sub);
        });
    }
    // The capture spans all four runs, so each message must come from exactly one of them.
    EXPECT_EQ(m_log.Count("Device does not support multi-head mode."), 1);
    EXPECT_EQ(m_log.Count("Using D3DPRESENT_INTERVAL_IMMEDIATE."), 1);
}

TEST_F(App, DrawsEachGroupOnItsScreenAlsoAfterTheDisplayIsSetUpAgain) {
    m_game.options.cabinet = Cabinet::Wlk;
    Run([](CApp& app) {
        constexpr gfx::Color kNavy = 0xFF000080;
        constexpr gfx::Color kRed = 0xFFFF0000;
        ShowSquare("main.ifs", gfx::kWhite);
        ShowSquare("sub.ifs", kRed).SetGroup(QZ2D::kSubScreenGroup);
        gfx::SetScreenDrawing(true);
        // One frame is drawn with the old settings first, so that the change below makes a running
        // display set itself up again.
        RunFrames(app, 1);
        framework::GetDisplaySettings().clearColor = kNavy;
        framework::GetDisplaySettings().requestedSubScreenVsync = true;
        RunFrames(app, 3);
        EXPECT_TRUE(framework::GetDisplaySettings().subScreenVsync);
        // The boot's backdrop covers the main screen's lower part; the clear colour shows above it.
        EXPECT_EQ(gfx::CaptureScreen(Screen::Main).At(1079, 810), kNavy);
        // The last pixel of the sub screen stays black: the navy clear colour belongs to the main
        // screen alone.
        EXPECT_EQ(gfx::CaptureScreen(Screen::Sub).At(1919, 1079), gfx::kBlack);
        EXPECT_EQ(gfx::CaptureScreen(Screen::Main).At(7, 7), gfx::kWhite);
        EXPECT_EQ(gfx::CaptureScreen(Screen::Sub).At(7, 7), kRed);
        // The settings outlive the run, so they go back to their defaults for the next test.
        framework::GetDisplaySettings() = {};
    });
}

// With vertical sync the sub screen shows every second frame, and the frames between draw nothing into it: it keeps
// showing the last frame shown, never a cleared one. Without it, every frame shows.
TEST_F(App, DrawsTheSubScreenOnlyInTheFramesThatItShows) {
    constexpr gfx::Color kBlue = 0xFF0000FF;
    constexpr gfx::Color kRed = 0xFFFF0000;
    constexpr int kFrames = 6;
    m_game.options.cabinet = Cabinet::Wlk;
    Run([](CApp& app) {
        QZ2D::CLayerBase& red = ShowSquare("red.ifs", kRed);
        QZ2D::CLayerBase& blue = ShowSquare("blue.ifs", kBlue);
        for (QZ2D::CLayerBase* square : {&red, &blue})
            square->SetGroup(QZ2D::kSubScreenGroup);
        gfx::SetScreenDrawing(true);
        for (const bool vsync : {false, true}) {
            framework::GetDisplaySettings().requestedSubScreenVsync = vsync;
            // A requested setting is taken over while frames run, so the switch must be complete
            // before the counting starts.
            RunFrames(app, 2);
            ASSERT_EQ(framework::GetDisplaySettings().subScreenVsync, vsync);
            int current = 0;
            int earlier = 0;
            for (int frame = 0; frame < kFrames; ++frame) {
                // The two squares lie on the same spot and swap every frame, so the colour on the
                // screen tells which frame it came from.
                const bool isRed = frame % 2 == 0;
                red.SetVisible(isRed);
                blue.SetVisible(!isRed);
                RunFrames(app, 1);
                const gfx::Color shown = gfx::CaptureScreen(Screen::Sub).At(7, 7);
                // Each capture counts as this frame's picture, as the one before's, or as neither.
                // With vertical sync, six frames give three of each; without it, all six are
                // current. As the expected counts add up to six, a cleared or foreign picture
                // would show as a shortfall.
                current += shown == (isRed ? kRed : kBlue);
                earlier += shown == (isRed ? kBlue : kRed);
            }
            EXPECT_EQ(current, vsync ? kFrames / 2 : kFrames) << "vsync " << vsync;
            EXPECT_EQ(earlier, vsync ? kFrames / 2 : 0) << "vsync " << vsync;
        }
        framework::GetDisplaySettings() = {};
    });
}

// A sub screen whose draws are the frame before's is neither copied nor shown again, but once in a while; it keeps
// showing its picture, and a change shows in the frame that makes it.
TEST_F(App, ShowsAStillSubScreenAgainOnlyNowAndThenAndAChangeAtOnce) {
    m_game.options.cabinet = Cabinet::Wlk;
    Run([](CApp& app) {
        constexpr gfx::Color kBlue = 0xFF0000FF;
        constexpr gfx::Color kRed = 0xFFFF0000;
        QZ2D::CLayerBase& red = ShowSquare("red.ifs", kRed);
        QZ2D::CLayerBase& blue = ShowSquare("blue.ifs", kBlue);
        for (QZ2D::CLayerBase* square : {&red, &blue})
            square->SetGroup(QZ2D::kSubScreenGroup);
        // Both squares cover the same spot, so one is hidden and the picture stands still.
        blue.SetVisible(false);
        gfx::SetScreenDrawing(true);
        RunFrames(app, 3);
        EXPECT_EQ(gfx::CaptureScreen(Screen::Sub).At(7, 7), kRed);
        // The version changes when the screen is copied again, so it shows whether the ten still
        // frames that follow were really skipped; the picture alone could not tell.
        const std::optional<std::uint64_t> still = gfx::ScreenVersion(Screen::Sub);
        RunFrames(app, 10);
        EXPECT_EQ(gfx::ScreenVersion(Screen::Sub), still) << "copied again";
        EXPECT_EQ(gfx::CaptureScreen(Screen::Sub).At(7, 7), kRed);
        blue.SetVisible(true);
        red.SetVisible(false);
        RunFrames(app, 1);
        EXPECT_EQ(gfx::CaptureScreen(Screen::Sub).At(7, 7), kBlue);
        // The new picture must also last through a long still stretch, in which no layer changes.
        RunFrames(app, 70);
        EXPECT_EQ(gfx::CaptureScreen(Screen::Sub).At(7, 7), kBlue);
    });
}

TEST_F(App, CountsHeldKeysAndEndsWithItsMainWindow) {
    using enum display::MessageType;
    m_game.options.cabinet = Cabinet::Wlk;
    Run([](CApp& app) {
        // Posts one message, runs the frame that handles it, and tells whether the application
        // wants to go on.
        const auto frameAfter = [&](const display::Message& message, Screen screen = Screen::Main) {
            display::PostMessage(screen, message);
            return app.RunFrame();
        };
        frameAfter({.type = KeyDown, .key = 'Q'});
        frameAfter({.type = KeyDown, .key = 'Q', .repeat = true});
        frameAfter({.type = KeyDown, .key = 256});
        frameAfter({.type = KeyDown, .key = -1});
        // Four frames have run since the press and the counter stands at five. The repeated press
        // did not start it anew, and the key codes 256 and -1 left it alone.
        EXPECT_EQ(framework::GetKeyTable().GetCounter('Q'), 5);
        frameAfter({.type = KeyUp, .key = 'Q'});
        EXPECT_EQ(framework::GetKeyTable().GetCounter('Q'), 0);
        // Closing the sub screen's window leaves the game running; only closing the main one makes
        // RunFrame return false.
        EXPECT_TRUE(frameAfter({.type = Close}, Screen::Sub));
        EXPECT_FALSE(frameAfter({.type = Close}));
    });
}

TEST_F(App, ShowsATouchScreenPageAskedForBeforeItsProcessAttaches) {
    m_game.options.cabinet = Cabinet::Wlk;
    Run([](CApp& app) {
        // Stops in the very frame in which the process first exists, so that the request below
        // comes before it attaches.
        while (!framework::FindProcess(framework::SceneId::SubMonitor))
            ASSERT_TRUE(app.RunFrame());
        auto* process = framework::FindProcess<CSubMonitorProcess>(framework::SceneId::SubMonitor);
        process->RequestPage(framework::SubMonitorPage::PlaySettings);
        // The request must be remembered until the process is ready, and the page must then be
        // shown without a second request.
        RunFrames(app, 10);
        EXPECT_EQ(process->GetPage(), framework::SubMonitorPage::PlaySettings);
    });
}

TEST_F(App, AFollowersPackagesAreChargedToIt) {
    constexpr int kWarningPackage = 31;
    Run([](CApp& app) {
        EXPECT_GE(app::GetSceneRegistry().size(), 91u);
        EXPECT_FALSE(GraphicUtility::IsIfsLoaded(kWarningPackage));
        // Reads ahead for the scene that follows the network check, the warning. The package is
        // charged to the warning, so releasing the check's graphics must leave it and releasing
        // the warning's must drop it.
        PreloadFollowerGraphics(framework::SceneId::NetworkErrorCheck);
        // The package loads while frames run, so it is not there right after the call.
        RunFrames(app, 10);
        CAppSceneHost host;
        host.ReleaseOwnedGraphics(framework::SceneId::NetworkErrorCheck);
        EXPECT_TRUE(GraphicUtility::IsIfsLoaded(kWarningPackage));
        host.ReleaseOwnedGraphics(framework::SceneId::Warning);
        EXPECT_FALSE(GraphicUtility::IsIfsLoaded(kWarningPackage));
    });
}

// A scene started out of turn unwinds the scenes before it, whose followers will not come: what was read ahead for
// them goes with the scene that read it, but what was read for the very scene that starts.
TEST_F(App, AFollowersPackagesGoWithItsSceneWhenAStartOutOfTurnUnwindsIt) {
    constexpr int kWarningPackage = 31;
    Run([](CApp& app) {
        // Starting the battle means the warning will not come, so its package goes; starting the
        // warning itself keeps it.
        for (const auto& [started, kept] :
             {std::pair{framework::SceneId::MegamixBattle, false}, std::pair{framework::SceneId::Warning, true}}) {
            PreloadFollowerGraphics(framework::SceneId::NetworkErrorCheck);
            RunFrames(app, 10);
            ASSERT_TRUE(GraphicUtility::IsIfsLoaded(kWarningPackage));
            // The request has to stand while the graphics are released, since that is when the
            // release decides what is still wanted.
            app::RequestSceneStart(started);
            CAppSceneHost().ReleaseOwnedGraphics(framework::SceneId::NetworkErrorCheck);
            // Withdrawn before any further frame runs, so the requested scene does not start and
            // disturb the next round.
            app::RequestSceneStart(framework::SceneId::None);
            EXPECT_EQ(GraphicUtility::IsIfsLoaded(kWarningPackage), kept) << framework::ToNumber(started);
            // Drops the package in the round that kept it, so that no round leaves it loaded.
            CAppSceneHost().ReleaseOwnedGraphics(framework::SceneId::Warning);
        }
    });
}

// After a result the music select's packages are read ahead only where it may come next: not once the credit is
// over, unless it earned an extra track, nor while a course goes on to its next stage without a selection.
TEST_F(App, AfterAResultTheMusicSelectIsReadAheadOnlyWhereItMayFollow) {
    constexpr int kMusicSelectPackage = 36;
    constexpr int kLoadFrames = 300;
    Run([](CApp& app) {
        using gamedata::ClearType;
        using gamedata::GaugeType;
        // Gives count equal records, all cleared, that differ between cases only in gauge and in
        // whether they end the credit.
        const auto stages = [](int count, GaugeType gauge, bool endsCredit) {
            StageRecord record;
            record.clearType = ClearType::Complete;
            record.display.gaugeType = gauge;
            record.endsCredit = endsCredit;
            return std::vector(count, record);
        };
        // Three normal stages use up the credit although no record says that it ended, so only an
        // earned extra track brings the selection back. The last case is a course with a stage
        // still to come.
        const struct {
            std::vector<StageRecord> stages;
            bool extraTrackEarned;
            bool readAhead;
        } cases[] = {
            {{}, false, true},
            {stages(1, GaugeType::Normal, false), false, true},
            {stages(1, GaugeType::Normal, true), false, false},
            {stages(3, GaugeType::Normal, false), false, false},
            {stages(3, GaugeType::Normal, false), true, true},
            {stages(1, GaugeType::SkillAnalyzer, false), false, false},
        };
        // The results exist only once the game has come far enough to create them.
        while (!gamedata::FindGameData<CStageResultGameData>())
            ASSERT_TRUE(app.RunFrame());
        // If the package were loaded already, finding it later would say nothing about reading
        // ahead.
        ASSERT_FALSE(FindIfsFileData(kMusicSelectPackage));
        for (const auto& c : cases) {
            CStageResultGameData& results = gamedata::GetStageResults();
            // The results carry over from case to case, so the stages of the one before must go
            // first.
            results.Reset();
            for (const StageRecord& record : c.stages)
                results.AddStage(record);
            gamedata::GetCreditState().startType = gamedata::StartType::Standard;
            // A full gauge is what counts as an earned extra track.
            gamedata::GetPlayerInfo().extrackEnergy = c.extraTrackEarned ? PlayerInfo::kFullExtraTrackEnergy : 0;
            PreloadFollowerGraphics(framework::SceneId::Result);
            // A release by owner leaves the loads that still wait.
            const auto isRead = [] {
                // The package can be known before its content has arrived, so both are asked.
                const QZ2D::CFileData* package = FindIfsFileData(kMusicSelectPackage);
                return package && package->IsLoaded();
            };
            // Stops as soon as the package is read. Where it should not be read, all 300 frames
            // run, which gives a wrong read time to show itself.
            for (int frame = 0; frame < kLoadFrames && !isRead(); ++frame)
                RunFrames(app, 1);
            EXPECT_EQ(isRead(), c.readAhead) << "case " << &c - cases;
            // Releases the package under the scene it was read for, and the next line makes sure
            // that the following case starts without it.
            CAppSceneHost().ReleaseOwnedGraphics(framework::SceneId::MusicSelect);
            ASSERT_FALSE(FindIfsFileData(kMusicSelectPackage));
        }
        // Leaves neither stages nor extra track energy behind for what runs after.
        gamedata::GetStageResults().Reset();
        gamedata::GetPlayerInfo().extrackEnergy = 0;
    });
}

// Attached while drawn, a scene gives storage to the pictures that the layers show and to the pages of its packages
// that are read, and to no other picture; undrawn, it gives none.
TEST_F(App, ASceneAttachedWhileDrawnGivesItsPicturesAndReadPagesTheirStorage) {
    Run([](CApp& app) {
        constexpr int kWarningPackage = 31;
        static constexpr std::array kWarningPackages{kWarningPackage};
        // A loaded package that belongs to no scene here and that no layer shows; its pages serve
        // as the counterexample that must get no storage.
        test::TestPackage sample;
        sample.AddImage("unshown", gfx::Image(2, 2, gfx::kWhite));
        zel::WriteFile("/unshown.ifs", sample.Archive());
        const QZ2D::CFileData* unshown = QZ2D::LoadFileData("/", "unshown.ifs", 0, false);
        ASSERT_TRUE(GraphicUtility::LoadIfsList(kWarningPackages));
        RunFrames(app, 1);
        // Collects the texture of each page by asking for index 0, 1, 2 and so on until the call
        // no longer succeeds.
        const auto pagesOf = [](const QZ2D::CFileData* package) {
            std::vector<std::int32_t> pages;
            vem::PageRecord page;
            for (int index = 0; vem_utils_get_texture_page(&page, package->GetPackageId(), index) == vem::kOk; ++index)
                pages.push_back(page.textureId);
            return pages;
        };
        const QZ2D::CFileData* warning = FindIfsFileData(kWarningPackage);
        ASSERT_TRUE(warning && warning->IsLoaded());
        std::vector<std::int32_t> prepared = pagesOf(warning), shown;
        vem_layer_list_textures(shown);
        // Without a shown picture, the checks below would hold for the package's pages alone.
        ASSERT_FALSE(shown.empty());
        // A texture may be in the list twice, which does not matter to checks that ask about all
        // or any of them.
        prepared.insert(prepared.end(), shown.begin(), shown.end());
        // Given its storage by the device's thread, or handed to the device's loader for it.
        const auto hasStorage = [](std::int32_t textureId) {
            // A texture that is not in the table counts as having no storage, so a missing one
            // fails the check for all.
            const gfx::TexturePtr texture = GetPlayerTextureTable().Find(textureId);
            if (!texture)
                return false;
            const gfx::Texture::Storage& storage = texture->GetStorage();
            return storage.preload.load() != gfx::Preload::None || storage.object.Name() != 0;
        };

        // The undrawn pass has to come first: once the drawn pass has given storage, this check
        // could no longer hold.
        gfx::SetScreenDrawing(false);
        PrepareAttachedGraphics(framework::SceneId::Warning);
        EXPECT_FALSE(std::ranges::any_of(prepared, hasStorage));
        gfx::SetScreenDrawing(true);
        PrepareAttachedGraphics(framework::SceneId::Warning);
        EXPECT_TRUE(std::ranges::all_of(prepared, hasStorage));
        // Being loaded is not enough; this page is neither shown nor part of the scene's packages.
        EXPECT_FALSE(std::ranges::any_of(pagesOf(unshown), hasStorage));
        // Matches the LoadIfsList above, so the package does not stay charged to this test.
        GraphicUtility::ReleaseIfsList(kWarningPackages);
    });
}

TEST_F(App, PullingTheHeadphonesSilencesThem) {
    Run([](CApp& app) {
        // The volume lives in the player's settings, which exist only after some frames.
        while (!gamedata::FindGameData<CPlayerSettingGameData>())
            RunFrames(app, 1);
        cabinet::SetJack(cabinet::Jack::Headphones);
        RunFrames(app, 10);
        gamedata::GetPlayerSettings().SetHeadphoneVolume(5);
        RunFrames(app, 10);
        // With the plug in, the volume must stay as set; otherwise the zero after the pull would
        // prove nothing.
        EXPECT_EQ(gamedata::GetPlayerSettings().headphone, 5);
        cabinet::SetJack(cabinet::Jack::Empty);
        RunFrames(app, 10);
        EXPECT_EQ(gamedata::GetPlayerSettings().headphone, 0);

        // A page that turns the watch off keeps the volume through a pull.
        cabinet::SetJack(cabinet::Jack::Headphones);
        RunFrames(app, 10);
        gamedata::GetPlayerSettings().SetHeadphoneVolume(5);
        // Turned off before the pull, so the pull happens while nobody watches.
        gamedata::SetHeadphoneWatch(false);
        cabinet::SetJack(cabinet::Jack::Empty);
        RunFrames(app, 10);
        EXPECT_EQ(gamedata::GetPlayerSettings().headphone, 5);
        // Once it is on again, the pull is seen.
        gamedata::SetHeadphoneWatch(true);
        RunFrames(app, 10);
        EXPECT_EQ(gamedata::GetPlayerSettings().headphone, 0);
    });
}

TEST_F(App, TheScenesSeeOnePressOfTestOnce) {
    Run([](CApp& app) {
        // The switch is tried only once the main flow's process exists.
        while (!framework::FindProcess(framework::SceneId::MainFlow))
            RunFrames(app, 1);
        // Both changes are scheduled ahead: down after 100 ms and up after 300 ms, so the button
        // is held for 200 ms. At 60 frames a second that is 12 frames, all within the 30 that the
        // loop runs.
        cabinet::SetButton(cabinet::Button::Test, true, cabinet::Now() + 100ms);
        cabinet::SetButton(cabinet::Button::Test, false, cabinet::Now() + 300ms);
        int presses = 0;
        for (int frame = 0; frame < 30; ++frame) {
            RunFrames(app, 1);
            // Asked once a frame, a check of the held state would count about a dozen; the sum
            // must be one, for the frame in which the press is reported.
            presses += CAppSceneHost().IsTestSwitchPressed() ? 1 : 0;
        }
        EXPECT_EQ(presses, 1);
    });
}
