/*
 * Leads the player from the mode carousel to the start of play through a chain of states: mode
 * select, payment select, card check, payment, play id, a rule panel for battles, and matching.
 * Without a payment kind, or after a failed card inquiry, the chain returns to the mode select
 * while time is left. m_chosenMode, m_selectedKind, m_cardConfirmed and m_paidKind hand the result
 * of one state to the next; if m_paidKind is still kNone at the end, the scene finishes with 1,
 * otherwise with 0. The components are updated and drawn every frame whatever the state.
 */
#include "scene/card_entry/mode_select/mode_select_scene.h"

#include "assets/sound/crew_sounds.h"
#include "assets/sound/sound_control.h"
#include "framework/sub_monitor.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/music/play_context.h"
#include "gamedata/progress/my_display_data.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/text/localized_text.h"
#include "host/ulm/card_manager.h"
#include "host/zel/log.h"
#include "io/card.h"
#include "io/developer_config.h"
#include "io/input.h"
#include "io/lamps.h"
#include "live2d/crew/crew_component_base.h"
#include "network/peer/network_system.h"
#include "network/service/battle_match_wait.h"
#include "network/service/cabinet_requests.h"
#include "network/service/library_calls.h"
#include "network/service/player_requests.h"
#include "network/service/request_core.h"
#include "platform/region.h"
#include "platform/text/sjis.h"
#include "scene/card_entry/common/card_manager_call.h"
#include "scene/card_entry/common/service_waits.h"
#include "scene/card_entry/mode_select/free_first_play.h"
#include "scene/card_entry/mode_select/matching_component.h"
#include "scene/card_entry/mode_select/matching_select.h"
#include "scene/card_entry/mode_select/mode_select_component.h"
#include "scene/card_entry/mode_select/paid_play.h"
#include "scene/card_entry/work/card_entry_work.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"
#include "ui/pay/coin_consume.h"
#include "ui/windows/please_wait_frame.h"

namespace {

constexpr const char* kLogCategory = "ModeSelect";
constexpr QZ2D::Priority kComponentPriority = 40;
constexpr QZ2D::Priority kMatchingPriority = 35;
constexpr std::uint32_t kSelectSeconds = 60;
constexpr std::uint32_t kMatchingSeconds = 60;
constexpr std::uint32_t kMatchingSelectSeconds = 20;
/// The arena's match kind in which the single battle has its own matching.
constexpr int kSingleBattleMatchKind = 1;
/// In refreshes of the display, as the inquiry's bound, the card entry's on every card-manager wait.
constexpr std::uint32_t kPleaseWaitRefresh = 120;
constexpr std::uint32_t kErrorStartMs = 4000;
constexpr std::uint32_t kEndingFrame = 10;
/// The longest the ending waits for the navigator's exit to come to rest.
constexpr std::uint32_t kEndingWaitMs = 3000;
constexpr int kPlayIdRetries = 3;
constexpr int kAgingButtonDelay = 30;
constexpr int kAgingCoinDelay = 10;
constexpr std::uint32_t kMatchingTimeoutUnits = 10;
// Counts the local player, who takes slot 0; the others fill slots 1 to 3.
constexpr int kMatchingMembers = 4;
constexpr std::uint32_t kFriendMatchKind = 0;

constexpr ui::SoundCue kLoadedSound{Sound::Bank::System, 101};
constexpr ui::SoundCue kNoKindSound{Sound::Bank::Decide, 3};
constexpr ui::SoundCue kPaidSound{Sound::Bank::Decide, 6};
constexpr ui::SoundCue kErrorSound{Sound::Bank::Short, 3};
constexpr ui::SoundCue kErrorOpenSound{Sound::Bank::TransitionIn, 2};
constexpr ui::SoundCue kErrorCloseSound{Sound::Bank::TransitionOut, 1};
constexpr int kDecisionVoice = 3;

/// A cabinet that plays by itself presses START soon, and gets coins to pay with.
void KeepAgingPresses(bool withCoins) {
    // Only the payment step asks for coins; the mode list needs nothing but the button.
    if (withCoins)
        AgingInput::ScheduleCoin(kAgingCoinDelay);
    AgingInput::SetButtonDelay(kAgingButtonDelay, false);
}

// Gives 1 for right, -1 for left and 0 when both happen in one frame, the sign that the panels'
// cursors move by.
int GetMenuDirection() {
    using IOUtility::KnobResolution;
    int direction = 0;
    if (IOUtility::IsKnobTurnedRight(IO::Knob::Both, KnobResolution::Coarse))
        ++direction;
    if (IOUtility::IsKnobTurnedLeft(IO::Knob::Both, KnobResolution::Coarse))
        --direction;
    return direction;
}

/// The track generator answers through the records' play context.
bool IsGeneratorReady(int flag) {
    const gamedata::PlayContext& context = gamedata::GetPlayContext();
    switch (flag) {
        case scene::kGeneratedPlaysReady: return context.IsTrackGeneratorReady();
        case scene::kMegamixReady: return context.IsBattleTrackGeneratorReady();
        default: return false;
    }
}

}  // namespace

// Defaulted here, where the component headers are included: destroying the owned components needs
// their complete types.
CCardEntryModeSelectScene::CCardEntryModeSelectScene() = default;
CCardEntryModeSelectScene::~CCardEntryModeSelectScene() = default;

bool CCardEntryModeSelectScene::OnSceneAttach(const framework::SceneValue& param) {
    m_work = param.As<CCardEntryWork>();
    // Nothing has been created at this point, which is why drawing and detaching test their
    // pointers.
    if (!m_work)
        return false;
    m_chosenMode = gamedata::GameMode::None;
    m_cardConfirmed = false;
    m_selectedKind = PayKinds::kNone;
    // Its waits for the card manager are times.
    m_runner.CountRefreshes();
    m_runner.Start(this, &CCardEntryModeSelectScene::StateFuncModeSelect);

    m_waitChecker = network::CreateBattleMatchWaitChecker();
    m_waitChecker->SetActive(true);
    // The callbacks below each keep their own copy of this pointer and don't refer to the scene.
    // OnSceneUpdate updates the one checker that they all ask.
    const auto checker = m_waitChecker;
    m_modeSelect = std::make_unique<CModeSelectComponent>(scene::ModeAvailability{
        .isGeneratorReady = IsGeneratorReady, .areOpponentsWaiting = [checker](gamedata::GameMode mode) {
            return checker->IsWaitingForMode(static_cast<std::int32_t>(mode));
        }});
    m_modeSelect->Initialize(kComponentPriority);
    m_matching = std::make_unique<CMatchingComponent>();
    m_matching->Initialize(kMatchingPriority);
    const scene::BattleMatchWaits waits{
        .isBattleEventOpen = [](int battle) { return network::IsBattleEventOpen(battle); },
        .isWaiting = [checker](std::uint32_t kind) { return checker->IsWaiting(static_cast<std::int32_t>(kind)); }};
    m_arenaSelect = std::make_unique<CArenaMatchingSelectComponent>(waits);
    m_arenaSelect->Initialize(kComponentPriority);
    m_megamixSelect = std::make_unique<CMegamixMatchingSelectComponent>(waits);
    m_megamixSelect->Initialize(kComponentPriority);
    m_pleaseWait = std::make_unique<PleaseWaitFrame::CPleaseWaitFrame>();
    m_pleaseWait->Initialize(kMatchingPriority);

    if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
        overlay->SetTitle("title_modesel");
        overlay->SetOperation("operation_mode_credit");
    }
    PlaySpecialCrewSound(0);
    gamedata::GetCreditState().freeFirstPlayActive = scene::IsFirstPlayFree();
    if (gamedata::IsNormalOperation()) {
        // Set and held at once: the 60 seconds are shown while the panels open and start to run
        // when the list takes input.
        SetCountdown(kSelectSeconds);
        HoldCountdown(true);
    }
    StartLoadThread();
    return true;
}

void CCardEntryModeSelectScene::OnLoaded() {
    m_work->CreateCrew();
    m_work->ShowCrew();
    // Tested again after CreateCrew, because the scene also runs without a navigator.
    if (m_work->crew) {
        m_work->crew->SetPositionForModeSelect();
        m_work->crew->SetVisible(true);
    }
    kLoadedSound.Play();
}

void CCardEntryModeSelectScene::OnSceneUpdate() {
    // The order carries data. The checker goes first, so that the panels ask for this frame's
    // answers; the state machine goes before the components, so that the inputs it sets are used,
    // and then cleared, by the same frame's component update. A component's own state change is
    // seen by the scene one frame later.
    m_waitChecker->Update();
    m_runner.Update();
    m_work->Update();
    m_modeSelect->Update();
    m_arenaSelect->Update();
    m_megamixSelect->Update();
    m_matching->Update();
    m_pleaseWait->Update();
    if (m_work->crew) {
        m_work->crew->Update();
        assets::PlaySpecialCrewCue(m_work->crew->GetCurrentFrame());
    }
}

void CCardEntryModeSelectScene::OnDraw() {
    if (!m_work)
        return;
    m_work->Draw();
    m_modeSelect->Draw();
    m_arenaSelect->Draw();
    m_megamixSelect->Draw();
    m_matching->Draw();
    m_pleaseWait->Draw();
    if (m_work->crew)
        m_work->crew->Draw();
}

void CCardEntryModeSelectScene::OnSceneDetach(bool) {
    // The payment panel lies on a layer of the mode select, so the pay flow lets go of it before
    // that layer is released. m_work is dropped last, as it holds the pay flow.
    if (m_work && m_work->payFlow)
        m_work->payFlow->DropPaymentPanel();
    if (m_modeSelect)
        m_modeSelect->Release();
    if (m_matching)
        m_matching->Release();
    if (m_arenaSelect)
        m_arenaSelect->Release();
    if (m_megamixSelect)
        m_megamixSelect->Release();
    if (m_pleaseWait)
        m_pleaseWait->Release();
    m_modeSelect.reset();
    m_matching.reset();
    m_arenaSelect.reset();
    m_megamixSelect.reset();
    m_pleaseWait.reset();
    m_work.reset();
}

void CCardEntryModeSelectScene::SetCountdown(std::uint32_t seconds) {
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
        overlay->SetTime(seconds, true);
        overlay->SetTimeLeft(seconds);
    }
}

// Does nothing outside normal operation or without an overlay, so the states may call it without
// asking first.
void CCardEntryModeSelectScene::HoldCountdown(bool hold) {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (!overlay || !gamedata::IsNormalOperation())
        return;
    if (hold)
        overlay->HoldTimer();
    else
        overlay->ResumeTimer();
}

void CCardEntryModeSelectScene::Finish(int result) {
    // The last states call this again in every frame until the scene is gone; the flag lets only
    // the first result through.
    if (!std::exchange(m_finished, true))
        Return(result);
}

// Opens the carousel, feeds it while it is selecting and collects its choice. It is entered anew
// after a payment without a kind and after a failed card inquiry.
void CCardEntryModeSelectScene::StateFuncModeSelect() {
    enum class Step { Opening, Selecting, Chosen };
    switch (m_runner.GetStep<Step>()) {
        case Step::Opening:
            // Open is requested once, in the first frame; the frames after it only wait until both
            // clips have arrived.
            if (m_modeSelect->IsClosed() && m_runner.IsFirstFrameOfStep())
                m_modeSelect->Open();
            else if (m_modeSelect->IsSelecting())
                m_runner.ChangeStep(Step::Selecting);
            break;
        case Step::Selecting:
            if (m_runner.IsFirstFrameOfStep()) {
                // The time runs only while the list takes input, not during the opening animation.
                HoldCountdown(false);
                zel_log_info(kLogCategory, "the mode list takes the choice");
            }
            // The component leaves its selecting state by itself, on a decision or when the time
            // is up, so the scene watches the state and not the button.
            if (!m_modeSelect->IsSelecting()) {
                m_runner.ChangeStep(Step::Chosen);
                break;
            }
            if (IOUtility::IsAnyBtTriggered())
                CtrlSound::GetInstance().GetVoicePlayer().Stop();
            KeepAgingPresses(false);
            // Has to be repeated each frame, because the component clears its inputs after every
            // update.
            m_modeSelect->SetInputs(GetMenuDirection(), IsStartTriggered(), CmnSysOverlay::IsCountdownOver());
            SetStartLampOnly(IOUtility::GetButtonLamps());
            break;
        case Step::Chosen:
            if (m_runner.IsFirstFrameOfStep()) {
                m_chosenMode = m_modeSelect->GetChosenMode();
                // The cards may be started before the carousel has reached its closed state. When
                // the time ran out there is no mode to pay for, and the pay flow is not started.
                if (m_chosenMode != gamedata::GameMode::None)
                    m_work->payFlow->StartPaymentSelect(m_modeSelect->GetPaymentPanel(), m_chosenMode, PayKinds::kNone);
                // An expired countdown is left alone: the payment state asks it again to decide
                // between going back to the list and ending.
                if (!CmnSysOverlay::IsCountdownOver())
                    HoldCountdown(true);
            }
            if (m_modeSelect->IsClosed()) {
                m_runner.SetFollowUpState(&CCardEntryModeSelectScene::StateFuncCardCheck);
                m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncPaymentSelect);
            }
            break;
    }
}

// Waits for the pay flow that the mode select started and takes over the kind it was left with.
// Going idle without a decision means that no card was chosen, and then the voice line is skipped.
void CCardEntryModeSelectScene::StateFuncPaymentSelect() {
    enum class Step { Begin, Selecting, Decided, Result, Ending, Done };
    CoinConsume& pay = *m_work->payFlow;
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<Step>()) {
        case Step::Begin:
            // This way out comes before m_selectedKind is cleared, so the card check works with
            // whatever kind was set earlier.
            if (gamedata::GetCreditState().vorlixStoppedForPlay) {
                m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncCardCheck);
                break;
            }
            if (!CmnSysOverlay::IsCountdownOver())
                HoldCountdown(false);
            m_selectedKind = PayKinds::kNone;
            // With no mode the pay flow was never started for this choice, so there is nothing to
            // wait for.
            m_runner.ChangeStep(m_chosenMode == gamedata::GameMode::None ? Step::Result : Step::Selecting);
            break;
        case Step::Selecting:
            KeepAgingPresses(true);
            // Asked before IsIdle, so that a decision is noticed while the flow is still
            // finishing; Decided then waits for it to go idle.
            if (pay.IsDecided()) {
                CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_03_modeselect,
                                                                  kDecisionVoice);
                m_runner.ChangeStep(Step::Decided);
            } else if (pay.IsIdle()) {
                m_runner.ChangeStep(Step::Result);
            }
            break;
        case Step::Decided:
            if (pay.IsIdle()) {
                HoldCountdown(true);
                m_runner.ChangeStep(Step::Result);
            }
            break;
        case Step::Result:
            m_selectedKind = pay.GetSelectedKind();
            if (m_selectedKind != PayKinds::kNone) {
                m_runner.ChangeStep(Step::Done);
                break;
            }
            kNoKindSound.Play();
            // With time left the player goes back to the list, whose clips are still on screen.
            // With none left the clips leave and the scene goes on without a kind.
            if (CmnSysOverlay::IsCountdownOver()) {
                m_modeSelect->Close();
                m_runner.ChangeStep(Step::Ending);
            } else {
                m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncModeSelect);
            }
            break;
        case Step::Ending:
            // The navigator's exit starts in frame 10, and the wait is tested only from frame 11,
            // so the exit has begun before anyone asks whether it is over.
            if (m_runner.GetFramesInStep() == kEndingFrame && m_work->crew)
                m_work->crew->PlayOut();
            if (m_runner.GetFramesInStep() > kEndingFrame &&
                live2d::IsCrewWaitOver(m_work->crew.get(), m_runner.GetMsInStep(), kEndingWaitMs))
                m_runner.ChangeStep(Step::Done);
            break;
        case Step::Done:
            // The scene has its own copy in m_selectedKind, which the payment uses later, so the
            // flow's selection can go now.
            if (first)
                pay.ClearSelection();
            m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncCardCheck);
            break;
    }
}

void CCardEntryModeSelectScene::StateFuncCardCheck() {
    enum class Step { Begin, Inquiry, Answered, Error };
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<Step>()) {
        case Step::Begin:
            // Only a chosen kind together with an inserted card calls for an inquiry. Otherwise
            // the check counts as passed, so that a player without a card can still pay.
            if (m_selectedKind != PayKinds::kNone && IOUtility::IsCardInserted()) {
                m_runner.ChangeStep(Step::Inquiry);
            } else {
                m_cardConfirmed = true;
                m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncPay);
            }
            break;
        case Step::Inquiry: {
            network::CardMngOperation& pending = CardMngPendingOperation();
            if (first) {
                // Noted before the call, so a running request is on record even if the scene ends
                // first. A refused request never started, and its note is taken back at once.
                pending = network::CardMngOperation::Inquire;
                if (ulm_cardmng_inquire(IOUtility::GetCardId(), network::GetInsertedCardKind(), true) ==
                    UlmRequest::Refused) {
                    pending = network::CardMngOperation::None;
                    m_cardConfirmed = false;
                    m_runner.ChangeStep(Step::Error);
                }
                break;
            }
            UlmCardStatus status = UlmCardStatus::Unset;
            UlmCardInquiry inquiry;
            const UlmWait wait = ulm_cardmng_inquire_wait(status, inquiry);
            // Counts display refreshes and not updates. The wait window opens only at refresh 120,
            // about two seconds at 60 Hz, so a quick answer shows no window.
            if (wait == UlmWait::Busy && m_runner.GetRefreshesInStep() < scene::kServiceWaitRefreshes) {
                if (m_runner.IsStepAtRefresh(kPleaseWaitRefresh))
                    m_pleaseWait->Open("text_wait");
                break;
            }
            // An inquiry that never answers counts as a card that is not confirmed; the detach waits it out.
            if (wait != UlmWait::Busy)
                pending = network::CardMngOperation::None;
            // Needs both a finished wait and a good card status. A wait that ran out is still Busy
            // and so gives false.
            m_cardConfirmed = wait == UlmWait::Done && status == UlmCardStatus::Ok;
            m_runner.ChangeStep(Step::Answered);
            break;
        }
        case Step::Answered:
            // Asked for in every frame until the window is idle, even if it never opened. Both
            // ways out wait for that, so the error window doesn't open while this one is leaving.
            m_pleaseWait->Close();
            if (m_pleaseWait->IsIdle() && m_cardConfirmed)
                m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncPay);
            else if (m_pleaseWait->IsIdle())
                m_runner.ChangeStep(Step::Error);
            break;
        case Step::Error: {
            auto& error = m_work->error;
            if (first) {
                kErrorSound.Play();
                error.SetDecoratedText(GetLocalizedText(scene::GetCallFailureText()));
                error.Open();
                kErrorOpenSound.Play();
                break;
            }
            // START counts only once the window is fully shown; a press during its opening is not
            // taken.
            if (!error.IsShown())
                break;
            SetStartLampOnly(IOUtility::GetButtonLamps());
            // Without a press the window closes at 4000 ms, counted from the start of the step and
            // thus including the opening animation.
            const bool late = m_runner.GetMsInStep() >= kErrorStartMs;
            if (late || IsStartTriggered()) {
                error.Close();
                kErrorCloseSound.Play();
                m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncModeSelect);
            }
            break;
        }
    }
}

// Charges the chosen kind and books the play. m_paidKind is cleared first and set only when the
// payment reports Done, so every other outcome reaches the later states as unpaid.
void CCardEntryModeSelectScene::StateFuncPay() {
    enum class Step { Begin, Paying, Paid, Closing };
    CoinConsume& pay = *m_work->payFlow;
    switch (m_runner.GetStep<Step>()) {
        case Step::Begin: {
            m_paidKind = PayKinds::kNone;
            if (!m_cardConfirmed) {
                m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncPlayId);
                break;
            }
            // A kind without a purchase skips the charge and arrives at Paid with m_paidKind still
            // kNone, which is the unpaid path.
            const bool sold = ui::GetPlayPurchase(m_selectedKind).has_value();
            if (sold) {
                pay.StartPayment(m_selectedKind);
                m_runner.ChangeStep(Step::Paying);
            } else {
                m_runner.ChangeStep(Step::Paid);
            }
            break;
        }
        case Step::Paying:
            // Both conditions are needed: the flow has come to rest and its result is in. Either
            // may be true before the other.
            if (pay.IsIdle() && pay.GetResult() != PayResult::Busy) {
                if (pay.GetResult() == PayResult::Done)
                    m_paidKind = m_selectedKind;
                m_runner.ChangeStep(Step::Paid);
            }
            break;
        case Step::Paid:
            // Nothing was paid, so an open orbcoin session is checked out here and the mode clips
            // get no exit.
            if (m_paidKind == PayKinds::kNone) {
                OrbcoinCheckoutIfCheckedIn();
                m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncPlayId);
                break;
            }
            // Runs once per payment, because this step moves on in the frame it is entered. If no
            // index comes back, m_playModeIndex keeps its earlier value.
            if (const auto start = scene::BookPaidPlay(m_paidKind))
                m_playModeIndex = *start;
            kPaidSound.Play();
            m_modeSelect->Close();
            m_runner.ChangeStep(Step::Closing);
            break;
        case Step::Closing:
            // The rule panels open on a layer of the same component, so the clips are given time
            // to leave first.
            if (m_modeSelect->HaveClipsLeft())
                m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncPlayId);
            break;
    }
}

void CCardEntryModeSelectScene::StateFuncPlayId() {
    enum class Step { Begin, Request, Waiting, Done };
    auto& playStart = network::GetServiceRequest<COrbServGamePlayStart>();
    // A play that nothing paid for asks for no id.
    if (m_paidKind == PayKinds::kNone) {
        m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncMatching);
        return;
    }
    // Each try may wait behind other requests as long as its own: the retries end once the first one could have run
    // its whole course, and the play goes on without an id, as after the last retry.
    const Step step = m_runner.GetStep<Step>();
    // Done is left out on purpose: past the limit the check would otherwise set Done again each
    // frame and return, and GoToMatchingState would never be reached.
    if (step != Step::Done && m_runner.GetMsInState() > network::kLongestRequestMs) {
        zel_log_warning(kLogCategory, "no play id after %u ms; the play goes on without one", m_runner.GetMsInState());
        m_runner.ChangeStep(Step::Done);
        return;
    }
    switch (step) {
        case Step::Begin:
            m_playIdRetries = 0;
            m_runner.ChangeStep(Step::Request);
            break;
        case Step::Request:
            // The request object is shared, so one that is still pending is waited out before this
            // state queues its own.
            if (!playStart.IsPending()) {
                playStart.Enqueue();
                m_runner.ChangeStep(Step::Waiting);
            }
            break;
        case Step::Waiting:
            if (playStart.IsPending())
                break;
            // The count starts at 0 and a failure is retried while it is below 3, which makes four
            // requests at most. The fourth failure goes to Done just as a success does, and the
            // play continues.
            if (playStart.HasFailed() && m_playIdRetries < kPlayIdRetries) {
                ++m_playIdRetries;
                OrbinetSetRequestGameDebugLog("error", "get play_id failure in entry scene.");
                m_runner.ChangeStep(Step::Request);
            } else {
                m_runner.ChangeStep(Step::Done);
            }
            break;
        case Step::Done: GoToMatchingState(); break;
    }
}

void CCardEntryModeSelectScene::GoToMatchingState() {
    // The single battle gets a rule panel only if the arena's rank match targets include its kind.
    // Without one nobody would set the requested kind, so SingleFree is entered here and the panel
    // is skipped.
    const bool singleMatching =
        gamedata::GameData<CArenaInfoGameData>().rankMatchTargets.contains(kSingleBattleMatchKind);
    if (m_chosenMode == gamedata::GameMode::SingleBattle && !singleMatching)
        GetBattleProgressData()->requestedKind = ArenaMatchingMode::SingleFree;
    if (m_chosenMode == gamedata::GameMode::ArenaBattle ||
        (m_chosenMode == gamedata::GameMode::SingleBattle && singleMatching))
        m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncArenaMatchingSelect);
    else if (m_chosenMode == gamedata::GameMode::MegamixBattle)
        m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncMegamixMatchingSelect);
    else
        m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncMatching);
}

// The common course of both rule panels: open, wait for selecting, pass the inputs on, store the
// result. The callback is a plain function pointer, so its lambdas can't capture and get the scene
// as an argument.
void CCardEntryModeSelectScene::RunMatchingSelect(CMatchingSelectPanel& panel,
                                                  void (*open)(CCardEntryModeSelectScene&)) {
    enum class Step { Begin, Opening, Selecting, Chosen };
    if (m_paidKind == PayKinds::kNone) {
        Finish(1);
        return;
    }
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<Step>()) {
        case Step::Begin: m_runner.ChangeStep(Step::Opening); break;
        case Step::Opening:
            if (first) {
                open(*this);
                if (gamedata::IsNormalOperation()) {
                    // The choice has its own 20 seconds, shown and held during the opening and
                    // released once the panel takes input.
                    SetCountdown(kMatchingSelectSeconds);
                    HoldCountdown(true);
                }
            } else if (panel.IsSelecting()) {
                m_runner.ChangeStep(Step::Selecting);
            }
            break;
        case Step::Selecting:
            if (first)
                HoldCountdown(false);
            // As with the mode list, the panel itself ends the selection, on a decision or when
            // the time is up.
            if (!panel.IsSelecting()) {
                m_runner.ChangeStep(Step::Chosen);
                break;
            }
            if (IOUtility::IsAnyBtTriggered())
                CtrlSound::GetInstance().GetVoicePlayer().Stop();
            panel.SetInputs(GetMenuDirection(), IsStartTriggered(), CmnSysOverlay::IsCountdownOver());
            break;
        case Step::Chosen:
            if (first) {
                // Stored once, before the panel has finished leaving; the matching state is
                // entered only when it is idle.
                GetBattleProgressData()->requestedKind = panel.GetResult();
                if (!CmnSysOverlay::IsCountdownOver())
                    HoldCountdown(true);
            }
            if (panel.IsIdle())
                m_runner.ChangeState(&CCardEntryModeSelectScene::StateFuncMatching);
            break;
    }
}

void CCardEntryModeSelectScene::StateFuncArenaMatchingSelect() {
    RunMatchingSelect(*m_arenaSelect, [](CCardEntryModeSelectScene& scene) {
        // The arena panel serves several battles and is told which one by the index of the booked
        // play. The megamix panel below needs only the layer.
        scene.m_arenaSelect->Open(scene.m_modeSelect->GetPaymentPanel(),
                                  static_cast<std::uint32_t>(scene.m_playModeIndex));
    });
}

void CCardEntryModeSelectScene::StateFuncMegamixMatchingSelect() {
    RunMatchingSelect(*m_megamixSelect, [](CCardEntryModeSelectScene& scene) {
        scene.m_megamixSelect->Open(scene.m_modeSelect->GetPaymentPanel());
    });
}

void CCardEntryModeSelectScene::UpdateMatchingSlots() {
    const CBaseMatchingInfo& info = network::GetNetworkSystem().GetLocalInfo();
    // Slot 0 is the local player's and is filled when the matching starts. A filled slot is not
    // written again, so a member is set once and stays until a failed round empties the slots.
    for (int position = 1; position < kMatchingMembers; ++position) {
        const auto slot = static_cast<std::uint32_t>(position);
        if (info.IsMemberJoined(slot) && !m_matching->IsSlotFilled(position)) {
            const gamedata::PlayerDisplayData& member = info.GetMemberRecord(slot);
            m_matching->SetPlayerSlot(position, member.name, member.skillLevel, member.skillNameId, member.skillType,
                                      member.skillMedal);
        }
    }
}

// A free match gathers the cabinets nearby; when fewer than two come together the play goes on alone.
void CCardEntryModeSelectScene::StateFuncMatching() {
    enum class Step { Recruit, Gathering, Showing, Done };
    // Written before any way out, so the work object holds the choices however the scene finishes.
    m_work->playModeChoice = m_chosenMode;
    m_work->playSubModeChoice = m_playModeIndex;
    if (m_paidKind == PayKinds::kNone) {
        Finish(1);
        return;
    }
    // Only Friend gathers players here; a paid play in any other mode is finished at this point.
    if (m_chosenMode != gamedata::GameMode::Friend) {
        Finish(0);
        return;
    }
    CNetworkSystem& network = network::GetNetworkSystem();
    // A copy taken before the step runs: what StartLocalMatching or CloseRecruitment changes below
    // is seen in the next frame at the earliest.
    const network::MatchingState state = network.GetLocalInfo().state;
    switch (m_runner.GetStep<Step>()) {
        case Step::Recruit: {
            const gamedata::PlayerDisplayData own = GetMyPlayerDisplayData();
            // Asks for the first frame of the state and not of the step, because a failed round
            // comes back to Recruit. The show and the 60 seconds are started once, and all retries
            // share them.
            if (m_runner.IsFirstFrameOfState()) {
                m_matching->StartShow(false);
                m_matching->SetPlayerSlot(0, own.name, own.skillLevel, own.skillNameId, own.skillType, own.skillMedal);
                if (gamedata::IsNormalOperation()) {
                    SetCountdown(kMatchingSeconds);
                    HoldCountdown(false);
                }
            }
            const std::uint32_t group = gamedata::GameData<CCabinetSettingGameData>().network.cabinetGroupId;
            network.StartLocalMatching(own, group, kMatchingTimeoutUnits, kMatchingMembers, false, kFriendMatchKind);
            m_runner.ChangeStep(Step::Gathering);
            break;
        }
        case Step::Gathering:
            UpdateMatchingSlots();
            // Ends the search early but not the step, which goes on until the network reports one
            // of the three final states.
            if (IsStartTriggered() || CmnSysOverlay::IsCountdownOver())
                network.CloseRecruitment();
            if (state == network::MatchingState::Complete || state == network::MatchingState::CompleteAlone ||
                state == network::MatchingState::Failed) {
                m_matchedMembers = network.GetLocalInfo().memberCount;
                // Two conditions make a match: a Complete state and at least two members.
                // CompleteAlone and Failed fall through to the clean-up.
                if (m_matchedMembers >= 2 && state == network::MatchingState::Complete) {
                    m_runner.ChangeStep(Step::Showing);
                    break;
                }
                zel_log_misc("CMatchingSelectScene", "%s\n", "ローカルマッチングに失敗。マッチングをリトライします。");
                // Empties slots 1 to 3 so that the next round can fill them again; the player's
                // own slot 0 stays.
                for (int position = 1; position < kMatchingMembers; ++position)
                    m_matching->SetPlayerSlot(position, {}, 0, 0, 0, 0);
                network.FinishLocalMatching();
                m_matchedMembers = 1;
                // A round that fails with time left starts over at Recruit. Once the countdown is
                // over, the show is completed with the local player alone.
                m_runner.ChangeStep(CmnSysOverlay::IsCountdownOver() ? Step::Showing : Step::Recruit);
            }
            break;
        case Step::Showing:
            // Walks the component to its end one stage at a time, asking for the next only when
            // the current one is reached: showing, complete, out, idle.
            if (m_matching->IsShowing())
                m_matching->RequestComplete();
            else if (m_matching->IsComplete())
                m_matching->RequestOut();
            else if (m_matching->IsIdle())
                m_runner.ChangeStep(Step::Done);
            break;
        case Step::Done:
            HoldCountdown(true);
            Finish(0);
            break;
    }
}
