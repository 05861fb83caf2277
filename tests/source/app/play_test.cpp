#include <gtest/gtest.h>

#include <cstring>
#include <mutex>
#include <numeric>

#include "app/scene_registry.h"
#include "app/scene_start.h"
#include "assets/sound/sound_control.h"
#include "chart/model/fumen_data.h"
#include "game/core/events/play_events.h"
#include "game/core/time/game_timer.h"
#include "game/world/demo/title_demo_world.h"
#include "game/world/game_preview.h"
#include "game/world/play/fumen_player.h"
#include "game/world/play/game_world_qxr.h"
#include "gamedata/player/player_info.h"
#include "gamedata/rules/game_music_data.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "host/audio/sound_card.h"
#include "host/cabinet/cabinet.h"
#include "host/gfx/capture.h"
#include "host/gfx/device.h"
#include "host/gfx/texture.h"
#include "host/zel/fs.h"
#include "network/peer/network_system.h"
#include "platform/screen.h"
#include "qz2d/render/render_context.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "scene/game/alternative_game_scene.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "sound/wave/wave_buffer.h"
#include "tests/support/game_run.h"
#include "tests/support/play_rig.h"
#include "ui/profile/skill_panel.h"
#include "ui/transition/transition_log.h"

namespace Game {
namespace {

constexpr int kHexadicLoop = 18;
constexpr int kMatchingLoop = 5;
constexpr int kStageInSound = 3;

const GameWorldQXR* FindWorld() {
    const auto* scene = framework::FindProcess<AlternativeGameScene>(framework::SceneId::Game);
    return scene ? dynamic_cast<const GameWorldQXR*>(scene->GetWorld()) : nullptr;
}

bool StartPlay(CApp& app, std::function<framework::SceneValue()> prepare) {
    app::RequestSceneStart(framework::SceneId::Game, std::move(prepare));
    return test::RunUntil(app, [] {
               if (app::IsSceneStartPending())
                   app::UnwindForSceneStart();
               return FindWorld() != nullptr;
           }) >= 0;
}

bool RunUntilStageIsAdded(CApp& app) {
    return test::RunUntil(app, [] { return gamedata::GetStageResults().GetStageCount() == 1; }) >= 0;
}

double MillisecondsSince(zel::Duration start) {
    return std::chrono::duration<double, std::milli>(zel::Now() - start).count();
}

TEST(Play, AStageWithoutAChartEndsAsACrash) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(StartPlay(app, [] { return framework::SceneValue(); }));
        const auto stamps = test::Listen(*FindWorld()->GetParts().fumenEvents);
        ASSERT_GE(test::RunUntil(app, [&] { return !stamps->All<Event::ResultStamp>().empty(); }), 0);
        const zel::Duration announced = zel::Now();
        EXPECT_EQ(stamps->All<Event::ResultStamp>().front().type, Event::ResultStamp::Type::Crashed);
        EXPECT_TRUE(CtrlSound::IsPlaying(Sound::Bank::Completion, 1));
        const auto& line = CtrlSound::GetInstance().GetVoicePlayer().GetCurrentLine();
        ASSERT_TRUE(line.has_value());
        EXPECT_EQ(line->index, 6);

        // The crash lingers alone for five seconds; then the stage is kept.
        ASSERT_GE(test::RunUntil(app, [] { return FindWorld() == nullptr || FindWorld()->IsFinished(); }), 0);
        EXPECT_NEAR(MillisecondsSince(announced), 5050, 50);
        ASSERT_TRUE(RunUntilStageIsAdded(app));
        EXPECT_EQ(gamedata::GetStageResults().GetLastStage()->clearType, gamedata::ClearType::Crash);
        EXPECT_EQ(gamedata::GetStageResults().GetLastStage()->musicResyncCount, 0);
    });
}

/// The lines of the shutter logs that are open, oldest file first.
std::string ReadOpenShutterLogs() {
    constexpr std::string_view kFolder = "/dev/raw/shutter/";
    std::vector<std::string> names = zel_fs_readdir(kFolder).value_or(std::vector<std::string>());
    std::ranges::sort(names);
    std::string text;
    for (const std::string& name : names)
        text += zel::ReadFile(std::string(kFolder) + name).value_or("");
    return text;
}

/// Each line after the one before it.
void ExpectInOrder(const std::string& text, std::initializer_list<std::string_view> lines) {
    std::size_t from = 0;
    for (const std::string_view line : lines) {
        const std::size_t at = text.find(line, from);
        ASSERT_NE(at, std::string::npos) << line << " in\n" << text;
        from = at + line.size();
    }
}

TEST(Play, TheShutterLogTellsHowFarThePlayCame) {
    test::GameRun().Run([](CApp& app) {
        // As the stage's loading screen does.
        ASSERT_TRUE(StartPlay(app, [] {
            ui::OpenTransitionLog();
            return framework::SceneValue();
        }));
        ExpectInOrder(ReadOpenShutterLogs(),
                      {"<AGS Init>", "<AGS World Build>", "<AGS LoadMain>", "<AGS World ThreadLoad>",
                       "<AGS World ThreadLoad Fin>", "<AGS WaitJoin>", "<AGS LoadMain Fin>", "<AGS World MainLoad>",
                       " Created Main HUD", "<AGS World MainLoad Fin>"});
        ASSERT_GE(test::RunUntil(app, [] { return ReadOpenShutterLogs().find("<AGS Fin>") != std::string::npos; }), 0);
        ExpectInOrder(ReadOpenShutterLogs(), {"<AGS World Fin>", "<AGS Fin>"});
        EXPECT_EQ(gamedata::GetStageResults().GetStageCount(), 1);
    });
}

TEST(Play, TheLoadingsWaitingLoopPlaysUntilTheStagesFirstSoundTakesOver) {
    test::GameRun().Run([](CApp& app) {
        bool waiting = false;
        app::RequestSceneStart(framework::SceneId::Game, [&] {
            // As music select leaves it when a stage has been chosen.
            waiting = CtrlSound::Play(Sound::Bank::Loop, Sound::kWaitingHum, true);
            return framework::SceneValue::Of(*gamedata::MakeNextStageData({87, 2}));
        });
        int silentFrames = 0;
        const auto stageInStarted = [&] {
            if (app::IsSceneStartPending())
                app::UnwindForSceneStart();
            const bool stageIn = CtrlSound::IsPlaying(Sound::Bank::TransitionIn, kStageInSound);
            silentFrames += waiting && !stageIn && !CtrlSound::IsPlaying(Sound::Bank::Loop, Sound::kWaitingHum);
            return stageIn;
        };
        ASSERT_GE(test::RunUntil(app, stageInStarted), 0);
        ASSERT_TRUE(waiting);
        EXPECT_EQ(silentFrames, 0);
        EXPECT_FALSE(CtrlSound::IsPlaying(Sound::Bank::Loop, Sound::kWaitingHum));
    });
}

TEST(Play, ALostPremiumChallengeRestartsTheTrackWhileThereIsTime) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(StartPlay(app, [] {
            gamedata::GetCreditState().gameMode = gamedata::GameMode::PremiumTime;
            GetSharedCountdown().Arm(std::chrono::minutes(10));
            gamedata::SetStoredQuickRetry(true);
            SetPremiumChallengeOption(gamedata::PremiumChallenge::UltimateChain);
            return framework::SceneValue::Of(*gamedata::MakeNextStageData({87, 2}));
        }));
        const auto premium = FindWorld()->GetParts().context->GetPremiumTimeValues();
        ASSERT_GE(test::RunUntil(app, [&] { return premium->restartCount == 1; }), 0);
        GetSharedCountdown() = {};
        ASSERT_TRUE(RunUntilStageIsAdded(app));

        const StageRecord& stage = *gamedata::GetStageResults().GetLastStage();
        EXPECT_EQ(stage.premiumRetryCount, 1u);
        EXPECT_EQ(stage.errorCount, 1u);
        EXPECT_NEAR(stage.premiumProgress, 2 * stage.progress, 0.01f);
        gamedata::GetCreditState() = {};
    });
}

TEST(Play, StartWithBothFxGivesUpAPremiumTrackWithoutARestart) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(StartPlay(app, [] {
            gamedata::GetCreditState().gameMode = gamedata::GameMode::PremiumTime;
            GetSharedCountdown().Arm(std::chrono::minutes(10));
            gamedata::SetStoredQuickRetry(true);
            return framework::SceneValue::Of(*gamedata::MakeNextStageData({87, 2}));
        }));
        const auto clock = FindWorld()->GetParts().gameClock;
        ASSERT_GE(test::RunUntil(app, [&] { return clock->GetTime() > 2; }), 0);
        for (const auto button : {cabinet::Button::Start, cabinet::Button::FxL, cabinet::Button::FxR})
            cabinet::SetButton(button, true);
        ASSERT_GE(test::RunUntil(app, [] { return FindWorld()->GetPlayer()->IsFailed(); }), 0);
        EXPECT_LT(clock->GetTime(), 3);
        for (const auto button : {cabinet::Button::Start, cabinet::Button::FxL, cabinet::Button::FxR})
            cabinet::SetButton(button, false);
        GetSharedCountdown() = {};
        ASSERT_TRUE(RunUntilStageIsAdded(app));
        EXPECT_EQ(gamedata::GetStageResults().GetLastStage()->premiumRetryCount, 0u);
        EXPECT_EQ(gamedata::GetStageResults().GetLastStage()->clearType, gamedata::ClearType::Crash);
        gamedata::GetCreditState() = {};
    });
}

TEST(Play, AHexadicGaugeWaitsForRivalsToItsOwnLoop) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(StartPlay(app, [] {
            GameMusicData stage = *gamedata::MakeNextStageData({87, 2});
            stage.zudaRozudEntry = 1;
            stage.zudaRozudRank = 1;
            return framework::SceneValue::Of(stage);
        }));
        ASSERT_GE(test::RunUntil(app, [] { return CtrlSound::IsPlaying(Sound::Bank::ZudaRozud, kHexadicLoop); }), 0);
        EXPECT_FALSE(CtrlSound::IsPlaying(Sound::Bank::MenuMusic, kMatchingLoop));
    });
}

/// The layers of the track that are heard.
std::vector<int> AudibleLayers() {
    std::vector<int> audible;
    const auto& voices = CtrlSound::GetSoundBank(Sound::Bank::Music);
    for (std::size_t index = 0; index < voices.size(); ++index) {
        if (voices[index] && voices[index]->GetVolume() > 0)
            audible.push_back(static_cast<int>(index));
    }
    return audible;
}

TEST(Play, TheTrackFollowsTheFxLanesAndItsFilterFollowsTheLaserEightyMillisecondsLate) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(StartPlay(app, [] { return framework::SceneValue::Of(*gamedata::MakeNextStageData({87, 2})); }));
        ASSERT_GE(test::RunUntil(app, [] { return FindWorld()->IsTrackLoaded(); }), 0);
        app.RunFrame();
        const auto sounds = FindWorld()->GetParts().soundEvents;
        const struct {
            std::vector<SoundEvent> events;
            int layer;
        } frames[] = {
            {{{0, Event::HoldSound{kLaneFxL}}}, 1},
            {{{0, Event::HoldSound{kLaneFxL}}, {0, Event::HoldSound{kLaneFxR}}}, 2},
            {{{0, Event::LaserSound{kSideLeft, 0.5f}}}, 3},
            {{{0, Event::HoldSound{kLaneFxR}}, {0, Event::LaserSound{kSideLeft, 0.5f}}}, 5},
            {{}, 0},
        };
        for (const auto& frame : frames) {
            for (const SoundEvent& event : frame.events)
                sounds->PushEvent(event);
            app.RunFrame();
            EXPECT_EQ(AudibleLayers(), std::vector<int>{frame.layer});
        }

        // The laser at its far end is heard through the filter, which turns the track down, one sample late.
        const auto level = [] { return CtrlSound::FindSound(Sound::Bank::Music, 0)->GetLevel(); };
        for (int frame = 0; frame < 10; ++frame)
            app.RunFrame();
        ASSERT_EQ(level(), 1.0f);
        sounds->PushEvent({0, Event::LaserSound{kSideLeft, 1.0f}});
        const zel::Duration moved = zel::Now();
        ASSERT_GE(test::RunUntil(app, [&] { return level() < 1.0f; }), 0);
        EXPECT_GT(MillisecondsSince(moved), 80);
        EXPECT_LT(MillisecondsSince(moved), 80 + 2 * 16.7);
    });
}

TEST(Play, APerfectPlayIsStampedAllCriticalAndThenCleared) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(StartPlay(app, [] { return framework::SceneValue::Of(*gamedata::MakeNextStageData({87, 2})); }));
        const WorldParts& parts = FindWorld()->GetParts();
        const auto events = test::Listen(*parts.fumenEvents);
        parts.fumenEvents->PushEvent(Event::AutoPlay{true});
        cabinet::SetButton(cabinet::Button::FxL, true);
        cabinet::SetButton(cabinet::Button::FxR, true);
        ASSERT_GE(test::RunUntil(app, [&] { return parts.gameClock->GetTime() > 0; }), 0);
        cabinet::SetButton(cabinet::Button::FxL, false);
        cabinet::SetButton(cabinet::Button::FxR, false);

        using Stamp = Event::ResultStamp::Type;
        const auto stamps = [&] { return events->All<Event::ResultStamp>(); };
        ASSERT_GE(test::RunUntil(app, [&] { return !stamps().empty(); }), 0);
        EXPECT_TRUE(stamps()[0].type == Stamp::AllCritical || stamps()[0].type == Stamp::AllSCritical);
        EXPECT_TRUE(CtrlSound::IsPlaying(Sound::Bank::Completion, 4));
        const auto& navigator = CtrlSound::GetInstance().GetVoicePlayer();
        ASSERT_TRUE(navigator.GetCurrentLine().has_value());
        EXPECT_TRUE(navigator.GetCurrentLine()->index == 3 || navigator.GetCurrentLine()->index == 4);
        EXPECT_EQ(navigator.GetCurrentLine()->delayMs, 500);

        ASSERT_GE(test::RunUntil(app, [&] { return stamps().size() >= 2; }), 0);
        EXPECT_EQ(stamps()[1].type, Stamp::Cleared);
        EXPECT_TRUE(CtrlSound::IsPlaying(Sound::Bank::Completion, 0));
        ASSERT_TRUE(navigator.GetCurrentLine().has_value());
        EXPECT_EQ(navigator.GetCurrentLine()->index, 0);
    });
}

/// The times, from the first of the levels, at which their sum over a millisecond jumps, at most one in 100 ms.
std::vector<double> FindOnsets(std::span<const float> levels, int sampleRate) {
    const auto bin = static_cast<std::size_t>(sampleRate / 1000);
    std::vector<double> energy;
    for (std::size_t at = 0; at + bin <= levels.size(); at += bin)
        energy.push_back(std::accumulate(levels.begin() + at, levels.begin() + at + bin, 0.0));
    constexpr std::size_t kBefore = 20;
    // A beat's attack triples the level of the 20 ms before it, and rises over a floor that keeps out the quiet
    // stretches: the tracks are mastered with room for the key sounds and the knob's filter beside them, so their
    // attacks neither quadruple the level nor stand out of silence often enough to count ten beats.
    constexpr double kJump = 3;
    constexpr double kFloor = 0.5;
    constexpr double kApart = 0.1;
    std::vector<double> onsets;
    for (std::size_t at = kBefore; at < energy.size(); ++at) {
        const double before = std::accumulate(energy.begin() + at - kBefore, energy.begin() + at, 0.0) / kBefore;
        const double time = static_cast<double>(at * bin) / sampleRate;
        if (energy[at] > kJump * before + kFloor && (onsets.empty() || time - onsets.back() > kApart))
            onsets.push_back(time);
    }
    return onsets;
}

/// How far the onsets lie after the beats that have one within 50 ms, in order.
std::vector<double> MeasureOffsets(const std::vector<double>& onsets, const IFumenData& chart, double fromTime,
                                   double toTime) {
    std::vector<double> offsets;
    for (const BeatLineInfo& beat : chart.GetBeatLines()) {
        if (beat.time < fromTime || beat.time > toTime)
            continue;
        const auto near =
            std::ranges::min_element(onsets, {}, [&](double onset) { return std::abs(onset - beat.time); });
        if (near != onsets.end() && std::abs(*near - beat.time) < 0.05)
            offsets.push_back(*near - beat.time);
    }
    std::ranges::sort(offsets);
    return offsets;
}

double Seconds(zel::Duration time) {
    return std::chrono::duration<double>(time).count();
}

/// What the sound card plays, left and right added, with the host's time of its first sample.
struct Recording {
    audio::SoundCard Card() {
        return {.capture = [this](std::span<const float> samples, int channels, int sampleRate) {
            const std::scoped_lock lock(mutex);
            rate = sampleRate;
            // The card plays a block once it is due, or a little later on the stepped clock.
            const double due = Seconds(zel::Now()) - static_cast<double>(levels.size()) / sampleRate;
            start = levels.empty() ? due : std::min(start, due);
            for (std::size_t frame = 0; frame < samples.size() / static_cast<std::size_t>(channels); ++frame)
                levels.push_back(std::abs(samples[frame * channels]) + std::abs(samples[frame * channels + 1]));
        }};
    }

    std::mutex mutex;
    std::vector<float> levels;
    double start = 0;
    int rate = 0;
};

/// The track's own samples, left and right added.
std::vector<float> ReadTrackLevels(int& sampleRate) {
    const auto voice = CtrlSound::FindSound(Sound::Bank::Music, 0);
    const auto wave = voice ? voice->GetWave() : nullptr;
    if (!wave || wave->GetFormat().bitsPerSample != 16 || wave->GetFormat().channels != 2)
        return {};
    sampleRate = static_cast<int>(wave->GetFormat().sampleRate);
    // A track with effect versions is held in pieces: read it run by run.
    std::vector<float> levels;
    levels.reserve(wave->GetFrameCount());
    std::size_t sample = 0;
    for (std::span<const std::int16_t> run = wave->GetSampleRun(0); run.size() >= 2; run = wave->GetSampleRun(sample)) {
        const std::size_t pairs = run.size() / 2;
        for (std::size_t frame = 0; frame < pairs; ++frame) {
            const float left = std::abs(static_cast<float>(run[frame * 2]));
            const float right = std::abs(static_cast<float>(run[frame * 2 + 1]));
            levels.push_back((left + right) / 32768.0f);
        }
        sample += pairs * 2;
    }
    return levels;
}

void ExpectTheTrackOnTheChartsBeats(int idleFrames) {
    Recording recording;
    const audio::ScopedSoundCard card(recording.Card());
    test::GameRun().Run([&](CApp& app) {
        for (int frame = 0; frame < idleFrames; ++frame)
            app.RunFrame();
        ASSERT_TRUE(StartPlay(app, [] { return framework::SceneValue::Of(*gamedata::MakeNextStageData({87, 2})); }));
        cabinet::SetButton(cabinet::Button::FxL, true);
        cabinet::SetButton(cabinet::Button::FxR, true);
        const auto clock = FindWorld()->GetParts().gameClock;
        ASSERT_GE(test::RunUntil(app, [&] { return clock->GetTime() > 0; }), 0);
        cabinet::SetButton(cabinet::Button::FxL, false);
        cabinet::SetButton(cabinet::Button::FxR, false);
        // The host's time of the clock's zero, as each update sees it.
        double clockStart = 0;
        clock->AddCallback(&recording, GameTimerEvent::Update,
                           [&](float time) { clockStart = Seconds(zel::Now()) - time; });
        ASSERT_GE(test::RunUntil(app, [&] { return clock->GetTime() > 10; }), 0);
        clock->RemoveCallbacks(&recording, GameTimerEvent::Update);

        // The same search in the track itself tells how late it finds a beat.
        int trackRate = 0;
        const std::vector<float> track = ReadTrackLevels(trackRate);
        ASSERT_FALSE(track.empty());
        const std::vector<double> own = MeasureOffsets(FindOnsets(track, trackRate), *FindWorld()->GetChart(), 2, 9);

        const std::scoped_lock lock(recording.mutex);
        std::vector<double> heard = FindOnsets(recording.levels, recording.rate);
        for (double& onset : heard)
            onset += recording.start - clockStart;
        const std::vector<double> played = MeasureOffsets(heard, *FindWorld()->GetChart(), 2, 9);
        ASSERT_GE(own.size(), 10u);
        ASSERT_GE(played.size(), 10u);
        const double late = played[played.size() / 2] - own[own.size() / 2];
        EXPECT_NEAR(late, 0, 0.005) << "heard " << played.front() << " .. " << played.back() << ", in the track "
                                    << own.front() << " .. " << own.back();
    });
}

TEST(Play, TheTrackIsHeardOnTheChartsBeats) {
    // Idle frames before the play move its start against the output's blocks, which must not move what is heard.
    for (const int idleFrames : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << idleFrames << " idle frames");
        ExpectTheTrackOnTheChartsBeats(idleFrames);
    }
}

TEST(Play, ThePreviewKeepsItsLoopWithItsClock) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::Warning));
        GamePreview preview(73);
        preview.Start();
        const zel::Duration start = zel::Now();
        while (zel::Now() - start < std::chrono::seconds(10)) {
            app.RunFrame();
            preview.Update();
            preview.Draw();
        }
        const double overshoot = std::chrono::duration<double, std::milli>(zel::Now() - start).count() - 10000;
        EXPECT_NEAR(CtrlSound::GetPositionMs(Sound::Bank::LaneSpeed, 0), 2615.4 + overshoot, 13);
        preview.Stop();
        EXPECT_FALSE(preview.IsPlaying());
    });
}

/// Starts a guest's play of music 87 that no music select led to, and runs until its load has logged the line.
void StartPlayUntilItsLoadLogs(CApp& app, std::string_view line) {
    app::RequestSceneStart(framework::SceneId::Game, [] {
        ui::OpenTransitionLog();
        return framework::SceneValue::Of(*gamedata::MakeNextStageData({87, 2}));
    });
    ASSERT_GE(test::RunUntil(app,
                             [&] {
                                 if (app::IsSceneStartPending())
                                     app::UnwindForSceneStart();
                                 return ReadOpenShutterLogs().find(line) != std::string::npos;
                             }),
              0);
}

TEST(Play, ADrawnPlayThatNoMusicSelectLedToHasTheTouchScreensFontTextureMadeAsItLoads) {
    test::GameRun run;
    run.options.cabinet = display::Cabinet::Wlk;
    run.Run([](CApp& app) {
        gfx::SetScreenDrawing(true);
        // No frame has drawn the touch screen's texts yet when the world's load begins: the set's texture is made
        // before it, so that the play's first frames that draw them do not.
        StartPlayUntilItsLoadLogs(app, "<AGS World ThreadLoad>");
        EXPECT_TRUE(FontEx::GetStaticFontSet(FontEx::Screen::Sub).IsTextureMade());
        gfx::SetScreenDrawing(false);
    });
}

// A credit lays out more than 1,024 rows of glyphs on the main screen, the last of them in the frames of a play, a
// battle or a result: the set's texture is as tall as that from the main flow on, and those glyphs make no other.
TEST(Play, TheMainScreensFontTextureHoldsACreditsGlyphsPastTheirThousandthRowFromTheMainFlowOn) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::Warning));
        FontSet& font = FontEx::GetStaticFontSet();
        ASSERT_TRUE(font.IsTextureMade());
        const gfx::TexturePtr texture = font.GetChipTexture();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->Height(), 2048);
        // In hundredths of a percent of the 3,072 rows that the set may fill: some 1,200 rows.
        constexpr int kUsagePastTheThousandthRow = 4000;
        constexpr int kFirstSize = 40;
        for (int size = kFirstSize; font.GetTextureUsagePercent() < kUsagePastTheThousandthRow; ++size)
            font.LayoutText("[sz:" + std::to_string(size) + "]ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        EXPECT_TRUE(font.IsTextureMade());
        EXPECT_EQ(font.GetChipTexture(), texture);
    });
}

TEST(Play, ADrawnPlaysLoadMakesTheMainScreensFontTextureAsTallAsWhatWasLaidOutOnIt) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::Warning));
        gfx::SetScreenDrawing(true);
        FontSet& font = FontEx::GetStaticFontSet();
        font.GetChipTexture();
        // Texts laid out as a world's load lays out its own, which no frame has drawn, outgrow the set's texture.
        constexpr int kFirstSize = 40;
        constexpr int kLastSize = 400;
        for (int size = kFirstSize; font.IsTextureMade() && size < kLastSize; ++size)
            font.LayoutText("[sz:" + std::to_string(size) + "]ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        ASSERT_FALSE(font.IsTextureMade());
        // The play's load makes it as tall as they need before the frame that ends the load draws on that screen.
        StartPlayUntilItsLoadLogs(app, "<AGS WaitJoin>");
        EXPECT_TRUE(font.IsTextureMade());
        gfx::SetScreenDrawing(false);
    });
}

// The HUD draws the player's skill name into its panel in the frame that ends the load: the load lays it out in the
// held font, so that frame rasterises none of its glyphs.
TEST(Play, ThePlaysLoadLaysOutTheSkillNameThatTheHudsPanelDraws) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::Warning));
        PlayerInfo& player = gamedata::GetPlayerInfo();
        player.skillLevel = 6;
        player.skillNameId = 6;
        StartPlayUntilItsLoadLogs(app, "<AGS LoadMain Fin>");
        const std::shared_ptr<FontSet> font = ui::HoldSkillPanelFont();
        const int laidOut = font->GetCachedCount();
        EXPECT_GT(laidOut, 0) << "the load laid out no skill name";
        ASSERT_GE(
            test::RunUntil(
                app, [] { return ReadOpenShutterLogs().find("Finish Create HUD Instance") != std::string::npos; }),
            0);
        EXPECT_EQ(font->GetCachedCount(), laidOut);
    });
}

// A battle's rivals join its matching in its first frames, each with a card and a panel of the HUD: the names that
// the load lists, to lay out and to offer the panels' textures for, are the own two and two for each of the three
// rivals shown, as the session holds their records; a fourth rival has none, and a play that matches nobody ahead
// lists its own two.
TEST(Play, ABattlesPlayListsTheSkillNamesOfItsRivalsPanels) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::Warning));
        auto& session = network::GetNetworkSystem().GetOnlineInfo();
        GameWorldDesc desc;
        desc.noMatching = false;
        desc.player.skillLevel = 2;
        desc.player.skillNameId = 2;
        desc.ownBattleSlot = 1;
        desc.battleSlots = {0, 1, 2, 3, 4};
        std::vector<std::string> expected(2, ui::MakeSkillPanelName(2, 2, false));
        EXPECT_EQ(GameWorldQXR(desc).ListSkillPanelNames(), expected);
        for (const int seat : {0, 2, 3}) {
            gamedata::PlayerDisplayData rival;
            rival.present = true;
            rival.skillLevel = static_cast<std::uint8_t>(seat + 4);
            rival.skillNameId = static_cast<std::uint8_t>(seat + 4);
            session.SetMemberRecord(static_cast<std::uint32_t>(seat), rival);
            expected.insert(expected.end(), 2, ui::MakeSkillPanelName(seat + 4, seat + 4, false));
        }
        desc.battle = true;
        EXPECT_EQ(GameWorldQXR(desc).ListSkillPanelNames(), expected);
        session.Clear();
    });
}

TEST(Play, APreviewBuildsNoProgramThatTheStartHasNotBuilt) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::Warning));
        const gfx::Device& device = qz2d::GetRenderContext().GetDevice();
        const std::size_t before = device.ProgramsBuilt();
        GamePreview::Prepare();
        const GamePreview preview(73);
        // The field's and its glow's, which no scene has drawn yet: the game's start drew the field once.
        EXPECT_EQ(device.ProgramsBuilt(), before);
    });
}

/// The first and the last row of the picture that hold anything; -1 for none.
std::pair<int, int> InkedRows(const gfx::Image& picture) {
    std::pair<int, int> rows{-1, -1};
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) >> 24 != 0) {
                rows = {rows.first < 0 ? y : rows.first, y};
                break;
            }
        }
    }
    return rows;
}

TEST(Play, ThePreviewsPictureHoldsTheLanesAndIsClearedWhileItCloses) {
    test::GameRun().Run([](CApp& app) {
        ASSERT_TRUE(test::RunUntilScene(app, framework::SceneId::MainFlow));
        app.RunFrame();
        // Nothing else draws at the preview's priorities.
        for (const framework::ProcessRow& row : app::GetSceneRegistry())
            if (framework::FindProcess(row.id))
                CProcessDispatcher::Current()->GetMail().Send(row.id, ProcessMailKind::Suspend);
        app.RunFrame();
        GamePreview preview(73);
        gfx::SetScreenDrawing(true);
        const auto drawFrames = [&](int frames) {
            // As music select does: the world is moved and drawn while it plays, before the frame is rendered.
            for (int frame = 0; frame < frames; ++frame) {
                if (preview.IsPlaying()) {
                    preview.Update();
                    preview.Draw();
                }
                app.RunFrame();
            }
        };
        const auto picture = [&] {
            return qz2d::GetRenderContext().GetDevice().ReadBack(preview.GetTexture()->GetSurface());
        };
        // The touch screen's options start it after music select has moved the world for the frame, which then draws
        // it as it stands. The rows above the lane's far end are cleared only in that first frame of a showing, so
        // what stands on the lanes must be in its place already.
        preview.Start();
        preview.Draw();
        app.RunFrame();
        drawFrames(60);
        EXPECT_EQ(preview.GetTexture()->GetTexture()->LevelCount(), 2);
        // From the lane's far end, below the middle of the screen, to its foot.
        const auto [top, bottom] = InkedRows(picture());
        EXPECT_GT(top, platform::kMainScreenHeight / 3);
        EXPECT_LT(top, platform::kMainScreenHeight / 2);
        EXPECT_EQ(bottom, platform::kMainScreenHeight - 1);

        // It is made on while it closes: the lanes are gone, and only the judgement's views, which fade by
        // themselves, stay.
        preview.Stop();
        drawFrames(2);
        EXPECT_GT(InkedRows(picture()).first, platform::kMainScreenHeight / 2);

        // Hidden, it is no longer cleared; shown again, it holds the lanes alone once more.
        preview.Hide();
        drawFrames(10);
        preview.Start();
        drawFrames(60);
        EXPECT_EQ(InkedRows(picture()), std::pair(top, platform::kMainScreenHeight - 1));
        preview.Stop();
        gfx::SetScreenDrawing(false);
    });
}

/// The demo's play once its count-in has begun, or null.
const GameWorldQXR* FindDemoPlay(framework::SceneId id) {
    const auto* scene = framework::FindProcess<AlternativeGameScene>(id);
    const auto* demo = scene ? dynamic_cast<const TitleDemoGameWorld*>(scene->GetWorld()) : nullptr;
    const GameWorldQXR* play = demo ? demo->GetPlay() : nullptr;
    return play && play->GetPlayer() ? play : nullptr;
}

TEST(Play, TheDemosPlayThemselvesFadeOutAndEndOnTimeWithoutAStage) {
    const struct {
        framework::SceneId scene;
        float fadeAt, endAt;
    } demos[] = {{framework::SceneId::DemoGame, 37.0f, 40.0f}, {framework::SceneId::DemoTutorial, 48.0f, 51.0f}};
    for (const auto& demo : demos) {
        test::GameRun().Run([&](CApp& app) {
            app::RequestSceneStart(demo.scene, [] { return framework::SceneValue(); });
            ASSERT_GE(test::RunUntil(app,
                                     [&] {
                                         if (app::IsSceneStartPending())
                                             app::UnwindForSceneStart();
                                         return FindDemoPlay(demo.scene) != nullptr;
                                     }),
                      0);
            const WorldParts& parts = FindDemoPlay(demo.scene)->GetParts();
            const auto sounds = test::Listen(*parts.soundEvents);
            const auto events = test::Listen(*parts.fumenEvents);
            const auto clock = parts.gameClock;
            ASSERT_GE(test::RunUntil(app, [&] { return !sounds->All<Event::MusicCommand>().empty(); }), 0);
            EXPECT_NEAR(clock->GetTime(), demo.fadeAt, 0.02f);
            const GameFumenPlayer& player = *FindDemoPlay(demo.scene)->GetPlayer();
            EXPECT_TRUE(player.IsNoMissSoFar());
            EXPECT_GT(player.GetScore(), 0);

            // A passer-by takes over.
            cabinet::SetButton(cabinet::Button::BtA, true);
            for (int frame = 0; frame < 10; ++frame)
                app.RunFrame();
            cabinet::SetButton(cabinet::Button::BtA, false);
            const auto autoPlay = events->All<Event::AutoPlay>();
            ASSERT_FALSE(autoPlay.empty());
            EXPECT_FALSE(autoPlay.back().enabled);

            float lastTime = 0;
            ASSERT_GE(test::RunUntil(
                          app,
                          [&] {
                              const GameWorldQXR* play = FindDemoPlay(demo.scene);
                              if (play)
                                  lastTime = clock->GetTime();
                              return !play ||
                                     framework::FindProcess<AlternativeGameScene>(demo.scene)->GetWorld()->IsFinished();
                          }),
                      0);
            EXPECT_NEAR(lastTime, demo.endAt, 0.02f);
            test::RunUntil(app, [&] { return framework::FindProcess(demo.scene) == nullptr; });
            EXPECT_EQ(gamedata::GetStageResults().GetStageCount(), 0);
        });
    }
}

}  // namespace
}  // namespace Game
