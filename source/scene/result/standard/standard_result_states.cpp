/*
 * Runs the result panel as a chain of states from the entrance music to the finished flag, where a
 * state moves `m_runner` on once its part is over or has nothing to show. What the player earned
 * is already in `m_rewards`, `m_block` and the pending gauge amounts; the states animate those
 * values and play sounds. The long stay is the wait in `StateFuncOperation`, which ends by START,
 * by the timer or at once without an overlay. A second view stays in that wait and just follows
 * its visibility with a fade. The way out goes through the loading screen or the shutter, and
 * `StateFuncEnd` sets `m_finished` last.
 */
#include <algorithm>

#include "assets/sound/sound_control.h"
#include "gamedata/credit_state.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/progress/skill_course.h"
#include "gamedata/registry.h"
#include "gamedata/rules/game_music_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/switches/event_params.h"
#include "io/input.h"
#include "io/lamps.h"
#include "io/led/zones.h"
#include "network/peer/network_system.h"
#include "network/service/library_calls.h"
#include "platform/math/random.h"
#include "scene/result/standard/premium_time_retry.h"
#include "scene/result/standard/result_packages.h"
#include "scene/result/standard/standard_result_panel.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/options/option_select.h"
#include "ui/overlays/system_overlay.h"
#include "ui/transition/shutter.h"
#include "ui/transition/stage_loading.h"

// The panel's sequence: entrance, grade and clear, gauges, the player's wait, the way out.

namespace {

namespace Bank = Sound::Bank;

constexpr int kResultMusic = 2;
constexpr int kEntrySound = 2;
constexpr int kPanelSound = 7;
constexpr int kFillSound = 56;
constexpr int kFullSound = 100;
constexpr int kStageDecideSound = 4;
// Hundredths of a percent added per call, so an empty gauge takes 10000 / 40 = 250 calls to fill.
constexpr int kFillStep = 40;
constexpr int kFullGauge = 10000;
constexpr float kFadeStep = 0.05f;
// Slightly under 1 because repeated float steps of 0.05 need not add up to exactly 1.
constexpr float kShownAlpha = 0.999f;
constexpr float kBonusShownAlpha = 0.5f;
constexpr std::uint32_t kFadeOutSeconds = 2;
constexpr std::uint32_t kPremiumHoldMs = 1000;
constexpr int kGradeVoiceLongMs = 2500;
constexpr int kGradeVoiceMs = 1500;
constexpr int kCompletionVoiceDelayMs = 200;
constexpr QZ2D::Priority kKelvanceEffectPriority = 37;

enum class MainStep { Voices, Shine, Panel };
enum class OperationStep { Start, Fill, Wait, OptionSelect, Leave };
enum class OutStep { Start, NextStage, Shutter };

/// The course's next track, when the course goes on.
std::optional<GameMusicData> NextCourseStage() {
    // The stage count serves as the index of the next track. The result is empty when the course
    // has ended, which callers take as "no loading screen".
    const CStageResultGameData& stages = gamedata::GetStageResults();
    return stages.IsCourseContinuing() ? PrepareStagePlayData(stages.GetStageCount()) : std::nullopt;
}

CtrlSound::ExclusiveVoicePlayer& Voices() {
    return CtrlSound::GetInstance().GetVoicePlayer();
}

// Grades 5, 7, 8 and 9 have their own sound; the rest, 6 and 10 among them, share sound 4.
int ShineSound(int grade) {
    switch (grade) {
        case 5: return 0;
        case 7: return 1;
        case 8: return 2;
        case 9: return 3;
        default: return 4;
    }
}

int PickOf(int first, int second) {
    return GetRandomEngine().Unit() > 0.5f ? second : first;
}

void LampsOff() {
    IOUtility::GetButtonLamps().SetAll(IOUtility::LampMode::Off);
}

bool IsStartPressed() {
    return IOUtility::IsTriggered(IO::Switch::Start);
}

/// The premium time's START: a long hold, or any press, once its time is up.
class StartDecision {
public:
    void Reset() { m_heldMs = 0; }
    bool Decide(std::uint32_t deltaMs) {
        const bool held = IOUtility::IsHeld(IO::Switch::Start);
        if (GetSharedCountdown().IsExpired()) {
            if (held)
                m_heldMs += deltaMs;
            return m_heldMs > kPremiumHoldMs || (!held && m_heldMs > 0);
        }
        return IsStartPressed();
    }

private:
    std::uint32_t m_heldMs = 0;
};

// One instance outlives the panels, so held time from an earlier wait would carry over; the wait
// step resets it on entry.
StartDecision& GetStartDecision() {
    static StartDecision decision;
    return decision;
}

}  // namespace

void CResultAllComponentCommon::StateFuncStart() {
    // Has to come before the new music and entry sound, which it would otherwise silence.
    CtrlSound::StopAll();
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    if (stage && stage->zudaRozudEntry != 0)
        CtrlSound::PlayBgm(Bank::ZudaRozud, 19, true);
    else
        CtrlSound::PlayBgm(Bank::MenuMusic, kResultMusic, true);
    CtrlSound::Play(Bank::TransitionOut, kEntrySound);
    m_runner.ChangeState(&CResultAllComponentCommon::StateFuncMain);
}

void CResultAllComponentCommon::PlayGradeVoices() {
    const bool top = m_block.grade == 10;
    Voices().Play(assets::VoiceCategory::vo001_09_comp, 0,
                  {kCompletionVoiceDelayMs, top ? kGradeVoiceLongMs : kGradeVoiceMs});
    // Voices run opposite to grades: grade 10 takes voice 1 and grade 1 takes voice 10. A grade
    // outside 1 to 10 also falls back to voice 10.
    const int voice = m_block.grade >= 1 && m_block.grade <= 10 ? 11 - m_block.grade : 10;
    Voices().Play(assets::VoiceCategory::vo001_09_comp, voice);
}

void CResultAllComponentCommon::PlayClearVoice() {
    const int clear = m_block.clearType;
    const int best = m_block.bestClearType;
    // The ordinary clear's pair is the default, replaced below for special cases. The comparisons
    // rely on the order of `ClearType`, and `best` must be the record from before this track, or a
    // first Perfect would not be recognised.
    int voice = PickOf(16, 17);
    if (clear == static_cast<int>(gamedata::ClearType::Perfect) && best < clear)
        voice = 14;
    else if (clear == static_cast<int>(gamedata::ClearType::UltimateChain))
        voice = best != clear ? 15 : PickOf(16, 17);
    else if (clear < static_cast<int>(gamedata::ClearType::Complete))
        voice = PickOf(18, 19);
    Voices().Play(assets::VoiceCategory::vo001_09_comp, voice);
}

bool CResultAllComponentCommon::IsBeforePanel() const {
    return m_runner.Is(&CResultAllComponentCommon::StateFuncMain) && m_runner.GetStep<MainStep>() != MainStep::Panel;
}

void CResultAllComponentCommon::StateFuncMain() {
    QZ2D::CLayerBase* main = GetMainLayer();
    switch (m_runner.GetStep<MainStep>()) {
        case MainStep::Voices: {
            if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
                overlay->SetTimerVisible(true);
                overlay->ShowTimer();
            }
            PlayGradeVoices();
            // Without a shine layer the step is skipped, so a new grade alone cannot hold up the
            // panel.
            const bool shine = scene::IsNewShineGrade(m_block.grade, m_block.prevBestGrade) && GetShineLayer();
            m_runner.ChangeStep(shine ? MainStep::Shine : MainStep::Panel);
            break;
        }
        case MainStep::Shine: {
            QZ2D::CLayerBase* shine = GetShineLayer();
            if (!shine) {
                m_runner.ChangeStep(MainStep::Panel);
                break;
            }
            // The animation waits for the shutter to open, so it is not spent behind it. Once the
            // layer is shown this test fails, which keeps the shine and its sound from restarting
            // on later frames.
            if (ui::GetShutter().IsOpen() && !shine->IsShown()) {
                shine->SetFrame(0, true, true);
                shine->Play(true);
                CtrlSound::Play(Bank::Rank, ShineSound(m_block.grade));
            }
            if (shine->IsShown() && shine->IsPastLabel("out_end")) {
                shine->Stop(false);
                m_runner.ChangeStep(MainStep::Panel);
            }
            break;
        }
        case MainStep::Panel:
            if (m_runner.IsFirstFrameOfStep()) {
                // Restarted before the "loop" test below, so the label is judged on this run of
                // the animation.
                RestartMainLayer();
                CtrlSound::Play(Bank::TransitionIn, kPanelSound);
                PlayClearVoice();
            }
            // A missing main layer counts as finished. Otherwise the entrance must reach its loop,
            // and then the voices must be over, with START passed in as the player's wish to go
            // on.
            if (!main || main->IsPastLabel("loop")) {
                const bool rated = IsEventEnabled(EventSwitchId::KELVANCE_ENABLE);
                if (Voices().IsWaitOver(IsStartPressed()))
                    m_runner.ChangeState(rated ? &CResultAllComponentCommon::StateFuncKelvance
                                               : &CResultAllComponentCommon::StateFuncZudaRozud);
            }
            break;
    }
}

void CResultAllComponentCommon::StateFuncKelvance() {
    const auto total = static_cast<int>(gamedata::GetPlayerInfo().kelvanceTotal);
    // Both values are compared as integers, so a gain lost in the conversion shows no animation,
    // and neither does a drop.
    if (m_kelvance && static_cast<int>(m_rewards.kelvanceBefore) < total) {
        // `SetValue` starts the count once; later calls find it started and wait for the finish.
        if (!m_kelvance->IsStarted())
            m_kelvance->SetValue(total, kKelvanceEffectPriority);
        if (!m_kelvance->IsFinished())
            return;
    }
    m_runner.ChangeState(&CResultAllComponentCommon::StateFuncZudaRozud);
}

void CResultAllComponentCommon::StateFuncZudaRozud() {
    if (m_zudaRozudPopup) {
        if (m_runner.IsFirstFrameOfState())
            m_zudaRozudPopup->Apply();
        if (!m_zudaRozudPopup->IsShown()) {
            // All lamps go off first, since the reverse order would put out START again. This
            // repeats on each call until the pop-up is shown.
            LampsOff();
            IOUtility::GetButtonLamps()[qzio::Button::Start] = IOUtility::LampMode::On;
            return;
        }
        if (IsStartPressed())
            m_zudaRozudPopup->RequestClose();
        if (!m_zudaRozudPopup->IsIdle())
            return;
    }
    m_runner.ChangeState(&CResultAllComponentCommon::StateFuncUnlock);
}

void CResultAllComponentCommon::StateFuncUnlock() {
    if (m_runner.IsFirstFrameOfState()) {
        if (!m_rewards.unlocks.empty())
            m_unlockWindow.Open(m_rewards.unlocks);
        // Returning here even with no unlocks leaves the idle test to the next call, so a window
        // just opened is not asked in the same frame.
        return;
    }
    if (m_unlockWindow.IsIdle())
        m_runner.ChangeState(&CResultAllComponentCommon::StateFuncOperation);
}

void CResultAllComponentCommon::StateFuncOperation() {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    switch (m_runner.GetStep<OperationStep>()) {
        case OperationStep::Start: {
            // The second view skips bonus lines and gauge filling and goes straight to the wait.
            if (m_secondView) {
                m_runner.ChangeStep(OperationStep::Wait);
                break;
            }
            StartBonusLines();
            const bool fill = (m_blasterShown && m_blasterPending > 0) || (m_exTrackShown && m_exTrackPending >= 1);
            m_runner.ChangeStep(fill ? OperationStep::Fill : OperationStep::Wait);
            break;
        }
        case OperationStep::Fill: {
            if (m_runner.IsFirstFrameOfStep()) {
                // Turns percent into the hundredths the gauge uses, once per fill: 3 percent
                // becomes 300, added in seven steps of 40 and one of 20.
                m_exTrackPending *= 100;
                CtrlSound::Play(Bank::System, kFillSound);
            }
            const bool pending = m_blasterPending > 0 || m_exTrackPending > 0;
            // START ends the animation early; the code below then adds what is left, so the final
            // values match an undisturbed fill.
            if (pending && !IsStartPressed()) {
                const int blaster = std::min(kFillStep, m_blasterPending);
                const int exTrack = std::min(kFillStep, m_exTrackPending);
                // The value stops at full while the pending amount still drops by the whole step,
                // so an excess runs out instead of keeping the step alive.
                m_blasterValue = std::min(kFullGauge, m_blasterValue + blaster);
                m_exTrackValue = std::min(kFullGauge, m_exTrackValue + exTrack);
                m_blasterPending -= blaster;
                m_exTrackPending -= exTrack;
                break;
            }
            m_blasterValue = std::min(kFullGauge, m_blasterValue + std::exchange(m_blasterPending, 0));
            m_exTrackValue = std::min(kFullGauge, m_exTrackValue + std::exchange(m_exTrackPending, 0));
            if ((m_blasterShown && m_blasterValue >= kFullGauge) || (m_exTrackShown && m_exTrackValue >= kFullGauge))
                CtrlSound::Play(Bank::System, kFullSound);
            m_runner.ChangeStep(OperationStep::Wait);
            break;
        }
        case OperationStep::Wait:
            // Leaves before the timer and START are looked at, so a second view cannot end itself
            // here.
            if (m_secondView) {
                UpdatePanelFade();
                break;
            }
            // Also runs on coming back from the option select, clearing old held time and resuming
            // the timer.
            if (m_runner.IsFirstFrameOfStep()) {
                GetStartDecision().Reset();
                if (overlay) {
                    overlay->SetOperationVisible(true);
                    overlay->AllowHeadphoneKeys(true);
                    overlay->ResumeTimer();
                }
                if (CurrentGameMode() == gamedata::GameMode::PremiumTime)
                    GetSharedCountdown().Resume();
            }
            // `Decide` stands first so that it runs on each call and can sum the held time.
            if (GetStartDecision().Decide(m_runner.GetDeltaMs()) || !overlay || overlay->IsTimeUp()) {
                if (overlay)
                    overlay->SetTimeLeft(0);
                m_runner.ChangeStep(OperationStep::Leave);
            } else if (m_optionSelect && IOUtility::IsBothFxHeld()) {
                m_runner.ChangeStep(OperationStep::OptionSelect);
            }
            UpdatePanelFade();
            break;
        case OperationStep::OptionSelect:
            if (m_runner.IsFirstFrameOfStep()) {
                m_optionSelect->Open();
                // Gives the window a frame after opening before it is asked whether it is idle,
                // which would close this step at once.
                break;
            }
            // Time running out closes the window first; the wait step then sees the expired timer
            // and leaves.
            if (overlay && overlay->IsTimeUp())
                m_optionSelect->RequestClose();
            if (m_optionSelect->IsIdle())
                m_runner.ChangeStep(OperationStep::Wait);
            break;
        case OperationStep::Leave:
            if (QZ2D::CLayerBase* main = GetMainLayer())
                main->SetColorMulPercent(100, 1, 1, 1);
            m_runner.ChangeState(&CResultAllComponentCommon::StateFuncOut);
            break;
    }
}

void CResultAllComponentCommon::UpdatePanelFade() {
    // Both FX keys hide the panel only where there is no option select, which the same keys open
    // otherwise.
    if (IOUtility::IsBothFxTriggered() && !m_secondView && !m_optionSelect)
        m_hideToggle = !m_hideToggle;
    const CmnSysOverlay* overlay = CmnSysOverlay::Find();
    const bool leaving = !m_secondView && overlay && overlay->GetTimeLeft() < kFadeOutSeconds;
    // The player's hiding counts until under two seconds remain; from then on, and in a second
    // view, `m_visible` alone decides. A full fade takes about 20 calls.
    const bool fadeOut = m_secondView || leaving ? !m_visible : (m_hideToggle || !m_visible);
    const float before = m_alpha;
    m_alpha = std::clamp(m_alpha + (fadeOut ? -kFadeStep : kFadeStep), 0.0f, 1.0f);
    if (QZ2D::CLayerBase* main = GetMainLayer())
        main->SetColorMulPercent(static_cast<int>(m_alpha * 100), 1, 1, 1);
    if (m_adventurePopup)
        m_adventurePopup->SetColorMulPercent(static_cast<int>(m_alpha * 100));
    if (m_secondView)
        FadeFigure();
    SetTextsShown(m_alpha > kBonusShownAlpha);
    m_bonusDisplay.SetVisible(m_alpha > kBonusShownAlpha);
    // Fires on the upward crossing alone, so the bonus lines start again once per reappearance and
    // not on each fully shown frame.
    if (before < kShownAlpha && m_alpha >= kShownAlpha)
        StartBonusLines();
}

void CResultAllComponentCommon::ReadNextStageJacketAhead() {
    // Asks the same helper as the way out, so the jacket read ahead belongs to the track shown
    // there.
    if (const std::optional<GameMusicData> next = NextCourseStage())
        CStageLoading::ReadJacketAhead({next->musicId, next->chart});
}

void CResultAllComponentCommon::StateFuncOut() {
    CStageLoading& loading = ui::GetStageLoading();
    switch (m_runner.GetStep<OutStep>()) {
        case OutStep::Start:
            LampsOff();
            if (CurrentGameMode() == gamedata::GameMode::PremiumTime)
                scene::OfferPremiumTimeRetry(loading, IOUtility::IsHeld(IO::Switch::Start));
            m_runner.ChangeStep(OutStep::NextStage);
            break;
        case OutStep::NextStage: {
            if (m_runner.IsFirstFrameOfStep()) {
                CtrlSound::FadeDown(Bank::MenuMusic, kResultMusic);
                if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
                    overlay->HideTimer();
                const std::optional<GameMusicData> next = NextCourseStage();
                // With no further track, or one the loading screen does not accept, the shutter
                // closes instead.
                if (!next || !loading.SetStage({next->musicId, next->chart})) {
                    m_runner.ChangeStep(OutStep::Shutter);
                    break;
                }
                loading.SetPriority(23);
                CtrlSound::Play(Bank::Decide, kStageDecideSound);
                // This loop has no stop of its own here; the fade-out of all sounds in
                // `StateFuncEnd` ends it.
                CtrlSound::Play(Bank::Loop, Sound::kWaitingHum, true);
            }
            if (loading.IsReady())
                m_runner.ChangeState(&CResultAllComponentCommon::StateFuncEnd);
            break;
        }
        case OutStep::Shutter:
            if (CloseShutter(m_runner.IsFirstFrameOfStep()))
                m_runner.ChangeState(&CResultAllComponentCommon::StateFuncEnd);
            break;
    }
}

void CResultAllComponentCommon::StateFuncEnd() {
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    // Without a card or a stage record no score is merged.
    if (stage && gamedata::GetPlayerInfo().hasCard)
        gamedata::GameData<CMusicHiscoreGameData>().MergeOwnHiscore(stage->musicId, stage->difficulty, stage->score,
                                                                    stage->exScore);
    LampsOff();
    IOUtility::ResetLedColors();
    CtrlSound::FadeOutAll();
    const gamedata::StartType start = CurrentStartType();
    const gamedata::GameMode mode = CurrentGameMode();
    // Relies on the order of `GameMode`: PremiumTime and the modes after it count here, along with
    // SkillAnalyzer.
    const bool battleMode = mode == gamedata::GameMode::SkillAnalyzer || mode >= gamedata::GameMode::PremiumTime;
    // Matching is finished only after the last track of a credit that may go on, with the extra
    // track energy full; one failing condition skips it.
    if (!network::IsOnlineServiceUnavailable() && gamedata::IsNormalOperation() &&
        start != gamedata::StartType::Light && !battleMode && stage && !gamedata::GetStageResults().HasNextStage() &&
        !stage->endsCredit && gamedata::GetPlayerInfo().extrackEnergy >= PlayerInfo::kFullExtraTrackEnergy)
        network::GetNetworkSystem().FinishOnlineMatching();
    m_finished = true;
}
