/*
 * Runs the game frame by frame through its boot, warning, title and test menu scenes, and checks
 * what each shows, stores, reports and moves on to. A test sets the options or the afterBoot hook
 * first, then calls GameRun::Run, whose callback works the cabinet's buttons, coins, cards and
 * faults and waits with RunUntil or RunUntilScene. Many expectations are frame counts, at 60
 * frames to the second, so the order of the waits matters: a count starts where the wait before it
 * ended. The last four tests need no running game and call their functions directly.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/flows/main_flow_map.h"
#include "framework/boot_marks.h"
#include "framework/data_error.h"
#include "gamedata/crew/crew_table.h"
#include "gamedata/registry.h"
#include "gamedata/rules/game_music_data.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "host/cabinet/cabinet.h"
#include "host/cabinet/faults.h"
#include "host/ulm/credit.h"
#include "host/zel/fs.h"
#include "host/zel/missing.h"
#include "host/zel/time.h"
#include "io/developer_config.h"
#include "io/input.h"
#include "live2d/crew/async_crew_component.h"
#include "network/reports/cabinet_status.h"
#include "network/service/cabinet_requests.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/debug_dump_upload.h"
#include "platform/files.h"
#include "qz2d/text/font_ex.h"
#include "scene/attract/exception_upload.h"
#include "scene/attract/store_info_pager.h"
#include "scene/boot/boot_loader.h"
#include "scene/boot/config_check_scene.h"
#include "scene/boot/error_status.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "tests/support/game_run.h"
#include "ui/overlays/network_information.h"
#include "ui/overlays/notice_ticker.h"
#include "ui/overlays/serial_number_display.h"

using cabinet::Button;
using test::RunUntil;
using test::RunUntilScene;
using testing::ElementsAre;

namespace {

void RunFrames(CApp& app, int count) {
    for (int i = 0; i < count; ++i)
        app.RunFrame();
}

// The button is down for four frames and up for four, so the game sees both changes and a second
// Tap of the same button counts as a new press. A tap therefore costs eight frames, which matters
// where a test counts them.
void Tap(CApp& app, Button button) {
    for (const bool down : {true, false}) {
        cabinet::SetButton(button, down);
        RunFrames(app, 4);
    }
}

// TEST opens the operator's main menu; its GAME MODE row, one up from the first, goes back to the game.
void LeaveTestMenuByGameMode(CApp& app) {
    // A failed ASSERT_TRUE returns from this helper alone; the calling test goes on.
    ASSERT_TRUE(RunUntilScene(app, framework::SceneId::MainTestMenu));
    Tap(app, Button::BtA);
    Tap(app, Button::Start);
}

// The loader is asked for on each call and not kept, because the check list test releases it while
// the game runs.
BootItemStatus Row(scene::BootItem item) {
    return GetApplicationBootLoader().GetItemStatus(item);
}

class Attract : public testing::Test {
protected:
    // Buttons and faults belong to the cabinet, not to the fixture, and some tests end with one
    // still set, such as the service error.
    void TearDown() override { cabinet::Reset(); }

    // Declared before the game run, so it is built first and destroyed last, and the log is
    // captured for the whole life of the run.
    test::LogCapture m_log;
    test::GameRun m_game;
};

TEST_F(Attract, TestHeldForTenSecondsOfTheBootResetsTheSettings) {
    // Ten seconds are 600 frames. One frame less must cancel and leave the data alone, and exactly
    // 600 must reset it.
    for (const auto& [frames, message] :
         {std::pair(599, "INITIALIZATION CANCELED (NOT MODIFIED)."), {600, "BACKUP DATA INITIALIZED."}}) {
        m_game.Run([&](CApp& app) {
            // TEST goes down only once the backup row is being checked, so the frames held are
            // counted from inside that step.
            RunUntil(app, [] { return Row(scene::BootItem::BackupData).state == BootItemState::Checking; });
            cabinet::SetButton(Button::Test, true);
            RunFrames(app, frames);
            cabinet::SetButton(Button::Test, false);
            RunUntil(app, [] { return Row(scene::BootItem::BackupData).state == BootItemState::Ok; });
            EXPECT_EQ(Row(scene::BootItem::BackupData).message, message);
            EXPECT_EQ(BackupDataInitialized(), frames == 600);
            EXPECT_TRUE(RunUntilScene(app, framework::SceneId::NetworkConfirm));
        });
    }
}

TEST_F(Attract, TheCheckListKeepsItsPaceAndHidesADisabledPrinter) {
    m_game.Run([&](CApp& app) {
        // The setting is made before the loader is released, so that the loader made next for the
        // boot scene finds the printer disabled. The last expectation relies on it.
        GetApplicationConfig().SetInt("DisablePrinter", 1);
        scene::ReleaseApplicationBootLoader();
        // Gives the number of frames until the text is in the log. The log keeps what was written
        // earlier, so a text that is already there ends the wait at once; the steps must be waited
        // for in the order in which they run.
        const auto runUntilLog = [&](const char* text) { return RunUntil(app, [&] { return m_log.Contains(text); }); };
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::Boot));
        // The idle frames, the one that ends them, the loader's first, and the one in which the board's row changes.
        EXPECT_EQ(RunUntil(app, [] { return Row(scene::BootItem::MainIo).state != BootItemState::Waiting; }), 31 + 3);
        // This wait is not counted. It brings the test to the start of the backup step, from which
        // the next 301 frames are measured.
        runUntilLog("StateFuncBackup");
        // The backup step offers its reset for 300 frames; the ROM check shows its row, then checks.
        EXPECT_EQ(runUntilLog("StateFuncRomCheck"), 301);
        EXPECT_EQ(runUntilLog("StateFuncNetwork"), 2);
        EXPECT_EQ(Row(scene::BootItem::RomCheck).state, BootItemState::Ok);
        runUntilLog("Stopping SoftwareWatchdog");
        // The list stays; then a frame ends the wait, one decides, and one changes the scene.
        EXPECT_EQ(RunUntil(app, [] { return !framework::FindProcess(framework::SceneId::Boot); }), 61 + 3);
        EXPECT_EQ(Row(scene::BootItem::Printer).state, BootItemState::Hidden);
    });
}

TEST_F(Attract, AFailedShopReportIsRetriedAfterFiveMinutes) {
    m_game.Run([](CApp& app) {
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::TitleDemoFlow));
        // The fault is set before the report is sent, so that the first report fails and the retry
        // time starts from it.
        cabinet::SetFault(cabinet::Fault::ServiceError, true);
        const auto& request = network::GetServiceRequest<COrbServGameShop>();
        // RunUntil gives a frame count, and 0 frames is a success too, so the result is compared
        // with 0 and not taken as true or false.
        ASSERT_GE(RunUntil(app, [&] { return request.IsPending(); }), 0);
        ASSERT_GE(RunUntil(app, [&] { return !request.IsPending(); }), 0);
        ASSERT_FALSE(request.HasSucceeded());
        int seconds = 0;
        // No frames are run here: the report function is called by hand once for each second of
        // game time, until it sends a new request. The limit of 400 ends the loop if no retry
        // comes.
        for (ReportCabinetStatus(); !request.IsPending() && seconds < 400; ReportCabinetStatus()) {
            zel::SleepFor(std::chrono::seconds(1));
            ++seconds;
        }
        EXPECT_NEAR(seconds, 300, 1);
    });
}

// The main menu and the system information page report the cabinet's state as the warning scene does, so that a
// cabinet left in its test menu goes on reporting.
TEST_F(Attract, TheTestMenuReportsTheCabinetsState) {
    m_game.Run([](CApp& app) {
        const auto& request = network::GetServiceRequest<COrbServGameShop>();
        // Makes a report due and then just runs frames, so a request can only come from the scenes
        // that are running. True means that one was sent within 30 frames.
        const auto reportSoon = [&] {
            network::RestartCabinetStatusReports();
            constexpr int kFrames = 30;
            for (int frame = 0; frame < kFrames; ++frame, app.RunFrame()) {
                if (request.IsPending())
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::TitleDemoFlow));
        Tap(app, Button::Test);
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::MainTestMenu));
        // A request still under way from before would make reportSoon succeed at once, so it is
        // waited out first.
        RunUntil(app, [&] { return !request.IsPending(); });
        EXPECT_TRUE(reportSoon());
        // Up from the first row: GAME MODE, the licence page, then the system information.
        for (int row = 0; row < 3; ++row)
            Tap(app, Button::BtA);
        Tap(app, Button::Start);
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::SystemInfoTestMenu));
        RunUntil(app, [&] { return !request.IsPending(); });
        EXPECT_TRUE(reportSoon());
    });
}

// On free play neither SERVICE held nor a coin starts the game from the warning scene; START does.
TEST_F(Attract, OnFreePlayOnlyStartEndsTheWarningScene) {
    m_game.Run([](CApp& app) {
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::Warning));
        gamedata::GameData<CCabinetSettingGameData>().coin.freePlay = true;
        ASSERT_GE(RunUntil(app, [] { return framework::GetBootMarks().makerLogoShown; }), 0);
        // Looks for the scene before each frame and stops at the first one without it. False means
        // it was still there at each look, here over 90 frames or a second and a half.
        const auto warningLeft = [&](int frames) {
            for (int frame = 0; frame < frames; ++frame, app.RunFrame()) {
                if (!framework::FindProcess(framework::SceneId::Warning))
                    return true;
            }
            return false;
        };
        constexpr int kHeldFrames = 90;
        cabinet::SetButton(Button::Service, true);
        EXPECT_FALSE(warningLeft(kHeldFrames));
        // SERVICE is let go before the coin goes in, so that each input is tried by itself.
        cabinet::SetButton(Button::Service, false);
        cabinet::InsertCoin();
        EXPECT_FALSE(warningLeft(kHeldFrames));
        Tap(app, Button::Start);
        EXPECT_TRUE(warningLeft(kHeldFrames));
    });
}

TEST_F(Attract, APendingTaxUpdateIsSavedAndToldOnce) {
    m_game.options.region = 'j';
    m_game.Run([](CApp& app) {
        // The flag is a reference into the scene's state and must be set before the version check
        // scene is reached, which reads it.
        scene::IsTaxUpdatePending() = true;
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::ConfigVersionCheck));
        RunFrames(app, 80);
        EXPECT_TRUE(framework::FindProcess(framework::SceneId::ConfigVersionCheck));
        // The settings are loaded back from the cabinet's storage, which proves that the update
        // was saved and not just applied in memory.
        CTaxRateSettings stored;
        EXPECT_TRUE(gamedata::LoadCabinetBlock(stored));
        EXPECT_EQ(stored.phase, 2u);
        // The flag is raised a second time, now with phase 2 already stored. By the time the game
        // is back at the warning scene, it must have been dropped.
        scene::IsTaxUpdatePending() = true;
        Tap(app, Button::Test);
        LeaveTestMenuByGameMode(app);
        EXPECT_TRUE(RunUntilScene(app, framework::SceneId::Warning));
        EXPECT_FALSE(scene::IsTaxUpdatePending());
    });
}

TEST_F(Attract, TheWarningSceneCleansUpOnlyWhenAsked) {
    for (const bool asked : {false, true}) {
        m_game.Run([&](CApp& app) {
            ASSERT_TRUE(RunUntilScene(app, framework::SceneId::Warning));
            // The folder is made while the warning scene is up, and the request is set before the
            // scene can leave.
            CreateFolderRecursive("../ac2/");
            gamedata::GameData<CCommonGameData>().cleanUpRequested = asked;
            ASSERT_TRUE(RunUntilScene(app, framework::SceneId::Title));
            // Removing the folder is the probe. It fails if the clean-up has already taken the
            // folder away, and otherwise succeeds, which also clears it for the next turn.
            EXPECT_EQ(zel_fs_rmdir("../ac2") != 0, asked);
        });
    }
}

TEST_F(Attract, TheLastPlayersCrewAndRetryAreDroppedOnTheWayToTheTestMode) {
    m_game.Run([](CApp& app) {
        // Shows the shared crew and returns the id that was loaded. The arguments are the same
        // both times, so the id tells whether the preload still holds: 14 before the test mode,
        // the default crew after it. One frame runs before the wait so that loading can begin;
        // otherwise the wait could end before there is anything to wait for.
        const auto showSharedCrew = [&] {
            const auto crew = GetSharedCrewComponent();
            crew->Create(0, 0, 0);
            app.RunFrame();
            RunUntil(app, [&] { return !crew->IsLoading(); });
            crew->Update();
            RunFrames(app, 2);
            EXPECT_NE(crew->GetMotionText(), "");
            return crew->GetLoadedCrewId();
        };
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::Warning));
        constexpr std::uint32_t kCrewWithModel = 14;
        live2d::PreloadSharedCrew(kCrewWithModel, framework::ToNumber(framework::SceneId::CardEntry));
        EXPECT_EQ(showSharedCrew(), kCrewWithModel);
        // A retry asked for as the last premium result closed goes with its credit.
        IsPremiumTimeRetryPending() = true;
        Tap(app, Button::Test);
        RunFrames(app, 10);
        EXPECT_EQ(showSharedCrew(), static_cast<std::uint32_t>(gamedata::kDefaultCrew));
        EXPECT_FALSE(IsPremiumTimeRetryPending());
    });
}

TEST_F(Attract, AFailedCardReaderLeavesTheButtonsWorking) {
    // The fault is set from the hook after the boot, ahead of the callback that runs the frames,
    // so the check list meets it.
    m_game.afterBoot = [] { cabinet::SetFault(cabinet::Fault::ReaderMissing, true); };
    m_game.Run([](CApp& app) {
        RunUntil(app, [] { return !scene::GetErrorStatus().GetText(CErrorStatus::kTitle).empty(); });
        EXPECT_EQ(scene::GetErrorStatus().GetText(CErrorStatus::kCode), "5-1505-0000");
        // The error is on show and the boot scene stays, yet a held button must still be read.
        cabinet::SetButton(Button::Test, true);
        RunFrames(app, 5);
        EXPECT_TRUE(IOUtility::IsHeld(IO::Switch::Test));
        EXPECT_TRUE(framework::FindProcess(framework::SceneId::Boot));

        // The named error takes over from the reader's, and its number fills the last four digits:
        // 7 gives 0007. A second call with the same name is turned down and leaves the 7 in place.
        EXPECT_TRUE(scene::GetErrorStatus().SetErrorByName("COMRT", 7));
        EXPECT_FALSE(scene::GetErrorStatus().SetErrorByName("COMRT", 8));
        EXPECT_EQ(scene::GetErrorStatus().GetText(CErrorStatus::kCode), "5-2000-0007");
        EXPECT_TRUE(scene::GetErrorStatus().OffersTestMode());
    });
}

TEST_F(Attract, TermsAreAskedUntilTheyAreAccepted) {
    const test::TemporaryFolder overlay;
    std::stringstream service;
    service << std::ifstream(test::CheckoutFolder() / "content/service/service.xml").rdbuf();
    std::string text = service.str();
    // Overwrites the first character of the version in a copy of the service's file, so that the
    // terms count as new. The element must be in that file and must not be empty.
    text[text.find("<terms_version>") + std::strlen("<terms_version>")] = '1';
    std::filesystem::create_directories(overlay.Path() / "data/service");
    std::ofstream(overlay.Path() / "data/service/service.xml") << text;
    m_game.options.overlay = overlay.Path();
    m_game.Run([&](CApp& app) {
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::NetworkConfirm));
        RunFrames(app, 10);
        // TEST by itself opens the test mode here. With SERVICE held it answers the terms instead,
        // as the second half of the test shows.
        Tap(app, Button::Test);
        EXPECT_TRUE(m_log.Contains("in TESTMODE_FLOW"));
        LeaveTestMenuByGameMode(app);
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::NetworkConfirm));
        cabinet::SetButton(Button::Service, true);
        RunFrames(app, 10);
        Tap(app, Button::Test);
        // One press is not enough to accept: the first must leave the scene where it is, and the
        // second moves on to the update check.
        EXPECT_FALSE(framework::FindProcess(framework::SceneId::OnlineUpdate));
        Tap(app, Button::Test);
        EXPECT_TRUE(framework::FindProcess(framework::SceneId::OnlineUpdate));
        // SERVICE was held all through the answer, and that must not have added a credit.
        EXPECT_EQ(ulm_credit_get_status().credits, 0);
    });
}

TEST_F(Attract, TheUpdateCheckEndsAsSoonAsTheServiceHasAnswered) {
    constexpr int kCompleteMessageFrames = 180;
    m_game.Run([&](CApp& app) {
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::OnlineUpdate));
        const int frames = RunUntil(app, [] { return !framework::FindProcess(framework::SceneId::OnlineUpdate); });
        // The message stays for 180 frames, or three seconds. Less than ten frames may come on
        // top, so no fixed waiting time for the answer would fit.
        EXPECT_GE(frames, kCompleteMessageFrames);
        EXPECT_LT(frames, kCompleteMessageFrames + 10);
    });
}

TEST_F(Attract, TheBootLaysOutTheAppealCardMessages) {
    m_game.Run([&](CApp& app) {
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::Warning));
        // Glyphs in the cache by the warning scene mean that the messages were laid out during the
        // boot, before any card is shown.
        EXPECT_GT(AppealCardFontUtility::GetFont().GetCachedCount(), 0);
        EXPECT_TRUE(m_log.Contains("AppealCardMessage Font TextureUsage = "));
    });
}

TEST_F(Attract, TheTitleShowsIdsAndTurnsCardsAwayBeforeClosing) {
    m_game.Run([&](CApp& app) {
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::TitleDemoFlow));
        CreateFolderRecursive("debug/dump");
        // Whole, this report would not fit in memory: it is sent as one over the size, and removed.
        zel::WriteFile(platform::kCrashReportFile, "libquill;x10;x0r\n");
        // The file is written through the game's file system but grown on the host's, which needs
        // the host path behind the game's path.
        std::filesystem::resize_file(*zel_fs_host_path(platform::kCrashReportFile), test::kLargerThanMemory);
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::Title));
        EXPECT_FALSE(FileExists(platform::kCrashReportFile));
        EXPECT_TRUE(m_log.Contains("game.qm6_exception: 0/0"));

        const auto& ids = *framework::FindProcess<CDispSerialNumber>(framework::SceneId::SerialNumberDisplay);
        Tap(app, Button::Start);
        Tap(app, Button::Start);
        // The third press of START is held. The ids appear after about 120 frames, or two seconds,
        // and stay for exactly 1200 frames after the button is let go.
        cabinet::SetButton(Button::Start, true);
        EXPECT_NEAR(RunUntil(app, [&] { return ids.IsShown(); }), 120, 3);
        cabinet::SetButton(Button::Start, false);
        EXPECT_EQ(RunUntil(app, [&] { return !ids.IsShown(); }), 1200);

        gamedata::ShopCloseSettings& closing = gamedata::GameData<CCabinetSettingGameData>().game.shopClose;
        // Sets the closing time to the minute after the present one. At 12:00:30 the day is 43230
        // seconds old, which is minute 720, so the shop closes at 721.
        closing = {true, gamedata::GetCabinetTime() % gamedata::kSecondsPerDay / gamedata::kSecondsPerMinute + 1};
        ShopClosingUtilitySpace::GetShopClosingWatch().Reset();
        cabinet::SetCard(cabinet::Card::FromText("E004010203040506"));
        // Earlier reports are cleared, so that the empty list expected below speaks for the
        // closing scene alone.
        zel::ClearMissingReports();
        EXPECT_TRUE(RunUntilScene(app, framework::SceneId::ShopClosing));
        RunFrames(app, 60);
        EXPECT_FALSE(m_log.Contains("in CARD_ENTRY_SCENE"));
        EXPECT_THAT(zel::MissingReports(), testing::IsEmpty());
    });
}

TEST_F(Attract, TheTitleWaitsTwentyEightSecondsAfterItsOpening) {
    m_game.Run([](CApp& app) {
        constexpr int kOpeningFrames = 96, kShutterFrames = 20;
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::Title));
        // The sum is 96 + 1680 + 20 = 1796 frames, give or take 8.
        EXPECT_NEAR(RunUntil(app, [] { return !framework::FindProcess(framework::SceneId::Title); }),
                    kOpeningFrames + 28 * 60 + kShutterFrames, 8);
    });
}

TEST_F(Attract, TheTitleMusicIsHeardAtFullLevel) {
    m_game.Run([](CApp& app) {
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::Title));
        RunFrames(app, 10);
        const auto music = CtrlSound::FindSound(Sound::Bank::TitleMusic, 0);
        ASSERT_TRUE(music);
        EXPECT_TRUE(music->IsPlaying());
        EXPECT_FLOAT_EQ(music->GetLevel(), 1.0f);
    });
}

TEST_F(Attract, ASceneWithoutItsPackageRestsOnTheDataError) {
    for (const auto& [package, scene] :
         {std::pair("warning.ifs", framework::SceneId::Warning), {"title.ifs", framework::SceneId::Title}}) {
        // Each turn has its own folder, so that just one package is damaged at a time and the game
        // can get as far as the scene under test.
        const test::TemporaryFolder overlay;
        std::filesystem::create_directories(overlay.Path() / "data/graphics/ver06");
        std::ofstream(overlay.Path() / "data/graphics/ver06" / package) << "damaged";
        m_game.options.overlay = overlay.Path();
        m_game.Run([&](CApp& app) {
            // The error kind is kept outside the game run. Without this, the second turn could
            // pass on the error left by the first.
            framework::SetDataErrorKind(framework::DataErrorKind::None);
            ASSERT_TRUE(RunUntilScene(app, scene));
            RunFrames(app, 300);
            EXPECT_TRUE(framework::FindProcess(scene));
            EXPECT_EQ(framework::GetDataErrorKind(), framework::DataErrorKind::Graphic);
            // Even a scene that rests on the error must let the operator into the test mode.
            Tap(app, Button::Test);
            EXPECT_FALSE(framework::FindProcess(scene));
        });
    }
}

TEST_F(Attract, TheServicesPagesAndTickerKeepTheirOrderAndTime) {
    m_game.options.overlay = test::CheckoutFolder() / "tests/scenarios/attract/notices";
    m_game.Run([](CApp& app) {
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::TitleDemoFlow));
        std::vector<int> keys;
        for (const scene::StoreInfoEntry& entry : scene::CollectStoreInfoEntries())
            keys.push_back(entry.sortKey);
        EXPECT_THAT(keys, ElementsAre(10, 20, 30));

        // A pager made by hand with a single page, so its 600 updates are the time of that page
        // alone.
        CStoreInfoPager pager({scene::StoreInfoEntry{.durationFrames = 600}});
        int frames = 0;
        for (; !pager.IsFinished(); ++frames)
            pager.Update();
        EXPECT_EQ(frames, 600);

        ui::NoticeTicker& ticker = ui::GetNoticeTicker();
        ticker.Setup(true);
        const float start = ticker.GetScrollPosition();
        // One lap is the text's width plus the screen's 1080, and the text starts half a lap in.
        // With a width of 920 the lap is 2000 and the start 1000; after 2000 steps the text must
        // be back there.
        const int lap = ticker.GetWidth() + 1080;
        EXPECT_EQ(start, lap / 2);
        for (int frame = 0; frame < lap; ++frame)
            ticker.Scroll();
        EXPECT_NEAR(ticker.GetScrollPosition(), start, 0.5);
    });
}

TEST_F(Attract, TheEcoNoticeComesAfterThreeMinutesAndGoesWithACredit) {
    m_game.options.region = 'j';
    m_game.Run([](CApp& app) {
        ASSERT_TRUE(RunUntilScene(app, framework::SceneId::Warning));
        // Default settings take the place of the cabinet's own, so that the time measured does not
        // depend on them.
        gamedata::GameData<CCabinetSettingGameData>().eco = {};
        auto& notices = *framework::FindProcess<CNetworkInformation>(framework::SceneId::NetworkInformation);
        int frames = 0;
        // Update is called directly, without running frames. Three minutes are 180 * 60 = 10800
        // calls, and the limit of 20000 ends the loop if the notice does not come.
        for (; !notices.IsEcoShown() && frames < 20000; ++frames)
            notices.Update();
        EXPECT_NEAR(frames, 180 * 60, 5);
        ulm_credit_coin_throw(2);
        // The credit counts once it is on the disc, a frame later.
        zel::SleepFor(std::chrono::milliseconds(16));
        notices.Update();
        EXPECT_FALSE(notices.IsEcoShown());
    });
}

TEST_F(Attract, TheMainFlowsMapFollowsTheMode) {
    using enum framework::SceneId;
    // The next scene depends on the mode, the finished scene and its result. After CardEntry in
    // normal mode a result of 1 leads to the tutorial, while 0x100 goes the same way as 0. The
    // reserved mode goes back to the title flow even with a result of 1.
    const struct {
        gamedata::GameMode mode;
        framework::SceneId finished;
        framework::SceneValue result;
        framework::SceneId expected;
    } cases[] = {
        {gamedata::GameMode::Normal, CardEntry, 0, MusicSelect},
        {gamedata::GameMode::Normal, CardEntry, 1, Tutorial},
        {gamedata::GameMode::Normal, CardEntry, 0x100, MusicSelect},
        {gamedata::GameMode::Reserved, CardEntry, 1, TitleDemoFlow},
        {gamedata::GameMode::SkillAnalyzer, Tutorial, 0, SkillLevelSelect},
        {gamedata::GameMode::SingleBattle, CardEntry, 0, ArenaMatchMake},
        {gamedata::GameMode::MegamixBattle, MusicSelect, framework::SceneValue::Of(1), MegamixBattle},
        {gamedata::GameMode::Normal, MusicSelect, framework::SceneValue::Of(1), Game},
        {gamedata::GameMode::Normal, MusicSelect, 0, TotalResult},
        {gamedata::GameMode::Normal, Game, MusicSelect, MusicSelect},
        {gamedata::GameMode::Normal, Game, 0, Result},
        {gamedata::GameMode::Normal, TotalResult, 0, GameOver},
        {gamedata::GameMode::Normal, MyRoom, 0, TestModeFlow},
    };
    m_game.Run([&](CApp& app) {
        ASSERT_TRUE(RunUntilScene(app, OnlineUpdate));
        for (const auto& c : cases) {
            // The mode is not an argument: the map reads it from the credit, so it has to be set
            // before each call. A failing row is reported by its index.
            gamedata::GetCreditState().gameMode = c.mode;
            EXPECT_EQ(app::GetNextMainScene(c.finished, c.result).id, c.expected) << &c - cases;
        }

        // START held past the end of the premium time plays the last track once more, and only once.
        gamedata::GetCreditState().gameMode = gamedata::GameMode::PremiumTime;
        // The retry takes its track and chart from the last stage recorded, so a record has to be
        // there before the map is asked.
        StageRecord last;
        last.musicId = 87;
        last.difficulty = 2;
        gamedata::GetStageResults().AddStage(last);
        IsPremiumTimeRetryPending() = true;
        // The first call uses up the pending retry. The same call again, a few lines below, finds
        // none and goes on to the total result.
        const app::NextScene retry = app::GetNextMainScene(Result, 0);
        EXPECT_EQ(retry.id, Game);
        const auto stage = retry.param.As<GameMusicData>();
        ASSERT_TRUE(stage);
        EXPECT_EQ(stage->musicId, 87);
        EXPECT_EQ(stage->chart, 2);
        EXPECT_EQ(app::GetNextMainScene(Result, 0).id, TotalResult);
        // The stage results are shared game data, so the record made here is taken out again.
        gamedata::GetStageResults().Reset();
    });
}

TEST_F(Attract, DeveloperSwitchesWorkOnlyAtATestLocation) {
    // The same file is written for both locations, but its automatic start of 3 must take effect
    // only at the second.
    for (const auto& [location, agingMode] : {std::pair("TEST_LOCATION_1", 0u), {"TEST_LOCATION_2", 3u}}) {
        m_game.options.settings = {{location, "QM000001"}};
        m_game.afterBoot = [] {
            CreateFolderRecursive("../");
            EXPECT_TRUE(zel::WriteFile(io::kDeveloperConfigFile, "[DEBUG]4 [DEBUGAUTOSTART]3\r\n#[DATE]5\n[USERID]x"));
        };
        m_game.Run([&](CApp& app) {
            ASSERT_TRUE(RunUntilScene(app, framework::SceneId::OnlineUpdate));
            const io::DeveloperConfig& config = io::GetDeveloperConfig();
            EXPECT_EQ(config.agingMode, agingMode);
            // The date's line begins with a # and is skipped, so the date stays 0.
            EXPECT_EQ(config.date, 0);
            constexpr int kUnlock = qzio::kTenKeyVoid;
            // The 4 follows just two unlock keys, while the 2 and the 6 follow three. The flags
            // must end at 6 at both locations, but the last 5 may change the aging mode only where
            // one was already set.
            for (const int key : {kUnlock, kUnlock, 4, kUnlock, kUnlock, kUnlock, 2, kUnlock, kUnlock, kUnlock, 6, 5})
                io::HandleDebugKey(key);
            EXPECT_EQ(config.debugFlags, 6u);
            EXPECT_EQ(config.agingMode, agingMode ? 5u : 0u);
        });
    }
    // The hook is still in place, so the file is written for this run too. With no location set it
    // must stay unread, which the kNotRead value shows.
    m_game.options.settings = {};
    m_game.Run([](CApp& app) {
        RunUntilScene(app, framework::SceneId::OnlineUpdate);
        EXPECT_EQ(io::GetDeveloperConfig().debugFlags, io::DeveloperConfig::kNotRead);
    });
}

TEST(ExceptionReportUpload, GivesUpAfterThreeAttemptsAndKeepsTheFile) {
    struct FailingSender final : platform::IDebugDumpSender {
        // Keeps the text and returns true, so sending seems to start well and the failure shows
        // only in GetStatus.
        bool Send(std::string_view text) override { return sent.emplace_back(text), true; }
        Status GetStatus() const override { return Status::Failed; }
        std::vector<std::string> sent;
    } sender;
    const test::Sandbox sandbox;
    sandbox.Put(platform::kCrashReportFile, "a\r\nb");
    // Step returns true once the upload has nothing more to do, so it is called until then; the
    // work is all in the condition.
    for (scene::ExceptionReportUpload upload; !upload.Step(sender);) {
    }
    // The line break "\r\n" is sent as one comma. Three equal texts are the three attempts, each
    // with the whole report.
    EXPECT_THAT(sender.sent, ElementsAre("a,b", "a,b", "a,b"));
    EXPECT_TRUE(FileExists(platform::kCrashReportFile));
}

TEST(ExceptionReportUpload, LogsAReportThatCannotBeReadAndSendsNothing) {
    struct Sender final : platform::IDebugDumpSender {
        bool Send(std::string_view text) override { return sent.emplace_back(text), true; }
        Status GetStatus() const override { return Status::Done; }
        std::vector<std::string> sent;
    } sender;
    const test::Sandbox sandbox;
    const test::LogCapture log;
    // A file put below the report's path turns that path into a folder: it exists, but cannot be
    // read as a file.
    sandbox.Put(std::string(platform::kCrashReportFile) + "/inside", "");
    EXPECT_TRUE(scene::ExceptionReportUpload().Step(sender));
    EXPECT_TRUE(sender.sent.empty());
    EXPECT_EQ(log.Count("debug/dump/exception.txt cannot be read; it is not sent"), 1);
}

TEST(NoticeTicker, TheServicesTextIsNoFormat) {
    // The first %s takes the argument, %% becomes %, and everything else stays as written. In the
    // second row the argument "%d" is not expanded again, and the %n, the second %s and the lone %
    // at the end are kept. In the third, %% is read as a pair first, so the s after it is plain
    // text.
    const struct {
        std::string_view pattern, argument, shown;
    } cases[] = {
        {"[sz:32]%s are 100%% free all day today", "Tutorials", "[sz:32]Tutorials are 100% free all day today"},
        {"%s: 5%% %n %s %", "%d", "%d: 5% %n %s %"},
        {"%%s %s", "x", "%s x"},
        {"no argument", "x", "no argument"},
        {"", "x", ""},
    };
    for (const auto& [pattern, argument, shown] : cases)
        EXPECT_EQ(ui::ExpandTickerText(pattern, argument), shown) << pattern;
    // The text is cut at 1024 characters, however long the argument is.
    EXPECT_EQ(ui::ExpandTickerText("%s", std::string(2000, 'a')).size(), 1024U);
}

TEST(EcoPeriod, MayRunOverMidnightOrCoverTheDay) {
    gamedata::EcoSettings eco;
    // Times are minutes of the day. The first period runs from 23:00 over midnight to 6:00, the
    // second from 10:00 to 11:00. In the other pattern, a period from 0 to 0 stands for the whole
    // day.
    eco.patterns = {{{{{1380, 360}, {600, 660}}}, {{{0, 0}, {1, 2}}}}};
    eco.days = {gamedata::EcoSettings::DayChoice::Pattern1, gamedata::EcoSettings::DayChoice::Pattern2,
                gamedata::EcoSettings::DayChoice::Off};
    // The last minute of a period still belongs to it: 360 is inside and 361 is not. Minute 1379
    // is one short of the start at 1380.
    for (const auto& [minute, inside] : {std::pair(0, true), {360, true}, {361, false}, {660, true}, {1379, false}})
        EXPECT_EQ(ui::IsInEcoPeriod(eco, 0, minute), inside) << minute;
    // Day 1 uses the second pattern, where 777 lies far outside the period from 1 to 2, so the
    // answer comes from the whole-day period.
    EXPECT_TRUE(ui::IsInEcoPeriod(eco, 1, 777));
    EXPECT_FALSE(ui::IsInEcoPeriod(eco, 2, 0));
}

}  // namespace
