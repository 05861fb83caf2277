// The settings and lighting pages of the touch screen.

#include "gamedata/credit_state.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/rules/play_options.h"
#include "io/input.h"
#include "io/led/tape.h"
#include "platform/frame_pacer.h"
#include "scene/sub_monitor/lighting/lighting_page.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "tests/source/app/sub_monitor_fixture.h"

using namespace scene;
using test::SubMonitor;

// Two things restrict the options in different ways: the limited context leaves them visible but
// disabled, while a game mode hides them altogether.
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

        // Leaving through Reset makes each ShowSettings below open the page anew under the mode
        // that was set just before it.
        m_process->RequestPage(Page::Reset);
        for (const gamedata::GameMode mode : {gamedata::GameMode::SkillAnalyzer, gamedata::GameMode::MegamixBattle}) {
            // The mode must be set before the page opens, as the checks follow directly once it
            // shows.
            gamedata::GetCreditState().gameMode = mode;
            ShowSettings(Page::Settings);
            EXPECT_EQ(Settings().GetPullDown(Setting::GaugeStyle).GetState(), Availability::Hidden);
            // The target score is where the two modes differ: the megamix battle hides it and the
            // skill analyzer keeps it.
            EXPECT_EQ(Settings().GetPullDown(Setting::TargetScore).GetState(),
                      mode == gamedata::GameMode::MegamixBattle ? Availability::Hidden : Availability::Enabled);
            EXPECT_EQ(Settings().GetPullDown(Setting::Challenge).GetState(), Availability::Hidden);
            m_process->RequestPage(Page::Reset);
        }
        // The credit state is shared by the whole game, so the mode is put back to normal.
        gamedata::GetCreditState().gameMode = gamedata::GameMode::Normal;
    });
}

TEST_F(SubMonitor, TheLaneSpeedKeepsToItsRangeAndIsStoredByItsButton) {
    Run([&] {
        ShowSettings(Page::Settings);
        // The speed is held in hundredths: 5000 is cut to 1000, shown as "10.00", and 0 is raised
        // to 100, shown as "1.00". The formatter itself turns 0 into an empty text.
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
            // Rates are in thousandths of a hertz. 60000 gives a delay of 60000 / 2000 = 30 frames
            // and a period of 60000 / 20000 = 3; 120000 gives 60 and 6, so the steps fall on
            // frames 60, 66 and 72.
            const int delay = static_cast<int>(rate / 2000);
            const int period = static_cast<int>(rate / 20000);
            const QZ2D::Point plus = Centre(Settings(), "lanespeed_all_usr/hispeed_arrow_vudo_usr");
            Touch(plus.x, plus.y, display::TouchPhase::Down);
            std::vector<int> stepFrames;
            int speed = Settings().GetLaneSpeed();
            // Frame 0 is the one that takes the press. The bound is included, so the third step
            // falls on the last frame of the loop.
            for (int frame = 0; frame <= delay + 2 * period; ++frame) {
                Frames(1);
                if (Settings().GetLaneSpeed() != speed)
                    stepFrames.push_back(frame);
                speed = Settings().GetLaneSpeed();
            }
            // A short tap steps the speed by one, but once the arrow has repeated, letting go must
            // not add another step.
            Touch(plus.x, plus.y, display::TouchPhase::Up);
            Frames(2);
            EXPECT_EQ(Settings().GetLaneSpeed(), speed) << "the release after a repeat adds nothing";
            EXPECT_THAT(stepFrames, testing::ElementsAre(delay, delay + period, delay + 2 * period)) << rate;
        }
        // The rate is shared by the whole game, so the one found at the start is put back before
        // the taps below.
        GetDisplayRefreshRate().SetRate(nominal);
        const int speed = Settings().GetLaneSpeed();

        TapClip(Settings(), "lanespeed_all_usr/hispeed_arrow_vudo_usr");
        EXPECT_EQ(Settings().GetLaneSpeed(), speed + 1);
        // The button works as a toggle: the first press stores the current speed as the player's
        // option, and the second sets the option back to 0.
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
        // Set before the page opens so that the slider starts from it. A notch is 2500, so 6000
        // lies at 2.4 notches and shows as 2, while notches 3 and 4 are 7500 and 10000.
        SetPlayOffsetA(6000);
        ShowSettings(Page::Settings);
        CMCTouchSlider& draw = Settings().GetSlider(Setting::DrawOffset);
        EXPECT_EQ(draw.GetValue(), 2);
        EXPECT_EQ(draw.GetRange().maximum, 16);
        // Slid to 3: its ends lie 32 pixels inside the clip, the top one the maximum.
        const QZ2D::Bounds box =
            Settings().GetLayer()->GetMovieClip("judge_draw_all_usr/judge_draw_slider_usr")->GetScreenBounds();
        // Adding 0.5 before the cast rounds to the nearest pixel.
        const int top = static_cast<int>(box.top + 32 + 0.5f);
        const int bottom = static_cast<int>(box.bottom - 32 + 0.5f);
        int y = bottom;
        // Climbs from the bottom end, which is -16, to the first pixel whose value is 3, that is
        // 19 of the 32 steps up. On a track of 320 pixels this is 190 above the bottom: 190 * 32 /
        // 320 = 19. Testing y > top first also keeps a track without length from dividing by zero.
        while (y > top && -16 + (y - bottom) * 32 / (top - bottom) < 3)
            --y;
        Tap(static_cast<int>((box.left + box.right) / 2), y);
        EXPECT_EQ(draw.GetValue(), 3);
        EXPECT_EQ(GetPlayOffsetA(), 7500);
        TapClip(Settings(), "judge_draw_all_usr/judge_draw_arrow_vudo_usr");
        EXPECT_EQ(GetPlayOffsetA(), 10000);
        EXPECT_EQ(draw.GetValue(), 4);

        // This button changes the unit, which widens the range from 16 to 64 on either side.
        // Switching back must give notch 4 again, so the offset has to survive both changes.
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
        // One list serves both lasers. Entry 7 sets the right colour to 2 and must leave the left
        // at 0.
        const std::string lasers = "option_linecolor_base_usr/option_pulldown_usr";
        CMCPullDownSetting& list = Settings().GetPullDown(Setting::LaserColours);
        TapClip(Settings(), lasers + "/1_usr");
        // The list has to be fully open before an entry is tapped, since the same clips also open
        // it when it is closed.
        Until([&] { return list.IsOpened(); });
        Shot("laser_list");
        TapClip(Settings(), lasers + "/7_usr");
        Until([&] { return list.IsClosed(); });
        EXPECT_EQ(gamedata::GetPlayerSettings().effectColourRight, 2u);
        EXPECT_EQ(gamedata::GetPlayerSettings().effectColourLeft, 0u);

        TapClip(Settings(), lasers + "/1_usr");
        Until([&] { return list.IsOpened(); });
        // A point off the list: the tap closes it, and both colours keep the values chosen before.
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
        // Fetched before the taps, so that the volume of one and the same voice can be followed
        // while the switch goes off and on.
        const QZSoundLib2017::VoicePtr voice = CtrlSound::FindSound(Sound::Bank::VoiceSystem, 2);
        ASSERT_NE(voice, nullptr);
        TapClip(Settings(), "option_systemvoice_base_usr/option_systemvoice_usr/on_systemvoise_usr");
        // Off is stored as 1 and on as 2, not as 0 and 1. The volume follows in the same tap:
        // silent at 1, audible again at 2.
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
        // The parameter holds the brightness plus one: 26 puts the slider at 25 and the gain at
        // 0.25, and 51 stands for 50 and 0.5.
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
        // The insets differ, 16 on the left and 24 on the right, so the middle of the track is not
        // the middle of the clip. The tap must use the track's own middle to land on 50.
        const int left = static_cast<int>(box.left + 16 + 0.5f);
        const int right = static_cast<int>(box.right - 24 + 0.5f);
        Tap((left + right) / 2, static_cast<int>((box.top + box.bottom) / 2));
        EXPECT_EQ(page.GetSlider(0).GetValue(), 50);
        EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::LedBrightness[0]), 51);
        EXPECT_FLOAT_EQ(led.GetChannelGain(1), 0.5f);
        // The first slider drives channels 1 and 2 together.
        EXPECT_FLOAT_EQ(led.GetChannelGain(2), 0.5f);
        Frames(10);
        Shot("lighting");

        TapClip(page, "option_usr");
        Until([&] { return Settings().IsShown(); });
        EXPECT_TRUE(page.IsHidden());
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
        // The selection is fixed at entry 0 with no second one, and a choice is only recorded in
        // the vector, so the player's settings stay out of this test. The vector is declared first
        // because the callback refers to it for as long as the list lives.
        CMCPullDownSetting list(
            Settings().GetLayer(), base, kEntries,
            [] {
                return CMCPullDownSetting::Selection{0, CMCPullDownSetting::kNoEntry};
            },
            [&](int entry) { chosen.push_back(entry); });
        list.SetState(Availability::Enabled);
        // The page does not know this list, so it is updated by hand, after the game's frame has
        // taken in the posted touches.
        const auto frame = [&](bool blocked) {
            Frames(1);
            list.Update(blocked);
        };
        const QZ2D::Point at = Centre(Settings(), base + "/challenge_off_usr");
        // The press and the release each get an unblocked update, which makes a whole tap that
        // opens the list. It lands on an entry, so acting on it a second time would also choose
        // that entry.
        Touch(at.x, at.y, display::TouchPhase::Down);
        frame(false);
        Touch(at.x, at.y, display::TouchPhase::Up);
        frame(false);
        // From here on a list before it holds the touches: the tap that opened it must not also choose.
        for (int i = 0; i < 40; ++i)
            frame(true);
        // Being blocked neither stops the list from opening fully nor closes it; it only keeps
        // touches from it, so nothing is chosen in the 40 frames.
        EXPECT_TRUE(list.IsOpened());
        EXPECT_TRUE(chosen.empty());
    });
}
