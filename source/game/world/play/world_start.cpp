/*
 * Carries a play from the loading screen to the point where it runs, as states that m_runner steps
 * through. StatePrepare waits for the session's cabinets and swaps the waiting hum for the entry
 * sound, StateStart runs the count-in and any matching, and StateWaitMatch holds until the matched
 * sync begins. Callbacks sent with Event::GameStart drive the count-in. A start they or the
 * matching request only raises m_startRequested; StateStart then calls SetUpPlay, which readies
 * the lanes, the player and the bots.
 */
#include <algorithm>

#include "assets/sound/sound_control.h"
#include "chart/reader/chart_check.h"
#include "framework/sub_monitor.h"
#include "game/core/events/play_events.h"
#include "game/core/playback/bot_updater.h"
#include "game/core/playback/lane_converter.h"
#include "game/core/playback/object_builder.h"
#include "game/world/audio/game_audio.h"
#include "game/world/match/matching_sequence.h"
#include "game/world/options/target_score.h"
#include "game/world/play/fumen_player.h"
#include "game/world/play/game_world_qxr.h"
#include "game/world/play/tutorial_event_player.h"
#include "gamedata/rules/player_options.h"
#include "host/zel/time.h"
#include "network/peer/network_system.h"
#include "sound/ctrl_sound.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"

namespace Game {
namespace {

enum class PrepareStep { Sync, Sound };
enum class StartStep { CountIn, Matching, Matched, Ready };

constexpr QZ2D::Priority kLoadingScreenPriority = 38;
// Bounds the sync twice: StartSync is given it, and RunNetworkSync counts frames itself, so a sync
// that never reports done still lets the play go on.
constexpr int kSyncLimitFrames = 14400;
constexpr int kStageInSound = 3;
constexpr int kStartSound = 1;
constexpr int kMatchingLine = 0;
constexpr std::uint32_t kReadyMs = 2000;
// Percent of gauge for each member beyond the first: three members add 20.
constexpr float kGaugePerPartner = 10.0f;
/// Only charts on this background may command the HUD.
constexpr int kHudCommandBackground = 71;

}  // namespace

/// For a step of its own; true once the cabinets of the session are together, or have given up.
bool GameWorldQXR::RunNetworkSync(bool wanted) {
    CNetworkSystem& network = network::GetNetworkSystem();
    if (!wanted || m_desc.demo || m_desc.tutorial || !network.IsSessionActive())
        return true;
    // The first frame must fall through to StartSync; only later frames ask for the result. The
    // caller therefore has to stay in one step while it waits, as a change of step would start the
    // sync again.
    if (!m_runner.IsFirstFrameOfStep())
        return network.IsSyncDone() || m_runner.GetFramesInStep() > kSyncLimitFrames;
    network.StartSync(kSyncLimitFrames);
    return false;
}

// The song is judged only once the audio reports ready, so one still loading is not taken for
// unreadable. Refusal is tested ahead of the step and so ends the play from either of them.
void GameWorldQXR::StatePrepare() {
    // A song file that could not be read would play a silent stage that still scores.
    if (!m_unplayable && !m_desc.soundPath.empty() && m_audio && m_audio->IsReady() && !m_audio->HasMusic())
        RefuseChart({.line = 0, .reason = "plays the song file " + m_desc.soundPath + ", which cannot be read"});
    if (m_unplayable) {
        CtrlSound::Stop(Sound::Bank::Loop, Sound::kWaitingHum);
        return m_runner.ChangeState(&GameWorldQXR::StateFinish);
    }
    if (m_runner.GetStep<PrepareStep>() == PrepareStep::Sound) {
        // The waiting loop of the loading plays until this sound takes over, and a block that fell between the two
        // would play both rather than neither.
        CtrlSound::Play(Sound::Bank::TransitionIn, kStageInSound);
        CtrlSound::Stop(Sound::Bank::Loop, Sound::kWaitingHum);
        return m_runner.ChangeState(&GameWorldQXR::StateStart);
    }
    if (m_runner.IsFirstFrameOfStep() && ui::GetStageLoading().GetPriority() != 0)
        ui::GetStageLoading().SetPriority(kLoadingScreenPriority);
    // A battle passes false and goes on without a sync here.
    if (RunNetworkSync(!m_desc.battle))
        m_runner.ChangeStep(PrepareStep::Sound);
}

// Without matching the step stays CountIn until onReadyEnd moves it to Ready; with matching it
// passes through Matching and Matched first.
void GameWorldQXR::StateStart() {
    switch (m_runner.GetStep<StartStep>()) {
        case StartStep::CountIn:
            if (m_runner.IsFirstFrameOfStep())
                StartCountIn();
            break;
        case StartStep::Matching:
            if (m_runner.IsFirstFrameOfStep()) {
                m_matching->Start();
            } else if (m_matching->IsMatchingFinished()) {
                Send(Event::MatchingDisplay{Event::MatchingDisplay::Step::Complete});
                RequestStart();
                // Must come before SetUpPlay hands m_desc to the player, and runs once because the
                // step changes right after. A start of 50 with three members becomes 50 + 10 * 2 =
                // 70; 95 with two would be 105 and is held at 100.
                if (m_desc.membersRaiseGauge && m_desc.gaugeStart && GetMemberCount() > 1) {
                    m_desc.gaugeStart =
                        std::clamp(*m_desc.gaugeStart + kGaugePerPartner * (GetMemberCount() - 1), 0.0f, 100.0f);
                }
                m_runner.ChangeStep(StartStep::Matched);
            }
            break;
        case StartStep::Matched: break;
        case StartStep::Ready:
            // Both must hold: slow audio lengthens the wait, quick audio does not shorten it.
            if (m_runner.GetMsInStep() > kReadyMs && m_audio->IsReady())
                m_runner.ChangeState(&GameWorldQXR::StateWaitMatch);
            break;
    }
    // Clearing the flag as it is read gives one SetUpPlay for each request, outside the callback
    // that asked.
    if (std::exchange(m_startRequested, false))
        SetUpPlay();
}

// The calls are held by the world's own views, and so never outlive it.
void GameWorldQXR::StartCountIn() {
    if (ui::GetShutter().IsClosed())
        ui::GetShutter().PlayOut();
    const auto prepare = [this] {
        if (ui::GetStageLoading().GetState() != CStageLoading::State::Empty)
            ui::GetStageLoading().Release();
        if (m_desc.premiumTime)
            Rewind();
    };
    // With matching, the request waits until StateStart sees the matching finished.
    const auto start = [this] {
        Send(Event::MatchingDisplay{Event::MatchingDisplay::Step::Start});
        if (m_matching)
            CtrlSound::GetInstance().GetVoicePlayer().Play(assets::VoiceCategory::vo001_08_matching, kMatchingLine);
        else
            RequestStart();
    };
    Send(Event::GameStart{.onMonitorIn = prepare,
                          .onMatchingIn = start,
                          .onHudIn = [this] { Send(Event::HudCommand{Event::HudCommand::Code::In}); },
                          .onReadyEnd = [this] { m_runner.ChangeStep(StartStep::Ready); }});
    if (m_matching)
        m_runner.ChangeStep(StartStep::Matching);
}

// The clock is reset before the events go out, so a handler that reads the time finds the new
// run's. On a first start there is no player yet, since SetUpPlay makes it later.
void GameWorldQXR::Rewind() {
    m_parts->gameClock->Reset();
    Send(Event::ResultStamp{.type = Event::ResultStamp::Type::Crashed, .shown = false});
    Send(Event::ChartReset{});
    Send(Event::HudCommand{Event::HudCommand::Code::Rewind});
    m_knobs->left->Reset();
    m_knobs->right->Reset();
    if (m_player)
        m_player->Rewind();
    if (m_tutorial)
        m_tutorial->Rebuild();
}

void GameWorldQXR::RequestStart() {
    Send(Event::MatchingFinished{});
    CtrlSound::Play(Sound::Bank::Big, kStartSound);
    m_startRequested = true;
}

/// Matched cabinets share it, so that the same option gives them the same arrangement.
std::uint32_t GameWorldQXR::MakeSeed() const {
    const auto now = static_cast<std::uint32_t>(zel_time_now_msec() / 1000);
    // The timestamp is read only with more than one member, so such a count requires m_matching.
    // Timestamp 1000 and stage type 2 give 1002; a session without a timestamp falls back to this
    // cabinet's clock.
    const std::uint32_t time = GetMemberCount() > 1 ? m_matching->GetSessionTimestamp().value_or(now) : now;
    return time + static_cast<std::uint32_t>(m_desc.stageType);
}

// The order matters: the options decide how the lanes are set up, and the builder reads the lanes
// when it turns the chart into objects.
void GameWorldQXR::SetUpPlay() {
    WorldParts& parts = *m_parts;
    if (!m_desc.demo)
        framework::RequestSubMonitorPage(framework::SubMonitorPage::PlayLimitedSettings);
    m_desc.random = IsNotesOptionRandom();
    m_desc.mirror = IsNotesOptionMirror();
    m_desc.perNoteRandom = IsNotesOptionSRandom();
    m_desc.exScoreDisplay =
        m_desc.battleByExScore || m_desc.gauge.kind == GaugeKind::ExSkillAnalyzer || IsExScoreDisplayEnabled();
    Send(Event::ExScoreDisplay{m_desc.exScoreDisplay});

    const std::uint32_t seed = MakeSeed();
    m_lanes->Setup(seed, m_desc.random, m_desc.mirror);
    if (m_desc.perNoteRandom)
        m_lanes->SetupPerNote(m_chart.get(), seed, false);

    // Made once and kept; a later start only loads it again.
    if (!m_player) {
        const auto objects = MakeGameObjectPlayer(parts.judgeClock, parts.drawClock, parts.context->GetGameFlags(),
                                                  parts.buttons, m_knobs);
        m_player = parts.Make<GameFumenPlayer>(
            m_desc, GameFumenPlayer::Links{objects, parts.gameClock, parts.judgeClock, m_forcedEnd, m_premium, m_target,
                                           parts.fumenEvents, m_tutorialEvents});
    }
    if (!m_chart)
        return;
    const GameObjectBuilder builder(parts.drawEvents, parts.fumenEvents, parts.soundEvents, false,
                                    m_desc.backgroundId == kHudCommandBackground);
    m_player->Load(builder.Build(*m_chart, m_lanes.get(), kBuildFromStart));
    if (m_matching && m_matching->ShouldRunBots()) {
        m_bots = parts.Add(MakeGameFumenBotUpdater(seed, parts.gameClock, m_chart));
        m_matching->CreateBots(*m_bots);
    }
}

void GameWorldQXR::StateWaitMatch() {
    if (m_matching && m_runner.IsFirstFrameOfState())
        m_matching->SetPlayResult(m_player);
    // Without matching this passes on the state's first frame.
    if (!m_matching || m_matching->IsSyncStarted())
        m_runner.ChangeState(&GameWorldQXR::StatePlay);
}

}  // namespace Game
