/*
 * Runs the battle from entry to finish as a chain of states: enter, intro, sync, play, outro,
 * finish. Each state is called repeatedly until it names its successor, and does its one-time work
 * on its first frame. An unplayable battle goes from enter straight to finish. The music and the
 * game clock start together in the play state, after the members have synchronised.
 */
#include "framework/test_mode.h"
#include "game/core/events/play_events.h"
#include "game/world/audio/game_audio.h"
#include "game/world/megamix/megamix_battle_world.h"
#include "game/world/megamix/megamix_fumen.h"
#include "game/world/megamix/turn_sequence.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "qz2d/packages/package_loading.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"

namespace Game {
namespace {

constexpr QZ2D::Priority kLoadingPriority = 37;
constexpr int kEnterSound = 3;
constexpr int kMonitorInSound = 1;
constexpr int kFinishSound = 0;
constexpr std::uint32_t kIntroTailMs = 1500;
constexpr int kSyncLimitFrames = 14400;
constexpr std::uint32_t kOutroMs = 7000;
constexpr std::uint32_t kSessionOutroMs = 9000;
constexpr std::int64_t kMillisecondsPerSecond = 1000;
constexpr int kResultPackages[] = {44, 45, 318, 319, 320, 191, 192, 371, 368, 355, 356};

}  // namespace

void MegamixBattleWorld::StateEnter() {
    if (ui::GetStageLoading().GetState() != CStageLoading::State::Empty) {
        ui::GetStageLoading().SetPriority(kLoadingPriority);
        CtrlSound::Play(Sound::Bank::TransitionIn, kEnterSound);
    }
    m_runner.ChangeState(m_unplayable ? &MegamixBattleWorld::StateFinish : &MegamixBattleWorld::StateIntro);
}

void MegamixBattleWorld::StateIntro() {
    if (m_runner.IsFirstFrameOfState()) {
        if (ui::GetShutter().GetState() == CShutter::State::Closed)
            ui::GetShutter().PlayOut(true, false);
        // The callback is stored in an event of this same pool; a shared pointer in it could make
        // the pool keep itself alive.
        std::weak_ptr<FumenEventPool> events = m_parts->fumenEvents;
        m_parts->fumenEvents->PushEvent(
            Event::GameStart{.onMonitorIn =
                                 [] {
                                     CtrlSound::Play(Sound::Bank::Big, kMonitorInSound);
                                     if (ui::GetStageLoading().GetState() != CStageLoading::State::Empty)
                                         ui::GetStageLoading().Release();
                                 },
                             .onHudIn =
                                 [events] {
                                     if (const auto pool = events.lock())
                                         pool->PushEvent(Event::HudCommand{Event::HudCommand::Code::In});
                                 },
                             .onReadyEnd = [this] { m_runner.ChangeStep(IntroStep::LotteryOver); }});
    }
    // The tail is counted from the moment onReadyEnd changes the step. Audio that is not ready by
    // then holds the intro for as long as it needs.
    if (m_runner.GetStep<IntroStep>() == IntroStep::LotteryOver && m_runner.GetMsInStep() > kIntroTailMs &&
        m_audio->IsReady())
        m_runner.ChangeState(&MegamixBattleWorld::StateSync);
}

void MegamixBattleWorld::StateSync() {
    if (m_runner.IsFirstFrameOfState() && m_link->IsSessionOpen())
        m_link->StartSync(kSyncLimitFrames);
    // Offline play passes on the first frame. A closed session or a lost link also ends the wait,
    // so a member who drops out cannot hold the battle here.
    if (!m_link->IsSessionOpen() || !m_link->IsConnected() || m_link->IsSyncDone())
        m_runner.ChangeState(&MegamixBattleWorld::StatePlay);
}

void MegamixBattleWorld::StatePlay() {
    if (m_runner.IsFirstFrameOfState()) {
        MusicSync::Start(*m_audio, 0.0);
        m_parts->gameClock->Start();
    }
    KeepMusicInStep();
    if (!HasBattleEnded())
        return;
    m_parts->fumenEvents->PushEvent(Event::ResultStamp{.type = Event::ResultStamp::Type::Finish, .shown = true});
    CtrlSound::Play(Sound::Bank::Completion, kFinishSound);
    m_runner.ChangeState(&MegamixBattleWorld::StateOutro);
}

void MegamixBattleWorld::KeepMusicInStep() {
    if (m_parts->gameClock->IsStopped()) {
        m_audio->StopMusic();
        return;
    }
    // While the generator renders, the music is about to be exchanged: it is put back in step afterwards.
    if (!CtrlSound::FindSound(Sound::Bank::Music, 0) || !m_sequence->GetConductor().IsReady())
        return;
    m_musicSync.Update(*m_audio, *m_parts->gameClock);
}

bool MegamixBattleWorld::HasBattleEnded() const {
    const auto& collector = m_sequence->GetCollector();
    const auto deadline = m_sequence->GetChatDeadline();
    // Four things must hold: all turns up to the end segment are decided, the chart has run out, a
    // chat deadline is set, and it has been reached. The deadline is in whole seconds while the
    // tick is in milliseconds: a deadline of 100 is met from tick 100000 on, as 99999 / 1000 is
    // still 99.
    return collector.GetDecidedTurns() >= static_cast<std::int32_t>(m_sequence->GetTurns().GetEndSegment()) &&
           m_chart->IsPlayFinished() && deadline && zel_time_tick_msec() / kMillisecondsPerSecond >= *deadline;
}

// Called on every outro frame and moves on as far as it can: it releases the tracks once, returns
// while the conductor is still busy, then requests the packages once. In test mode the loading is
// left out but the result still counts as prepared.
void MegamixBattleWorld::PrepareResult() {
    if (m_resultPrepared)
        return;
    // The music plays on through the outro from the waves that its voices hold; the generator's own copies of the
    // tracks and its sources go first, and the result's packages load once they are freed.
    if (!m_tracksReleased) {
        m_sequence->GetConductor().ReleaseTracks();
        m_tracksReleased = true;
    }
    if (!m_sequence->GetConductor().IsReady())
        return;
    if (!framework::GetTestModeState().active)
        GraphicUtility::LoadIfsList(kResultPackages, true, GraphicUtility::kWorldOwner);
    m_resultPrepared = true;
}

void MegamixBattleWorld::StateOutro() {
    PrepareResult();
    // A session lost during the battle no longer waits for the others.
    const std::uint32_t length = m_link->IsSessionOpen() ? kSessionOutroMs : kOutroMs;
    // Start has an effect only in an open session, between 7 and 9 seconds, because without one
    // the outro ends after 7 seconds anyway.
    const bool skipped = m_runner.GetMsInStep() > kOutroMs && IOUtility::IsTriggered(IOUtility::Switch::Start);
    // The length is read anew each frame, so a session that closes 8 seconds in ends the outro at
    // once. The first frame never leaves the state.
    if (m_runner.IsFirstFrameOfState() || (m_runner.GetMsInState() <= length && !skipped))
        return;
    // The music has played on through the outro and is cut only here, before the battle is marked
    // as finished.
    CtrlSound::StopBank(Sound::Bank::Music);
    zel_log_info("MegamixBattle", "The outro ended after %u ms", m_runner.GetMsInState());
    m_runner.ChangeState(&MegamixBattleWorld::StateFinish);
}

void MegamixBattleWorld::StateFinish() {
    m_finished = true;
}

}  // namespace Game
