// The common widgets in the running game, with their real layouts. WIDGET_SHOTS names a folder for screenshots.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <utility>

#include "framework/process_dispatcher.h"
#include "framework/sub_monitor.h"
#include "gamedata/battle/battle_matching.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/course/course_result.h"
#include "gamedata/course/skill_records.h"
#include "gamedata/credit_state.h"
#include "gamedata/customize/backgrounds.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/switches/event_params.h"
#include "host/cabinet/cabinet.h"
#include "host/display/window.h"
#include "host/gfx/capture.h"
#include "host/gfx/device.h"
#include "host/gfx/image.h"
#include "host/gfx/storage.h"
#include "host/zel/missing.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/render/draw_callbacks.h"
#include "qz2d/render/render_context.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "scene/card_entry/common/card_entry_packages.h"
#include "scene/card_entry/mode_select/mode_select_component.h"
#include "scene/card_entry/windows/pin_windows.h"
#include "scene/events/course/skill_level_courses.h"
#include "scene/events/course/skill_level_panel.h"
#include "scene/music_select/scene_layout.h"
#include "scene/result/total/achievement_window.h"
#include "scene/result/total/skill_name_dialog.h"
#include "sound/ctrl_sound.h"
#include "tests/support/game_run.h"
#include "tests/support/holding_preload_queue.h"
#include "tests/support/layer_stage.h"
#include "ui/background/menu_background.h"
#include "ui/component/clip_frame_counter.h"
#include "ui/component/widget_assets.h"
#include "ui/level_select/level_select.h"
#include "ui/news/news_frame.h"
#include "ui/overlays/system_overlay.h"
#include "ui/profile/kelvance_component.h"
#include "ui/profile/radar_chart.h"
#include "ui/profile/skill_panel.h"
#include "ui/touch/touch_button.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"
#include "ui/windows/drama_window.h"
#include "ui/windows/item_unlock_window.h"
#include "ui/windows/message_window.h"
#include "ui/windows/music_unlock_window.h"
#include "ui/windows/please_wait_frame.h"
#include "ui/windows/yes_no_window.h"

using namespace std::chrono_literals;
using testing::EndsWith;

namespace {

// The base priority of the widgets under test. Other layers are placed relative to it, such as the
// menu background at kFront + 14 = 20 and the loading layers at kFront + 4 = 10, so a change here
// moves them together.
constexpr QZ2D::Priority kFront = 6;

// The fixture boots the game, and a test's body then drives its widgets by hand through two
// callbacks, m_step and m_draw, which Frames calls before it lets the game run a frame. The
// widgets are locals of the body, so the callbacks hold references that are good just as long as
// those locals live.
class MenuWidgets : public testing::Test {
protected:
    /// Runs the body once the game has booted; nothing but a crew's portrait may be missing afterwards.
    void Run(const std::function<void()>& body) {
        // The game calls this back once it can run frames. Frames uses m_app without checking it,
        // so it and the helpers built on it work inside the body and not before Run.
        m_game.Run([&](CApp& app) {
            m_app = &app;
            // No widget is set yet, so this runs plain game frames. The first check guards the
            // second: the music data has to exist before music 87, which many tests use, is looked
            // up.
            Until([] { return gamedata::FindGameData<CMusicInfoGameData>() && FindMusic(87); });
            // The attract scenes stay out of the way.
            CProcessDispatcher::Current()->GetMail().Send(framework::SceneId::MainFlow, ProcessMailKind::UpdateOff);
            // The frames give the message time to act. What was reported missing up to here is
            // then forgotten, so that the check after the body judges the body alone.
            Frames(60);
            zel::ClearMissingReports();
            CMenuBG2::GetInstance().Show(kFront + 14);
            body();
            // The body's widgets are gone once it has returned, while the callbacks still refer to
            // them. They are emptied before another frame could call them.
            m_step = m_draw = {};
        });
        // An empty list passes too. A test that expects other reports has to check and clear them
        // before its body ends.
        EXPECT_THAT(zel::MissingReports(), testing::Each(testing::HasSubstr("/crew_icon/")));
    }

    // Makes the widget the one that Frames updates and draws. It keeps a reference and takes no
    // ownership, so the widget has to outlive the frames run with it, or be replaced by a later
    // call.
    void Own(auto& widget) {
        m_step = [&widget] { widget.Update(); };
        // A widget without a Draw of its own leaves m_draw as it was, so what an earlier widget
        // set there goes on being called.
        if constexpr (requires { widget.Draw(); })
            m_draw = [&widget] { widget.Draw(); };
    }

    // The step comes before the draw, so that a frame shows the state just reached, and both come
    // before the game's frame, which takes up what was drawn.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            if (m_step)
                m_step();
            if (m_draw)
                m_draw();
            m_app->RunFrame();
        }
    }

    /// Gives the frames that it took, at least one.
    int Until(const std::function<bool()>& done) {
        // A frame runs before the first check, so a condition that already holds still costs one
        // frame and gives 1. The limit is 9999 frames.
        for (int frames = 1; frames < 10000; ++frames) {
            Frames(1);
            if (done())
                return frames;
        }
        // This failure does not end the test: the caller goes on with -1, which the tests that
        // compare the count with an expected length then report as well.
        ADD_FAILURE() << "it never came about";
        return -1;
    }

    // The release is stamped 50 ms after the press, so one call makes a whole key stroke. Nothing
    // happens until frames run, and the caller has to run them.
    static void PressStart() {
        cabinet::SetButton(cabinet::Button::Start, true);
        cabinet::SetButton(cabinet::Button::Start, false, cabinet::Now() + 50ms);
    }

    /// The main screen as the next frame draws it, texts and all; empty without drawing.
    gfx::Image Picture(bool draw = true) {
        // A frame begins by dropping the texts that were queued before it.
        const QZ2D::DrawHook texts = QZ2D::AddDrawCallback(QZ2D::DrawList::Group, QZ2D::kMainScreenGroup, [&](int) {
            // The widget is drawn a second time from within the game's frame. Frames has drawn it
            // before the frame began, and the texts queued then are the ones dropped.
            if (m_draw)
                m_draw();
        });
        // The switch goes on for this frame and off after the capture, so the frames that follow
        // run without drawing the screen. With draw false the frame still runs, and an empty image
        // is returned.
        gfx::SetScreenDrawing(draw);
        Frames(1);
        gfx::Image picture = draw ? gfx::CaptureScreen(display::Screen::Main) : gfx::Image{};
        gfx::SetScreenDrawing(false);
        return picture;
    }

    // Runs exactly one frame whether or not WIDGET_SHOTS is set, so the frame counts in the tests
    // come out the same with and without screenshots. That frame is the extra 1 in sums such as 30
    // + 1 = 31.
    void Shot(const std::string& name) {
        const char* folder = std::getenv("WIDGET_SHOTS");
        const gfx::Image picture = Picture(folder != nullptr);
        if (folder) {
            // The stream does not create the folder, and a file that cannot be opened is passed
            // over without a failure.
            std::ofstream file(folder + ("/" + name) + ".png", std::ios::binary);
            std::ranges::copy(gfx::EncodePng(picture), std::ostreambuf_iterator(file));
        }
    }

    // Members are made in this order and destroyed in reverse, so the log capture is there before
    // the game run and outlasts it.
    test::LogCapture m_log;
    test::GameRun m_game;
    CApp* m_app = nullptr;
    std::function<void()> m_step;
    std::function<void()> m_draw;
};

}  // namespace

// Follows the timer by counting frames, at 60 to the second: from 30 down to 0, with two kinds of
// hold at 10, and then on to the moment when time is up. A second overlay in the premium mode
// comes after it.
TEST_F(MenuWidgets, TheCountdownWarnsAndRunsOutASecondAfterZero) {
    Run([&] {
        CmnSysOverlay& overlay = CmnSysOverlay::Get(0, CmnSysOverlay::TimerMode::Seconds, kFront);
        Own(overlay);
        overlay.SetTitle("title_entry");
        overlay.SetOperation("operation_ms_sel");
        overlay.SetupTimer(30);
        overlay.ShowTimer();
        overlay.ResumeTimer();
        // From 30 to 11 is 19 seconds, so 19 * 60 = 1140 frames, with room for 21 more or fewer.
        EXPECT_NEAR(Until([&] { return overlay.GetTimeLeft() == 11; }), 19 * 60, 21);
        // The warning belongs to 10 and not to 11, so its sound is checked on both sides of that
        // step.
        EXPECT_FALSE(CtrlSound::IsPlaying(Sound::Bank::System, 85));
        Until([&] { return overlay.GetTimeLeft() == 10; });
        EXPECT_TRUE(CtrlSound::IsPlaying(Sound::Bank::System, 85));
        EXPECT_TRUE(CtrlSound::IsPlaying(Sound::Bank::VoiceSystem, 2));

        CmnSysOverlay::SetCountdownHold(true);
        Frames(5);
        // Ending the hold with false leaves the countdown stopped. The 200 frames below are more
        // than three seconds, and the timer still reads 10.
        CmnSysOverlay::SetCountdownHold(false);
        overlay.SetTitle("title_modesel");
        Frames(200);
        EXPECT_EQ(overlay.GetTimeLeft(), 10u);
        Shot("overlay");
        // A hold that ends by its release starts the countdown again by itself.
        CmnSysOverlay::SetCountdownHold(true);
        Frames(5);
        CmnSysOverlay::ReleaseCountdownHold();
        // After ReleaseCountdownHold the timer needs no ResumeTimer: one second later, about 60
        // frames, it reads 9.
        EXPECT_NEAR(Until([&] { return overlay.GetTimeLeft() == 9; }), 60, 2);
        Until([&] { return overlay.GetTimeLeft() == 0; });
        // Zero on the display is not yet the end. Time is up a further 60 frames after the timer
        // first reads 0.
        EXPECT_NEAR(Until([&] { return overlay.IsTimeUp(); }), 60, 1);
        // The overlay is shared and was fetched for the Seconds mode, so it is destroyed before
        // Get asks for another mode. m_step still refers to it until Own below, so no frame may
        // run in between.
        CmnSysOverlay::Destroy();

        // 754 seconds are 12 * 60 + 34, a premium time of 12 minutes and 34 seconds. The shared
        // countdown is armed before the overlay that shows it is fetched.
        GetSharedCountdown().Arm(754s);
        CmnSysOverlay& premium = CmnSysOverlay::Get(0, CmnSysOverlay::TimerMode::PremiumTime, kFront);
        Own(premium);
        premium.SetTitle("title_skill_analyzer");
        premium.AllowHeadphoneKeys(true);
        premium.ShowTimer();
        // The jack is plugged in while the overlay is running, and 40 frames pass before the
        // overlay is asked whether it has noticed.
        cabinet::SetJack(cabinet::Jack::Headphones);
        Frames(40);
        EXPECT_TRUE(premium.AreHeadphonesConnected());
        Shot("premium");
    });
}

// The answer is given while the cursor is still on its way, which is the moment when the old and
// the new choice could be mixed up. The second half moves the cursor by a call in place of the
// knob.
TEST_F(MenuWidgets, AnAnswerCountsWhereTheCursorLands) {
    using Choice = CYesNoWindow::Choice;
    Run([&] {
        CYesNoWindow window;
        ASSERT_TRUE(window.Initialize(kFront));
        Own(window);
        window.Open("[sz:32]Play another credit?", Choice::No);
        Frames(20);
        // The window opened on No. The knob turns left until the window reports Moving and is then
        // stopped, so that the cursor makes this one move.
        cabinet::SpinKnob(cabinet::Knob::Left, -54000);
        Until([&] { return window.GetChoice() == Choice::Moving; });
        cabinet::SpinKnob(cabinet::Knob::Left, 0);
        PressStart();
        Until([&] { return window.IsIdle(); });
        // Start was pressed during the move from No to Yes, so the answer is the choice that the
        // cursor was heading for.
        EXPECT_EQ(window.GetChoice(), Choice::Yes);

        window.Open("[sz:32]Play another credit?", Choice::Yes);
        Frames(20);
        Shot("yes_no");
        // No key is pressed here: Select moves the cursor from Yes to No and answers at the same
        // time.
        window.Select(true);
        Until([&] { return window.IsIdle(); });
        EXPECT_EQ(window.GetChoice(), Choice::No);
    });
}

// Measures in frames how long the windows stay when nobody hurries them. Frames that a test has
// already run before Until, Shot's own among them, are added to the count it returns.
TEST_F(MenuWidgets, WindowsStayForTheirTimes) {
    Run([&] {
        CMessageWindow message;
        Own(message);
        message.Open(kFront, "Your play data has been saved.", CMessageWindow::Mode::Timed);
        Until([&] { return message.IsShown(); });
        PressStart();
        Shot("message");
        // Shot ran one frame after the window was first seen shown, hence the 1. Start was pressed
        // before it, and the total is still 361, so a timed message is not cut short by the key.
        EXPECT_EQ(1 + Until([&] { return !message.IsShown(); }), 361);
        Until([&] { return message.IsClosed(); });

        // The frames that a window takes to leave, added below to the time for which it stays.
        constexpr int kOutFrames = 10;
        CItemUnlockWindow item;
        ASSERT_TRUE(item.Initialize(kFront));
        Own(item);
        // A ticket is not an item that this window shows, so Open refuses it and returns false.
        // The items below are accepted.
        EXPECT_FALSE(item.Open({gamedata::ItemType::Ticket, 1}));
        // The first entry names std::pair so that the list's type can be deduced, and the braced
        // ones after it take that type.
        for (const auto& [type, id] : {std::pair(gamedata::ItemType::AppealCard, 5001),
                                       {gamedata::ItemType::Crew, 4},
                                       {gamedata::ItemType{4}, 10001}}) {
            ASSERT_TRUE(item.Open({type, id}));
            Frames(24);
            Shot("item_" + std::to_string(id));
            // The count starts after 24 frames and Shot's one. The first two items then take about
            // 300 + 10 = 310 frames to go, and item 10001 about 300 - 2 = 298.
            EXPECT_NEAR(Until([&] { return item.IsIdle(); }), 300 + (id == 10001 ? -2 : kOutFrames), 4);
        }

        CMusicUnlockWindow music;
        ASSERT_TRUE(music.Initialize(kFront));
        Own(music);
        music.Open({{87, {true, true, true, true, true}}, {90, {}}}, "[sz:22]100% yours %s");
        Frames(30);
        Shot("music");
        // Two pieces of music are shown one after the other, each with 24 frames to come in, 240
        // to stay and 10 to leave: 2 * 274 = 548. The 31 are the 30 frames above and Shot's one.
        EXPECT_NEAR(31 + Until([&] { return music.IsIdle(); }), 2 * (24 + 240 + kOutFrames), 8);

        PleaseWaitFrame::CPleaseWaitFrame wait;
        // The test loads this window's package itself before Initialize, which the windows above
        // did not ask of it.
        GraphicUtility::LoadIfs(WidgetPackage::kConnect);
        ASSERT_TRUE(wait.Initialize(kFront));
        Own(wait);
        wait.Open("text_wait");
        Until([&] { return wait.IsShown(); });
        Shot("wait");
        // The windows above went by themselves after their time. This one is closed by a call, and
        // is then followed until it is idle.
        wait.Close();
        Until([&] { return wait.IsIdle(); });

        CDramaWindowComponent drama;
        ASSERT_TRUE(drama.Initialize(kFront));
        Own(drama);
        drama.Open(0);
        Frames(40);
        Shot("drama");
        // The drama has two stretches of 1201 frames and 10 frames to leave, 2412 together. 40
        // frames and Shot's one have passed before the count begins.
        EXPECT_NEAR(41 + Until([&] { return drama.IsIdle(); }), 2 * 1201 + kOutFrames, 2);
    });
}

// Tries the ways to hurry a window: pressing Start, holding both FX buttons, and holding Start
// while a real window runs. The first two are tried on a bare component, so that no animation
// blurs the count.
TEST_F(MenuWidgets, AnImpatientPlayerShortensTheWindows) {
    Run([&] {
        // A component with nothing but a skippable wait. NextStep runs when the wait ends, so the
        // flag tells in which frame that was.
        struct Wait : C2DComponent {
            void Begin() {
                // Begin is called twice on the same object, so the flag of the first round has to
                // be cleared here, or the second would seem skipped from the start.
                skipped = false;
                m_skippable = true;
                // With -1 the wait does not run out by itself during the test, so reaching
                // NextStep means that a key ended it.
                WaitFrames(-1);
            }
            void NextStep() override {
                skipped = true;
                WaitForOwner();
            }
            bool skipped = false;
        } wait;
        Own(wait);
        wait.Begin();
        Frames(35);
        // This press, 35 frames into the wait, has not ended it ten frames later. The press after
        // those ten frames ends it within three.
        PressStart();
        Frames(10);
        EXPECT_FALSE(wait.skipped);
        PressStart();
        EXPECT_LE(Until([&] { return wait.skipped; }), 3);

        cabinet::SetButton(cabinet::Button::FxL, true);
        cabinet::SetButton(cabinet::Button::FxR, true);
        // Both FX buttons are down before the wait begins, and they end it in its 13th frame.
        wait.Begin();
        EXPECT_EQ(Until([&] { return wait.skipped; }), 13);
        // The buttons are let go so that they do not hurry the music window below, which is to be
        // shortened by Start alone.
        cabinet::SetButton(cabinet::Button::FxL, false);
        cabinet::SetButton(cabinet::Button::FxR, false);

        CMusicUnlockWindow music;
        ASSERT_TRUE(music.Initialize(kFront));
        Own(music);
        cabinet::SetButton(cabinet::Button::Start, true);
        music.Open({{87, {true}}}, "");
        // With Start held the window comes in and leaves in half the frames, (24 + 10) / 2 = 17,
        // while its 240 frames in between stay whole: 257 for the one piece of music, where it
        // would be 274 without the key.
        EXPECT_NEAR(Until([&] { return music.IsIdle(); }), 240 + (24 + 10) / 2, 5);
    });
}

namespace {

/// The first and the last column inside the box that hold a light yellow pixel, as the texts on the plates are.
std::pair<int, int> LitColumns(const gfx::Image& picture, const QZ2D::Bounds& box) {
    // A pixel counts as lit when red and green are at least 0xC0 = 192 and blue is below it.
    // 0xFFFFFF80 counts, with blue at 128, and plain white does not, because its blue is 255 as
    // well.
    constexpr std::uint32_t kLit = 0xC0;
    const auto channel = [](std::uint32_t pixel, int shift) { return (pixel >> shift) & 0xFF; };
    // The -1 marks that nothing has been found. It is also what a box without a lit pixel returns,
    // so the centre worked out from it is -1 and lies far from a plate on the screen.
    std::pair<int, int> columns{-1, -1};
    // The casts cut off fractions, and the right and bottom edges are not searched themselves.
    for (int x = static_cast<int>(box.left); x < static_cast<int>(box.right); ++x) {
        for (int y = static_cast<int>(box.top); y < static_cast<int>(box.bottom); ++y) {
            const std::uint32_t pixel = picture.At(x, y);
            if (channel(pixel, 16) >= kLit && channel(pixel, 8) >= kLit && channel(pixel, 0) < kLit) {
                // The first column is set once and the last moves along with x: lit columns 12, 13
                // and 20 give {12, 20}. One lit pixel is enough for a column, hence the break.
                columns = {columns.first < 0 ? x : columns.first, x};
                break;
            }
        }
    }
    return columns;
}

}  // namespace

// Takes the one shared loading screen through stages of several kinds. The game mode and the
// battle data are set before SetStage, which is the call that picks what is shown.
TEST_F(MenuWidgets, TheLoadingScreenShowsTheStage) {
    // Answers with the same matching whatever the argument. It is declared outside the body, so it
    // outlives the time for which the game holds a pointer to it.
    struct OneRival final : gamedata::IBattleMatchingSource {
        gamedata::BattleMatching GetMatching(bool) const override { return matching; }
        gamedata::BattleMatching matching;
    } rival;
    // Whoever chose the battle's stage, it is the rival.
    rival.matching.members.fill({.record = {.name = "RIVAL", .appealCardId = 65000, .winStreak = 3}, .joined = true});
    Run([&] {
        gamedata::SetBattleMatchingSource(&rival);
        // The background that Run put up is closed, so it does not share the pictures with the
        // loading screen.
        CMenuBG2::GetInstance().Close();
        CStageLoading& screen = ui::GetStageLoading();
        screen.SetPriority(kFront);
        // A stage whose music does not exist is refused with false, so the stages below are
        // asserted before anything is waited for.
        EXPECT_FALSE(screen.SetStage({.musicId = 3000}));
        ASSERT_TRUE(screen.SetStage({87, 2}));
        Until([&] { return screen.IsReady(); });
        EXPECT_THAT(screen.GetText(CStageLoading::kTitle), EndsWith("Inkwell Sunrise"));
        Shot("loading");
        ASSERT_TRUE(screen.SetStage({1580, 2}));
        // The texts are set by SetStage itself: this one is read without a frame in between,
        // unlike the title above.
        EXPECT_THAT(screen.GetText(CStageLoading::kBpm), EndsWith("95 - 210"));

        gamedata::GetCreditState().gameMode = gamedata::GameMode::ArenaBattle;
        GetBattleProgressData()->requestedKind = ArenaMatchingMode::ArenaLocal;
        // Start comes after the mode and the kind of matching have been chosen, and before the
        // arena progress is used on the next line.
        GetBattleProgressData()->Start(0, 2, {0, 1}, 1);
        // Members 0 and 1 both offer music 90 at 2, so the stage set below is a candidate
        // whichever of them is taken.
        GetBattleProgressData()->GetArenaProgress()->SetStageCandidates({{0, {{90, 2}}}, {1, {{90, 2}}}}, {});
        ASSERT_TRUE(screen.SetStage({90, 2}));
        Until([&] { return screen.IsReady(); });
        Shot("loading_battle");
        const QZ2D::Bounds plate = test::FindShownClip("loading", "serected_usr/win_status_usr").GetScreenBounds();
        const auto [left, right] = LitColumns(Picture(), plate);
        // Lit columns 130 and 170 on a plate from 100 to 200 would both give a centre of 150.
        // Three pixels of difference are allowed, since the glyphs need not fill their outer
        // columns evenly.
        EXPECT_NEAR((left + right) / 2.0, (plate.left + plate.right) / 2.0, 3.0)
            << "the streak is centred on its plate";

        gamedata::GetCreditState().gameMode = gamedata::GameMode::MegamixBattle;
        ASSERT_TRUE(screen.SetStage(CStageLoading::Stage::Megamix()));
        Until([&] { return screen.IsReady(); });
        EXPECT_THAT(screen.GetText(CStageLoading::kTitle), EndsWith("MEGAMIX BATTLE"));
        Shot("loading_megamix");
        // The mode goes back to Normal before the event stages, which are told apart by the two
        // further numbers in the stage.
        gamedata::GetCreditState().gameMode = gamedata::GameMode::Normal;
        ASSERT_TRUE(screen.SetStage({87, 1, 1, 3}));
        Until([&] { return screen.IsReady(); });
        Shot("loading_event");
        ASSERT_TRUE(screen.SetStage({1099, 1, 71, 1}));
        // This stage keeps the screen from being ready for 90 + 7 * 60 = 510 frames, so the wait
        // is measured here and not just sat through.
        EXPECT_NEAR(Until([&] { return screen.IsReady(); }), 90 + 7 * 60, 3);
        Shot("loading_special");
        screen.Release();
        // The game must not keep the pointer to rival, which is a local of this test.
        gamedata::SetBattleMatchingSource(nullptr);
    });
}

// A new card's PIN: the digits typed first, then those typed again, each show one mark.
TEST_F(MenuWidgets, ThePinWindowShowsAMarkForEachDigit) {
    using CardEntryComponent::CCardEntryRegistPassword;
    // Four digits typed and one typed again make five marks: those at 0 to 4 are expected to show
    // and the later ones to be hidden.
    constexpr std::uint32_t kTyped = 4, kConfirmed = 1;
    Run([&] {
        GraphicUtility::LoadIfs(scene::CardEntryPackage::kCardEntry);
        CCardEntryRegistPassword pin;
        ASSERT_TRUE(pin.Initialize(kFront));
        Own(pin);
        pin.Open();
        Until([&] { return pin.IsShown(); });
        pin.SetDigitCounts(kTyped, kConfirmed);
        // The counts are handed over first, and one frame lets the window carry them to its clips
        // before they are looked at.
        Frames(1);
        const auto marks = CCardEntryRegistPassword::kLook.marks;
        for (std::uint32_t mark = 0; mark < marks.size(); ++mark) {
            const std::string path = "pin_usr/" + std::string(marks[mark]);
            const QZ2D::CMovieClip* first = pin.GetLayer()->GetMovieClip(path);
            ASSERT_NE(first, nullptr) << path;
            // Several clips can share a mark's name, and GetMovieClip gives one of them. The
            // others are visited as well, since a mark left wrong in one of them would otherwise
            // go unseen.
            QZ2D::ForEachNamesake(first->Id(), [&](vem::ClipId id) {
                EXPECT_EQ(QZ2D::CMovieClip::FromId(id)->IsVisible(), mark < kTyped + kConfirmed) << path;
            });
        }
    });
}

// The loading screen's layer serves as a stand for three profile widgets, which take over clips
// that it happens to have. The layer is declared before them and so outlives them.
TEST_F(MenuWidgets, TheProfileShowsRadarSkillAndRating) {
    Run([&] {
        GraphicUtility::LoadIfs(WidgetPackage::kKelvance);
        const QZ2D::LayerPtr layer(GraphicUtility::CreateLayerById(WidgetPackage::kLoading, "loading", kFront + 4));
        EffectVisualizer radar(EffectVisualizer::Type::Player, layer.get(), "effect_visualizer_usr");
        // The first values are a base to compare with. The second call gives the rises: Tsumami
        // goes from 5000 to 6250, and 1250 is shown as +12.50, since the values are in hundredths.
        radar.SetValues({{RadarAxis::Notes, 12345}, {RadarAxis::Tsumami, 5000}});
        radar.SetValues({{RadarAxis::Notes, 12345}, {RadarAxis::Tsumami, 6250}, {RadarAxis::HandTrip, 9000}});
        EXPECT_THAT(radar.GetValueText(0)->GetText(), EndsWith("]123.45"));
        // Notes stays at 12345, and an axis that has not risen hides its rise text.
        EXPECT_FALSE(radar.GetRiseText(0)->IsVisible());
        EXPECT_THAT(radar.GetRiseText(2)->GetText(), EndsWith("+12.50"));

        CSkillPanelComponent skill;
        ASSERT_TRUE(skill.Create(layer.get(), "title_usr", false));
        skill.SetParams({5, 5, 1, 2});
        skill.Update();
        // A skill with a level shows its panel with the level's frame.
        EXPECT_TRUE(layer->GetMovieClip("title_usr")->IsVisible());
        EXPECT_TRUE(layer->GetMovieClip("title_usr/frame_usr")->IsVisible());

        // The event switch is not set yet, so this widget hides its clip and is finished at once
        // even though its value changed. It has to come before AddEventParam below, which turns
        // the rating on.
        CKelvanceComponent switchedOff;
        switchedOff.Create(layer.get(), "serected_usr", kFront, CKelvanceComponent::Style::Small, 14999);
        switchedOff.SetValue(15000, kFront);
        EXPECT_TRUE(switchedOff.IsFinished());
        EXPECT_FALSE(layer->GetMovieClip("serected_usr")->IsVisible());

        Frames(30);
        AddEventParam(EventSwitchId::KELVANCE_ENABLE, "");
        // The rises are 100, 260 and 1, and the last crosses from 14999 to 15000. That one is
        // looked at after 140 frames, the others after 38, and the three are still running then.
        for (const auto& [from, to] : {std::pair(14000, 14100), {14000, 14260}, {14999, 15000}}) {
            CKelvanceComponent rating;
            rating.Create(layer.get(), "serected_usr", kFront, CKelvanceComponent::Style::Medium, from);
            // The rating lives for one pass of the loop. The callbacks are set anew in the next
            // pass before a frame runs, and after the last pass no frame may run with them.
            m_step = [&] { radar.Update(), rating.Update(); };
            m_draw = [&] { radar.Draw(), rating.Draw(); };
            rating.SetValue(to, kFront - 2);
            Frames(to == 15000 ? 140 : 38);
            EXPECT_FALSE(rating.IsFinished());
            // A rise of 100 is shown as 0.100. Comparing the two conditions also demands that the
            // other two rises do not end that way.
            EXPECT_EQ(rating.GetRiseText().ends_with("]0.100"), to == 14100);
            Shot("profile_" + std::to_string(to));
            Until([&] { return rating.IsFinished(); });
        }
        // Without a level the frame goes at once, with no frame run after SetParams.
        skill.SetParams({.skillNameId = 0});
        EXPECT_FALSE(layer->GetMovieClip("title_usr/frame_usr")->IsVisible()) << "no level, no frame";
    });
}

// Counts how often the panel's skill widget has drawn its name. The point is that a hidden panel
// costs no drawing, and that a name drawn ahead is used again when the same course is set.
TEST_F(MenuWidgets, ACoursePanelDrawsItsSkillNameOnlyWhereItIsFirstNeededAndNotAgainWhereItWasDrawnAhead) {
    Run([&] {
        ASSERT_NE(GraphicUtility::LoadIfs(SkillLevelSelect::kCoursePackage), nullptr);
        SkillCourse course;
        course.seasonId = 1;
        course.courseId = 1;
        course.skillLevel = course.skillNameId = 3;
        for (SkillCourse::Track& track : course.tracks)
            track.musicId = 87;
        const SkillCourseRecord record;
        // The entry holds pointers to the course and the record, so a later change to course is
        // seen through it without making a new entry.
        const SkillLevelSelect::SkillLevelEntry entry{&course, &record, true};

        SkillLevelSelect::CSkillLevelPanel panel;
        panel.Create(kFront, false);
        // The panel is hidden before it has had a reason to draw, so the count is still 0, and an
        // Update while hidden does not change that.
        panel.SetVisible(false);
        const CSkillPanelComponent& skill = panel.GetSkillWidget();
        EXPECT_EQ(skill.CountNameDraws(), 0) << "made out of sight, as the list makes its panels";
        panel.Update();
        EXPECT_EQ(skill.CountNameDraws(), 0);
        panel.DrawSkillName(entry);
        EXPECT_EQ(skill.CountNameDraws(), 1) << "once, in the variant and with the values that it shows";
        // The course has the values that DrawSkillName was given, so neither setting it nor
        // showing the panel draws the name again.
        panel.SetCourse(&entry, false);
        panel.SetVisible(true);
        EXPECT_EQ(skill.CountNameDraws(), 1) << "the name was drawn ahead";
        // Changing the name from 3 to 4 and setting the same entry makes the second draw, so the
        // panel compares values and not the entry's address.
        course.skillNameId = 4;
        panel.SetCourse(&entry, false);
        EXPECT_EQ(skill.CountNameDraws(), 2);

        // A panel that shows without a course shows its widget's name without a level, drawn as it shows.
        for (const bool throughUpdate : {false, true}) {
            // A new panel for each way of coming to show: by its first Update or by SetVisible.
            // Both draw the name once.
            SkillLevelSelect::CSkillLevelPanel bare;
            bare.Create(kFront, false);
            if (throughUpdate)
                bare.Update();
            else
                bare.SetVisible(true);
            EXPECT_EQ(bare.GetSkillWidget().CountNameDraws(), 1) << throughUpdate;
        }
    });
}

// The championship star is a picture put on an empty slot, which a clip keeps once it has it: a course without the
// star must not show the one of the course before.
TEST_F(MenuWidgets, ACoursePanelShowsTheChampionshipStarOnlyOnARunningChampionshipsCourse) {
    // The course of the running championship. Course 8, made below as kRunning + 1, is not in the
    // list.
    constexpr int kRunning = 7;
    // The course select's packages with the pictures of a large panel: its gauge, marks and level frames.
    constexpr int kPackages[] = {SkillLevelSelect::kCoursePackage, 77, 36, 37, 179, 318};
    Run([&] {
        ASSERT_TRUE(GraphicUtility::LoadIfsList(kPackages));
        // The championship and the player's entry are both set up before the first course is
        // shown, because the star depends on both.
        gamedata::GetChampionshipCourseList() = {.season = 1, .courseIds = {kRunning}};
        gamedata::GetPlayerInfo().ztcId = "ENTRY";
        SkillCourse course;
        course.seasonId = 1;
        course.skillLevel = course.skillNameId = 3;
        for (SkillCourse::Track& track : course.tracks)
            track.musicId = 87;
        const SkillCourseRecord record;
        const SkillLevelSelect::SkillLevelEntry entry{&course, &record, true};

        SkillLevelSelect::CSkillLevelPanel panel;
        panel.Create(kFront, true);
        panel.SetVisible(true);
        panel.PlaceAt(540, 480);
        Own(panel);
        // Changes the one course that entry points to, sets it on the same panel and tells whether
        // the star shows. Using one panel throughout is what lets a star left over from the course
        // before come to light.
        const auto showCourse = [&](int courseId, SkillLevelSelect::CourseType type, const std::string& shot) {
            course.courseId = courseId;
            course.courseType = static_cast<int>(type);
            panel.SetCourse(&entry, false);
            Frames(2);
            Shot("course_panel_" + shot);
            const QZ2D::CMovieClip* icon = panel.GetRootLayer()->GetMovieClip("icon_usr");
            // The clip may be visible and yet empty, so a size other than zero is asked for too.
            // Without the clip the answer is false.
            return icon && icon->IsVisible() && icon->GetSize() != QZ2D::Size{};
        };
        using enum SkillLevelSelect::CourseType;
        // The order matters: the star has to appear, go away for another course, come back, and go
        // away again for a course of the normal type.
        EXPECT_TRUE(showCourse(kRunning, Championship, "running"));
        EXPECT_FALSE(showCourse(kRunning + 1, Championship, "other_championship")) << "another course of the kind";
        EXPECT_TRUE(showCourse(kRunning, Championship, "running_again"));
        EXPECT_FALSE(showCourse(kRunning + 1, Normal, "normal"));
        // The course is the running one again, so the missing entry is the one thing that can keep
        // the star away.
        gamedata::GetPlayerInfo().ztcId.clear();
        EXPECT_FALSE(showCourse(kRunning, Championship, "without_entry")) << "a player who has not entered";
        // The list belongs to the game and not to the panel, so the test empties it when done.
        gamedata::GetChampionshipCourseList() = {};
        // The level plates show their levels as texts, and have no clips for the digits.
        EXPECT_THAT(zel::MissingReports(), testing::Each(testing::StartsWith("clip big_frame/level_bg_0")));
        // Run accepts reports about crew icons alone, so the ones just checked have to be gone
        // before the body ends.
        zel::ClearMissingReports();
    });
}

// A course panel's skill widget has values only for a course of a season that has its record.
TEST(CoursePanels, GiveTheSkillWidgetValuesOnlyForACourseOfASeasonWithItsRecord) {
    const SkillCourseRecord record;
    // Builds an entry and gives back four of its values as a tuple, or nothing when the panel
    // would give its widget nothing.
    const auto paramsOf = [&](int seasonId, int courseId, bool recorded) {
        SkillCourse course;
        course.seasonId = seasonId;
        course.courseId = courseId;
        course.skillLevel = 3;
        course.skillNameId = 4;
        course.skillType = 1;
        const auto params = SkillLevelSelect::CSkillLevelPanel::SkillParamsOf({&course, recorded ? &record : nullptr});
        return params ? std::optional(
                            std::tuple(params->skillBaseId, params->skillNameId, params->skillType, params->medal))
                      : std::nullopt;
    };
    // The level 3 becomes skillBaseId, the name and type are passed on as 4 and 1, and the blank
    // record gives medal 0.
    EXPECT_EQ(paramsOf(1, 1, true), std::tuple(3u, 4u, 1u, 0u));
    EXPECT_EQ(paramsOf(-1, 1, true), std::nullopt) << "no season";
    EXPECT_EQ(paramsOf(1, 0, true), std::nullopt) << "no course";
    EXPECT_EQ(paramsOf(1, 1, false), std::nullopt) << "no record";
    // An entry without a course has to be answered as well, without following its pointer.
    EXPECT_EQ(SkillLevelSelect::CSkillLevelPanel::SkillParamsOf({}), std::nullopt);
}

// A panel given its values as it is made draws its name once, where one made, redrawn and given them draws it for
// each, and both show the same.
TEST_F(MenuWidgets, ASkillPanelMadeWithItsValuesDrawsItsNameOnceAndShowsWhatItWouldAfterThem) {
    Run([&] {
        // The background is hidden so that it has no part in the pictures that are compared below.
        CMenuBG2::GetInstance().HideOnly();
        constexpr int kShowingFrames = 30;
        const CSkillPanelComponent::Params values{5, 5, 1, 2};
        // How often the panel drew its name as it was made, and the screen that shows it; without a panel, none.
        const auto show = [&](std::optional<bool> madeWithValues, const CSkillPanelComponent::Params& shown) {
            // Each call makes its own layer and panel, so nothing is carried over from one picture
            // to the next. The panel is destroyed before the layer that it was made on.
            const QZ2D::LayerPtr layer(GraphicUtility::CreateLayerById(WidgetPackage::kLoading, "loading", kFront + 4));
            CSkillPanelComponent panel;
            // An empty optional is equal to neither true nor false, so std::nullopt passes both
            // branches and leaves the layer without a panel.
            if (madeWithValues == true) {
                EXPECT_TRUE(panel.Create(layer.get(), "title_usr", false, shown));
                // Made already, it is not made again and takes no other values, so it has nothing to draw again.
                EXPECT_FALSE(panel.Create(layer.get(), "title_usr", false, {6, 6, 0, 0}));
                // The panel has these values already, so this adds no draw to the one made by
                // Create.
                panel.SetParams(shown);
            } else if (madeWithValues == false) {
                EXPECT_TRUE(panel.Create(layer.get(), "title_usr", false));
                panel.Redraw();
                // Here Create, Redraw and SetParams draw the name once each, which makes the 3
                // expected below.
                panel.SetParams(shown);
            }
            // Read before the frames run, so what is counted is the making of the panel alone.
            const int draws = panel.CountNameDraws();
            // The layer shows the panel's clip a few frames in.
            Frames(kShowingFrames);
            return std::pair(draws, Picture());
        };
        const auto [drawsAfter, after] = show(false, values);
        const auto [drawsWith, with] = show(true, values);
        EXPECT_EQ(drawsAfter, 3);
        EXPECT_EQ(drawsWith, 1);
        EXPECT_TRUE(with == after);
        // Two equal pictures would prove little if the panel did not show in them. So the layer
        // without a panel, and a panel with name 9 in place of 5, have to look different.
        EXPECT_FALSE(with == show(std::nullopt, values).second);
        EXPECT_FALSE(with == show(true, {5, 9, 1, 2}).second) << "the name shows";
    });
}

// The textures of a panel's name offered ahead, as a load offers them, are of its name clip's size, and the panel made
// next takes them rather than making its own, and shows what it would have shown with its own.
TEST_F(MenuWidgets, ASkillPanelTakesItsNamesTexturesOfferedAheadAndShowsWhatItWouldWithItsOwn) {
    Run([&] {
        CMenuBG2::GetInstance().HideOnly();
        // Held to the end of the test, so the font does not go away between the two panels.
        const std::shared_ptr<FontSet> font = ui::HoldSkillPanelFont();
        const auto show = [&](bool offered) {
            // The queue keeps the textures offered to it and is a local of this call. It is unset
            // again before the panel is made, so that it holds the offered textures alone and is
            // not used after it is gone.
            test::HoldingPreloadQueue queue;
            gfx::SetPreloadQueue(&queue);
            if (offered)
                ui::OfferSkillPanelTargets(1);
            gfx::SetPreloadQueue(nullptr);
            const QZ2D::LayerPtr layer(GraphicUtility::CreateLayerById(WidgetPackage::kLoading, "loading", kFront + 4));
            CSkillPanelComponent panel;
            EXPECT_TRUE(panel.Create(layer.get(), "title_usr", false, {5, 5, 1, 2}));
            const QZ2D::Size clip = layer->GetMovieClip("title_usr/text_usr")->GetSize();
            // What no panel took goes; what the panel took stays with it.
            ui::DropSkillPanelTargets();
            // The offer for one panel is two textures. Without an offer the queue is empty.
            EXPECT_EQ(queue.held.size(), offered ? 2u : 0u);
            for (const gfx::TexturePtr& texture : queue.held) {
                EXPECT_EQ(std::pair(texture->Width(), texture->Height()), std::pair(clip.width, clip.height));
                // The queue holds one reference. After the drop above, a second one can only be
                // the panel's.
                EXPECT_GT(texture.use_count(), 1) << "taken by the panel";
            }
            Frames(30);
            return Picture();
        };
        // The picture with the panel's own textures is made first, before anything has been
        // offered.
        const gfx::Image own = show(false);
        EXPECT_TRUE(show(true) == own);
    });
}

// Measures the hexagon's tip in pixels above the centre, which lies at (400, 400), while one axis
// glides towards a value beyond full.
TEST_F(MenuWidgets, TheHexagonGlidesAndGrowsMoreSlowlyBeyondFull) {
    Run([&] {
        EffectVisualizerTextureRenderer renderer(400, false);
        // This is twice the full value, the factor 2 below. At full the tip would stand 200 pixels
        // above the centre.
        renderer.targetValues[RadarAxis::Notes] = 20000;
        gfx::Image image;
        // Moves the renderer one frame on before it measures, so every call counts as a step of
        // the glide. It walks down from the top to the first pixel that is not empty, and gives 0
        // if there is none above the centre.
        const auto reach = [&] {
            renderer.Update();
            image = qz2d::GetRenderContext().GetDevice().ReadBack(renderer.GetTexture().GetSurface());
            int y = 0;
            while (y < 400 && image.At(400, y) == 0)
                ++y;
            return 400 - y;
        };
        // The first frame stands at a tenth of full, 20 pixels, and the second at 0.16 of the
        // target, 200 * 2 * 0.16 = 64 pixels.
        EXPECT_NEAR(reach(), 200 * 0.1, 1.5);
        EXPECT_NEAR(reach(), 200 * 2 * 0.16, 1.5);
        for (int i = 0; i < 80; ++i)
            renderer.Update();
        // By now the glide has come to rest. Twice the full value reaches 1.65 times as far, 330
        // pixels and not 400, since the part beyond full grows more slowly.
        EXPECT_NEAR(reach(), 200 * 1.65, 1.5);
        // The tip stands at 400 - 330 = 70, so row 71 is just inside the hexagon.
        const gfx::Color tip = image.At(400, 71);
        // The four bytes of the pixel from the highest to the lowest: alpha 230, red 255, green 0
        // and blue 25, give or take 2.
        for (const auto& [shift, value] : {std::pair(24, 230), {16, 255}, {8, 0}, {0, 25}})
            EXPECT_NEAR(tip >> shift & 0xFF, value, 2);
    });
}

// The hexagon's texture is offered to the device's loader as it is made, so that the frame that first draws it finds
// its storage made; one that the loader has not come to yet is drawn as any other.
TEST_F(MenuWidgets, TheHexagonsTextureIsOfferedToTheLoaderAsItIsMadeAndDrawsAsItWould) {
    // Draws the same hexagon with and without a loader set while it is made. The queue keeps what
    // it is given and makes no storage, so this is the case of a loader that has not come to the
    // texture yet.
    Run([&] {
        const auto draw = [](bool loader) {
            test::HoldingPreloadQueue queue;
            if (loader)
                gfx::SetPreloadQueue(&queue);
            EffectVisualizerTextureRenderer renderer(100, true);
            // Unset right after the renderer is made, so that the count tells of the offer made by
            // the constructor and not of one made while drawing.
            gfx::SetPreloadQueue(nullptr);
            renderer.targetValues[RadarAxis::Peak] = 8000;
            for (int frame = 0; frame < 3; ++frame)
                renderer.Update();
            const gfx::TexturePtr& texture = renderer.GetTexture().GetTexture();
            // Gives how often the renderer's own texture is in the queue, 1 when it was offered
            // once, together with the picture drawn.
            return std::pair(std::ranges::count(queue.held, texture),
                             qz2d::GetRenderContext().GetDevice().ReadBack(texture));
        };
        const gfx::Image without = draw(false).second;
        const auto [offered, with] = draw(true);
        EXPECT_EQ(offered, 1);
        // Two blank pictures would be equal too, so the centre has to be drawn.
        EXPECT_NE(with.At(100, 100), gfx::Color{0}) << "the hexagon's centre";
        EXPECT_TRUE(with == without);
    });
}

// A hexagon's texture offered ahead, as a load offers it, is taken by the next renderer of its size, which draws in it
// what it would have drawn in its own; one of another size makes its own, and what none took goes.
TEST_F(MenuWidgets, AHexagonTakesItsTextureOfferedAheadAndDrawsAsItWouldInItsOwn) {
    Run([&] {
        const auto draw = [](EffectVisualizerTextureRenderer& renderer) {
            renderer.targetValues[RadarAxis::Peak] = 8000;
            for (int frame = 0; frame < 3; ++frame)
                renderer.Update();
            return qz2d::GetRenderContext().GetDevice().ReadBack(renderer.GetTexture().GetTexture());
        };
        // Made before anything is offered, so it has to draw in a texture of its own and gives the
        // picture to compare with.
        EffectVisualizerTextureRenderer own(100, true);
        const gfx::Image without = draw(own);

        test::HoldingPreloadQueue queue;
        gfx::SetPreloadQueue(&queue);
        // The queue keeps the order of the offers: held[0] is the texture for 100 and held[1] the
        // one for 60.
        EffectVisualizerTextureRenderer::Offer(100);
        EffectVisualizerTextureRenderer::Offer(60);
        gfx::SetPreloadQueue(nullptr);
        ASSERT_EQ(queue.held.size(), 2u);
        // No texture of size 80 was offered. This renderer is made first, so one that took
        // whatever was at hand would show up in the two checks below.
        EffectVisualizerTextureRenderer other(80, true);
        EffectVisualizerTextureRenderer renderer(100, true);
        EXPECT_EQ(renderer.GetTexture().GetTexture(), queue.held[0]);
        EXPECT_NE(other.GetTexture().GetTexture(), queue.held[1]);
        EffectVisualizerTextureRenderer::DropOffered();
        // The drop lets go of the texture for 60, which nobody took, and the queue's reference is
        // the one left.
        EXPECT_EQ(queue.held[1].use_count(), 1) << "dropped";
        EXPECT_TRUE(draw(renderer) == without);
    });
}

// The mode select lays out its panels' prices as it is made, in the frame that attaches its scene: opening its
// carousel then caches no glyph in the font set.
TEST_F(MenuWidgets, TheModeSelectLaysOutItsPricesAsItIsMade) {
    Run([&] {
        GraphicUtility::LoadIfs(WidgetPackage::kModeCredit);
        CModeSelectComponent modes(scene::ModeAvailability{});
        ASSERT_TRUE(modes.Initialize(kFront));
        const FontSet& font = FontEx::GetDefaultFont();
        // Read after Initialize and before Open, so a glyph that the opening still had to lay out
        // would raise the count.
        const int cached = font.GetCachedCount();
        Own(modes);
        modes.Open();
        Until([&] { return modes.IsSelecting(); });
        EXPECT_EQ(font.GetCachedCount(), cached);
        // The callbacks refer to modes, which is released next, so no later frame may update or
        // draw it.
        m_step = m_draw = {};
        modes.Release();
        // The panels' pictures come with the scene's language package, which no price needs.
        zel::ClearMissingReports();
    });
}

// Covers the order and the limit of the list first, then the scrolling of a page that is too long
// and of one that fits.
TEST_F(MenuWidgets, NewsAreSortedAndScrollAsFarAsTheyReach) {
    Run([&] {
        GraphicUtility::LoadIfs(WidgetPackage::kNews);
        CRecentInformationFrame frame;
        // Fifty lines are more than the page shows, so this body has a limit to scroll to.
        std::string body;
        for (int line = 0; line < 50; ++line)
            body += "A new song.\n";
        frame.list.AddNews("old", "", 100, 1);
        frame.list.AddNews("new", "", 200, 1);
        frame.list.AddNews("New songs", body, 50, 2);
        // The last number counts first, so the news with 2 leads although its 50 is the smallest.
        // Between the two with 1 the larger number wins, 200 before 100, which puts "new" second.
        EXPECT_EQ(frame.list.GetEntries()[1].title, "new");
        // Here i is the number of entries already in the list, starting with the three above. At
        // 255 there is room for one more, and at 256 the list is full and AddNews returns false.
        for (int i = 3; i <= 256; ++i)
            EXPECT_EQ(frame.list.AddNews("more", "", 0, 0), i < 256);

        ASSERT_TRUE(frame.Initialize(kFront));
        Own(frame);
        frame.Open();
        EXPECT_GT(Until([&] { return frame.IsMain(); }), 61);
        Shot("news");
        frame.Scroll(1000);
        Frames(90);
        // A speed of 1000 over 90 frames would go far past this body, so the position near 1024 is
        // its limit.
        EXPECT_NEAR(frame.GetScrollPosition(), 1024, 60);
        // The body's limit holds both ways.
        frame.Scroll(-1000);
        Frames(90);
        EXPECT_NEAR(frame.GetScrollPosition(), 0.1f, 0.01f);
        // The next page opens at its top; a body that fits has no limit, and follows the knob.
        frame.Close();
        Until([&] { return frame.IsIdle(); });
        // The page is changed while the frame is idle, between closing and opening. Page 1 is
        // "new", whose body is empty.
        frame.currentIndex = 1;
        frame.Open();
        Until([&] { return frame.IsMain(); });
        EXPECT_LT(frame.GetScrollPosition(), 1);
        frame.Scroll(-3);
        Frames(90);
        // With -3 the position moves by 180 in 90 frames, 2 to the frame, and passes below the
        // top, where the long body stopped at 0.1.
        EXPECT_NEAR(frame.GetScrollPosition(), 0.1f - 180, 1);
        frame.Close();
        Until([&] { return frame.IsIdle(); });
    });
}

// Writes the button's states and taps into one string, so that their order is checked along with
// their number.
TEST_F(MenuWidgets, AButtonTellsATapFromASlideOff) {
    // The options are read as the game boots, so the cabinet has to be chosen before Run.
    m_game.options.cabinet = display::Cabinet::Wlk;
    Run([&] {
        std::string states;
        // The tap adds a mark of its own among the digits, which shows between which two states it
        // is reported.
        CMCTouchButton button(nullptr, "", {.tapped = [&](auto&) { states += '!'; }},
                              std::make_shared<CTouchAreaCircle>(100, 100, 50));
        m_step = [&] {
            button.Update();
            // A state is added when it differs from the one before, so staying in a state for
            // several frames adds one digit.
            if (button.GetState() != button.GetPreviousState())
                states += std::to_string(static_cast<int>(button.GetState()));
        };
        using enum display::TouchPhase;
        // The button is a circle of radius 50 around (100, 100), so x = 100 is its centre and x =
        // 300 lies outside. The touches are a tap, a slide off the button, and one that begins
        // outside and slides on.
        for (const auto& [phase, x] : {std::pair(Down, 100),
                                       {Up, 100},
                                       {Down, 100},
                                       {Move, 300},
                                       {Up, 300},
                                       {Down, 300},
                                       {Move, 100},
                                       {Up, 100}}) {
            display::PostMessage(display::Screen::Sub,
                                 {.type = display::MessageType::Touch, .x = x, .y = 100, .phase = phase});
            // Several frames after a touch let the button pass through more than one state before
            // the next touch comes.
            Frames(4);
        }
        // The tap gives 12!40 and the slide off gives 12350, without a mark. The touch that began
        // outside adds nothing, though it ends on the button.
        EXPECT_EQ(states, "12!4012350");
    });
}

// PlayIn follows PlayOut without a frame between them, so the shutter is told to close while it
// has just been told to open.
TEST_F(MenuWidgets, AShutterThatIsOpeningClosesAgainWithoutHiding) {
    Run([&] {
        CShutter& shutter = ui::GetShutter();
        shutter.PlayIn();
        Until([&] { return shutter.IsClosed(); });
        shutter.PlayOut();
        shutter.PlayIn();
        // Waits for the first state after Opening, whichever it is. It has to be Closing, since an
        // open state in between would mean that the shutter had gone from view.
        Until([&] { return shutter.GetState() != CShutter::State::Opening; });
        EXPECT_EQ(shutter.GetState(), CShutter::State::Closing);
        // The shutter is shared by the game, so it is left open.
        shutter.PlayOut();
        Until([&] { return shutter.IsOpen(); });
    });
}

TEST_F(MenuWidgets, AClosedShuttersLoopPlaysOnThroughAScenesStopAllUntilItOpens) {
    Run([&] {
        CShutter& shutter = ui::GetShutter();
        // The argument asks for the waiting loop, and PlayOut is given the same below, where the
        // loop ends with the opening.
        shutter.PlayIn(true);
        Until([&] { return shutter.IsClosed(); });
        // As a scene that ends behind it stops its sounds, and the next takes its time to build.
        CtrlSound::StopAll();
        EXPECT_TRUE(CtrlSound::IsPlaying(Sound::Bank::Loop, Sound::kWaitingHum));
        shutter.PlayOut(true);
        Until([&] { return shutter.IsOpen(); });
        EXPECT_FALSE(CtrlSound::IsPlaying(Sound::Bank::Loop, Sound::kWaitingHum));

        // Open, it keeps nothing from StopAll.
        CtrlSound::Play(Sound::Bank::Loop, Sound::kWaitingHum, true);
        CtrlSound::StopAll();
        // The same sound played by hand does stop now, so it is the closed shutter that protected
        // it above and not the sound itself.
        EXPECT_FALSE(CtrlSound::IsPlaying(Sound::Bank::Loop, Sound::kWaitingHum));
    });
}

TEST_F(MenuWidgets, AChangedBackgroundFadesOutBeforeTheNewOneFadesIn) {
    Run([&] {
        // Draws one frame and gives the lowest byte of one pixel near a corner, as a measure of
        // how bright the background is there. Its frame counts towards the fade.
        const auto corner = [&] {
            gfx::SetScreenDrawing(true);
            Frames(1);
            gfx::SetScreenDrawing(false);
            return gfx::CaptureScreen(display::Screen::Main).At(540, 1200) & 0xFF;
        };
        Own(CMenuBG2::GetInstance());
        EXPECT_GT(corner(), 40u);
        gamedata::SetPlayerParam(gamedata::Param::SystemBackground, 1);
        Frames(15);
        // The old background is gone after 15 + 1 frames, and the new one is not there yet. Had
        // the two been blended into each other, the pixel would not be dark here.
        EXPECT_LT(corner(), 5u);
        Frames(16);
        // Another 16 + 1 frames later the new background is bright enough.
        EXPECT_GT(corner(), 40u);
        Shot("background");
        // The last id is left out, and the others have to give a background. What is made is
        // dropped at once.
        for (int id = 0; id < gamedata::kSysBgCount - 1; ++id)
            EXPECT_TRUE(CreateSysBg(id, kFront, true)) << id;
    });
}

// Drives a counter whose value runs on while its clip goes round in a loop between two labels.
TEST_F(MenuWidgets, AFrameCounterGlidesAndTellsOfEachLoop) {
    Run([&] {
        const QZ2D::LayerPtr layer(GraphicUtility::CreateLayerById(WidgetPackage::kWindow, "win_yes_no", kFront));
        GraphicUtility::SetClipSymbol(layer.get(), "yes_no_usr", WidgetPackage::kYesNo, "yes_no");
        ClipFrameCounter counter(layer.get(), "yes_no_usr", "choice_in", "no_yes");
        ASSERT_EQ(counter.GetSpan(), 10);
        std::vector<int> wraps;
        // Notes the value that the counter had reached as each loop was completed.
        counter.onWrap = [&] { wraps.push_back(counter.value); };
        counter.target = 100;
        for (int i = 0; i < 3; ++i)
            counter.Update();
        // The value glides towards 100 in steps that can jump over the end of a loop, so a wrap is
        // reported at 28 and not at exactly 20. 28 is two spans of 10 and 8 more, hence two wraps
        // and frame 8.
        EXPECT_THAT(wraps, testing::ElementsAre(10, 28));
        EXPECT_EQ(layer->GetMovieClip("yes_no_usr")->GetCurrentFrame(), 8u);

        // The same label at both ends makes a span without frames. The counter then stays at 0
        // whatever its target is.
        ClipFrameCounter empty(layer.get(), "yes_no_usr", "no_yes", "no_yes");
        empty.target = 5;
        empty.Update();
        EXPECT_EQ(empty.value, 0);
    });
}

// Asks twice with the same dialog: once deciding without a touch of the knob, and once after a
// turn to the right.
TEST_F(MenuWidgets, TheSkillNameDialogTakesTheOfferUnlessAKnobTurns) {
    using Choice = CTotalResultSkillNameDialog::Choice;
    Run([&] {
        CTotalResultSkillNameDialog dialog;
        ASSERT_TRUE(dialog.Initialize(kFront));
        Own(dialog);
        dialog.SetParams({.level = 3, .nameId = 3, .type = 0}, {.level = 5, .nameId = 5, .type = 0});
        dialog.Open();
        Until([&] { return dialog.IsAsking(); });
        Frames(30);
        Shot("skill_name");
        dialog.Decide();
        Until([&] { return dialog.IsIdle(); });
        EXPECT_EQ(dialog.GetChoice(), Choice::Yes);

        dialog.Open();
        Until([&] { return dialog.IsAsking(); });
        cabinet::SpinKnob(cabinet::Knob::Right, 54000);
        // The test waits for the choice to change before it stops the knob and decides, so the
        // answer does not depend on how fast the knob is read.
        Until([&] { return dialog.GetChoice() == Choice::No; });
        cabinet::SpinKnob(cabinet::Knob::Right, 0);
        dialog.Decide();
        Until([&] { return dialog.IsIdle(); });
        EXPECT_EQ(dialog.GetChoice(), Choice::No) << "turned right, the player keeps the name held";
    });
}

// The preview belongs to the sub monitor and would outlast the level select, so closing has to
// switch it off.
TEST_F(MenuWidgets, TheLevelSelectTakesTheLanePreviewAwayAsItCloses) {
    Run([&] {
        GraphicUtility::LoadIfs(MusicSelectLayout::kMusicSelectPackage);
        const std::shared_ptr<MusicSelectComponent::CLevelSelect> levels =
            MusicSelectComponent::CreateLevelSelect(kFront, nullptr);
        Own(*levels);
        levels->Open({87, 2}, false);
        Until([&] { return levels->IsSelecting(); });
        framework::ISubMonitor* subMonitor = GetSubMonitorProcess();
        ASSERT_NE(subMonitor, nullptr);
        // The preview is enabled and switched on while the level select is already selecting, so
        // that its opening cannot be what changed it.
        subMonitor->GetSettingPage().SetLanePreviewEnabled(true);
        subMonitor->GetSettingPage().SetLanePreviewOn(true);
        PressStart();
        Until([&] { return levels->IsClosed(); });
        EXPECT_EQ(levels->GetResult().first, MusicSelectComponent::CLevelSelect::Result::Decided);
        // Nothing in the test has switched the preview off, so the closing did.
        EXPECT_FALSE(subMonitor->GetSettingPage().IsLanePreviewOn());
    });
}

TEST_F(MenuWidgets, TheCollectedAchievementsShowTwentyTitles) {
    Run([&] {
        // A series of 25 titles and one PCB prize, each step followed by the next, and the series' last step.
        std::vector<AchievementPrize> list;
        for (int step = 0; step < 26; ++step) {
            AchievementPrize prize{
                .id = 100 + step, .trophy = step % 3, .value = 10011 + step % 7, .groupId = 99 + step};
            // Steps 0 to 24 are the 25 titles, and step 25 is the prize of blocks, which gets its
            // amount of 300 after the loop.
            prize.kind = step == 25 ? AchievementPrize::Kind::Blocks : AchievementPrize::Kind::TitlePart;
            prize.name = "Step " + std::to_string(step + 1);
            list.push_back(prize);
        }
        list.back().value = 300;
        // It follows step 25, whose id is 100 + 25 = 125.
        list.push_back({.id = 200, .trophy = 0, .value = 50, .groupId = 125, .name = "The last step"});
        // The window lies behind the shared background, as the total result's background lies behind it.
        CMenuBG2::GetInstance().Show(kFront + 70);
        scene::AchievementPrizes prizes;
        prizes.SetPrizes(list);
        CAchievementComponent window;
        window.SetPrizes(prizes);
        // Own would call Update, and this window is moved by UpdateWindow, so the callbacks are
        // set by hand.
        m_step = [&window] { window.UpdateWindow(); };
        m_draw = [&window] { window.Draw(); };
        window.Begin();
        Frames(40);
        Shot("achievement");
        // The first press collects the achievements still to come into one list, and the second,
        // further down, closes the window.
        PressStart();
        Until([&] { return window.GetBulkLineCount() > 0; });
        Frames(30);
        Shot("achievements_collected");
        EXPECT_EQ(window.GetBulkLineCount(), 25) << "every title counts, though 20 show";
        PressStart();
        Until([&] { return window.IsIdle(); });
    });
}
