/*
 * Carries a stage from the first frame of its music to the moment its result may be stored.
 * StatePlay runs until the player fails or the chart is over, then either restarts through
 * StatePrepare or lets AnnounceEnd choose the stamp, the jingle and the first step of StateEnd.
 * StateEnd waits for matched players where it has to, then lingers; StateFinish stops the
 * matching, runs the network sync and sets m_finished, without which CommitResult stores nothing.
 */
#include "framework/test_mode.h"
#include "game/core/events/play_events.h"
#include "game/core/playback/bot_updater.h"
#include "game/world/audio/game_audio.h"
#include "game/world/match/matching_sequence.h"
#include "game/world/options/premium_time.h"
#include "game/world/play/fumen_player.h"
#include "game/world/play/game_world_qxr.h"
#include "gamedata/stage/countdown.h"
#include "io/led/zones.h"
#include "qz2d/packages/package_loading.h"
#include "qzio/records.h"
#include "sound/ctrl_sound.h"
#include "ui/credit_packages.h"

namespace Game {
namespace {

using Stamp = Event::ResultStamp::Type;

// A failed play in a session or battle starts at ShowCrash; the others go straight to Linger.
enum class EndStep { ShowCrash, WaitForOthers, Linger };
enum class FinishStep { StopMatching, Sync, Done };

constexpr int kClearJingle = 0;
constexpr int kCrashJingle = 1;
constexpr std::uint32_t kCrashShownMs = 3000;
constexpr std::uint32_t kLingerMs = 5000;
constexpr std::uint32_t kMatchedLingerMs = 10000;
constexpr float kRestartHoldSeconds = 1.0f;

}  // namespace

bool GameWorldQXR::HasPremiumTimeLeft() const {
    return m_desc.premiumTime && GetSharedCountdown().HasTimeLeft();
}

void GameWorldQXR::StatePlay() {
    // Music and game clock start in the same frame, and MusicSync compares the two from then on.
    // Linger pauses the countdown at the end of a stage, so a paused one has to be resumed here.
    if (m_runner.IsFirstFrameOfState()) {
        MusicSync::Start(*m_audio, 0.0);
        m_parts->gameClock->Start();
        if (m_desc.premiumTime && GetSharedCountdown().GetState() == Countdown::State::Paused)
            GetSharedCountdown().Resume();
    }
    m_musicSync.Update(*m_audio, *m_parts->gameClock);

    // A failure ends the play at once, but a chart played to its end waits until the matched
    // members have finished too.
    const bool finished = m_player->IsFinished();
    if (!m_player->IsFailed() && !(finished && (!m_matching || m_matching->AreAllMembersFinished())))
        return;
    // Added before the choice to restart, so the sum runs over the attempts: one that ends at 0.4
    // and one that ends at 1.0 add 1.4.
    m_parts->context->GetPremiumTimeValues()->progress += m_player->GetProgress();
    if (!finished)
        m_audio->FadeOutMusic();

    // An automatic restart needs a failure before the chart's end, premium time left, the option
    // switched on, and an end that was not forced.
    if (!finished && HasPremiumTimeLeft() && m_premium->IsToggleOn() && !m_player->WasForcedToEnd())
        Restart();
    else
        AnnounceEnd();
    if (!framework::GetTestModeState().active)
        GraphicUtility::LoadIfsList(ui::GetTrackEndPackages(), true, GraphicUtility::kWorldOwner);
}

void GameWorldQXR::AnnounceEnd() {
    const auto announce = [this](Stamp stamp, int jingle, std::optional<CompletionLine> line) {
        CtrlSound::Play(Sound::Bank::Completion, jingle);
        if (line)
            QueueCompletionVoice(*line);
        Send(Event::ResultStamp{.type = stamp});
    };
    const bool failed = m_player->IsFailed();
    const bool givenUp = m_forcedEnd->IsRequested();
    const bool staysMatched = m_desc.inSession || m_desc.battle;
    // The state is set before the stamp is chosen, because the last branch below replaces it.
    m_runner.ChangeState(&GameWorldQXR::StateEnd, failed && staysMatched ? EndStep::ShowCrash : EndStep::Linger);
    if (m_matching && failed && !staysMatched)
        m_matching->Stop();

    // The player's own clear comes before a partner's, and a partner's counts only if the player
    // did not fail. A tutorial that was not cleared gets no stamp: given up, it skips StateEnd
    // altogether, and otherwise it just lingers.
    if (m_player->IsCleared())
        announce(Stamp::Cleared, kClearJingle, CompletionLine::Cleared);
    else if (m_matching && !failed && m_matching->IsAnyOpponentAboveBorder())
        announce(Stamp::ClearedByPartner, kClearJingle, CompletionLine::ClearedByPartner);
    else if (!m_desc.tutorial)
        announce(Stamp::Crashed, kCrashJingle, givenUp ? std::nullopt : std::optional(CompletionLine::Crashed));
    else if (givenUp)
        m_runner.ChangeState(&GameWorldQXR::StateFinish);
}

void GameWorldQXR::Restart() {
    // StatePlay has already added this attempt's progress, so only the count is raised here; it
    // ends up in the stage record as the retry count.
    m_parts->gameClock->Stop();
    m_audio->StopMusic();
    ++m_parts->context->GetPremiumTimeValues()->restartCount;
    m_runner.ChangeState(&GameWorldQXR::StatePrepare);
}

void GameWorldQXR::StateEnd() {
    if (m_bots && m_matching->AreAllMembersFinished())
        m_bots->ClearPlayers();
    const auto step = m_runner.GetStep<EndStep>();
    if (step == EndStep::Linger)
        return Linger();

    // The crash stamp stays for 3 s and then gives way to the waiting notice. The other branch is
    // tested in both waiting steps, so if the others are finished after 1 s, the crash goes
    // straight to Linger without the notice.
    if (step == EndStep::ShowCrash && m_runner.GetMsInStep() > kCrashShownMs) {
        IO::SetLedBaseColors(5, 0, 10, 0, 15, 0);
        Send(Event::ResultStamp{.type = Stamp::Crashed, .shown = false});
        Send(Event::HudCommand{Event::HudCommand::Code::WaitForOthers});
        m_runner.ChangeStep(EndStep::WaitForOthers);
    } else if (!m_matching ||
               (m_desc.battle ? m_matching->AreAllMembersFinished() : m_matching->AreAllOnlineMembersFinished())) {
        m_runner.ChangeStep(EndStep::Linger);
    }
}

void GameWorldQXR::Linger() {
    // Holding the forced end for more than a second restarts a play that was not cleared.
    // StatePlay loaded the track end packages, so they are released before the next attempt.
    if (!m_player->IsCleared() && HasPremiumTimeLeft() && m_forcedEnd->GetHoldTime() > kRestartHoldSeconds) {
        GraphicUtility::ReleaseWorldIfsList(ui::GetTrackEndPackages());
        return Restart();
    }
    // With two or more members the result stays for 10 s, or 5 s while Start is held; alone it is
    // 5 s either way.
    const bool hurried = GetButtonHoldCount(GetPanelHistory(), qzio::Button::Start) != 0;
    if (m_runner.GetMsInStep() <= (GetMemberCount() > 1 && !hurried ? kMatchedLingerMs : kLingerMs))
        return;
    // The countdown stands still between stages until the next StatePlay resumes it.
    if (GetSharedCountdown().GetState() == Countdown::State::Running)
        GetSharedCountdown().Pause();
    m_audio->StopMusic();
    m_runner.ChangeState(&GameWorldQXR::StateFinish);
}

void GameWorldQXR::StateFinish() {
    // At most one step is taken per update. Sync is asked again each time until it reports that it
    // is done, and only then can the stage finish.
    switch (m_runner.GetStep<FinishStep>()) {
        case FinishStep::StopMatching:
            if (m_matching)
                m_matching->Stop();
            m_runner.ChangeStep(FinishStep::Sync);
            break;
        case FinishStep::Sync:
            if (RunNetworkSync(true))
                m_runner.ChangeStep(FinishStep::Done);
            break;
        case FinishStep::Done: m_finished = true; break;
    }
}

}  // namespace Game
