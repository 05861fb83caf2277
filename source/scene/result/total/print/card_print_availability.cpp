/*
 * Decides frame by frame whether one more card can be printed, and plays the window that reminds
 * the player of the printed ones. CardPrintAvailability::Update settles the answer first, then
 * steps its own state and only then the reminder, so a wait sees the reminder as the previous
 * frame left it. Both classes run on a state runner and count as idle only when no state change is
 * pending either.
 */
#include "scene/result/total/print/card_print_availability.h"

#include "gamedata/credit_state.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/ulm/credit.h"
#include "host/ulm/orbcoin.h"
#include "print/real_generator_game_data.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "qzio/printer/card_printer_device.h"
#include "ui/overlays/system_overlay.h"

namespace {

bool IsPendingPlayerPrint(const PrintJob& job) {
    return job.card && job.state == print::PrintState::Queued && print::IsPlayerPrint(job.kind);
}

}  // namespace

namespace scene {

int CountPendingPlayerPrints() {
    int pending = 0;
    for (const PrintJob& job : gamedata::GameData<CRealGeneratorGameData>().GetJobs())
        pending += IsPendingPlayerPrint(job);
    return pending;
}

}  // namespace scene

CardRemindPopup::CardRemindPopup(QZ2D::Priority priority) : m_priority(priority) {
    m_runner.Start(this, &CardRemindPopup::StateFuncIdle);
}

bool CardRemindPopup::Show(int package, std::string_view symbol, int holdFrames) {
    // A run in progress is left untouched. The symbol is only tried later, in the Create step, so
    // true means that the run was started, not that the layer exists.
    if (!IsIdle() || !GraphicUtility::IsIfsLoaded(package))
        return false;
    m_package = package;
    m_symbol = symbol;
    m_holdFrames = holdFrames;
    m_skip = false;
    m_runner.ChangeState(&CardRemindPopup::StateFuncRun, Step::Create);
    return true;
}

void CardRemindPopup::StateFuncRun() {
    switch (m_runner.GetStep<Step>()) {
        case Step::Create:
            m_layer.reset(GraphicUtility::CreateLayerById(m_package, m_symbol, m_priority));
            if (!m_layer) {
                m_runner.ChangeState(&CardRemindPopup::StateFuncIdle);
                return;
            }
            m_runner.ChangeStep(Step::In);
            break;
        case Step::In:
            // Either label ends the intro, so layers may name that point in two ways.
            if (m_layer->IsPastLabel("loop") || m_layer->IsPastLabel("in_end"))
                m_runner.ChangeStep(Step::Hold);
            break;
        case Step::Hold:
            // A Skip during the intro is kept and ends the hold at its first check. One made
            // before Show is lost, since Show clears the flag.
            if (static_cast<int>(m_runner.GetFramesInStep()) >= m_holdFrames || m_skip)
                m_runner.ChangeStep(Step::Out);
            break;
        case Step::Out:
            // The jump to "out" is made once; repeated every frame, it would restart the animation
            // and the end would not be reached.
            if (m_runner.IsFirstFrameOfStep())
                m_layer->SetFrameLabel("out", true, true);
            if (m_layer->RootClip().IsLastFrame() || m_layer->IsPastLabel("out_end")) {
                m_layer.reset();
                m_runner.ChangeState(&CardRemindPopup::StateFuncIdle);
            }
            break;
    }
}

CardPrintAvailability::CardPrintAvailability() {
    m_runner.Start(this, &CardPrintAvailability::StateFuncIdle);
}

CardPrintAvailability::~CardPrintAvailability() = default;

CardRemindPopup& CardPrintAvailability::GetReminder() {
    if (!m_reminder)
        m_reminder = std::make_unique<CardRemindPopup>(kPriority);
    return *m_reminder;
}

bool CardPrintAvailability::CheckCanPrint() {
    // A refusal for payment or operation is final, and it also withdraws a yes.
    if (m_decided) {
        m_canPrint = false;
        return false;
    }
    // A yes is kept without asking the printer again until ClearCanPrint.
    if (m_canPrint)
        return true;
    m_paysWithEmoney = gamedata::GetPlayerInfo().paidWithVorlix;
    const bool emoneyReady = !m_paysWithEmoney || ulm_orbcoin_query_session_state() == UlmOrbcoinSession::CheckedIn;
    const CreditState& credit = gamedata::GetCreditState();
    const bool normalPlay =
        gamedata::IsNormalOperation() && !credit.printBlockedByModeSelect && !credit.printBlockedByPayment;
    if (!emoneyReady || !normalPlay) {
        m_decided = true;
        m_canPrint = false;
        return false;
    }
    const bool printerOn = IsPrinterEnabled() && gamedata::GameData<CCabinetSettingGameData>().printer.usePrinter;
    const int remaining = printerOn ? IO::GetCardPrinter().GetRemainingCount() : 0;
    // The queued prints will use up cards too: with 2 pending, 3 must remain. A disabled printer
    // counts as 0 remaining, which is too few even with nothing pending. A no from here is not
    // final and is checked again on the next call.
    m_canPrint = remaining >= scene::CountPendingPlayerPrints() + 1;
    return m_canPrint;
}

bool CardPrintAvailability::Update() {
    const bool before = m_canPrint;
    CheckCanPrint();
    // Set before the runner steps, because the wait state may raise m_changed afterwards and that
    // must survive until the return.
    m_changed = before != m_canPrint;
    m_runner.Update();
    if (m_reminder)
        m_reminder->Update();
    UpdatePinInput(m_pin);
    if (m_canPrint)
        m_lastCredit = ulm_credit_get_status().credits;
    return m_changed;
}

void CardPrintAvailability::StateFuncWaitRemind() {
    if (m_reminder && !m_reminder->IsIdle())
        return;
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
        overlay->ResumeTimer();
    // Update gives true on the frame when the wait ends, even if the answer itself stayed the
    // same.
    m_changed = true;
    m_runner.ChangeState(&CardPrintAvailability::StateFuncIdle);
}
