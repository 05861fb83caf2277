/*
 * Drives PIN entry through opening, typing and waiting for the owner's verdict, reporting through
 * the event that Update returns. Start must come before Update, because the states use the pin and
 * view it stores.
 */
#include "ui/pin/pin_dialog.h"

#include "host/zel/log.h"
#include "ui/pay/digit_entry.h"

namespace ui {

PinDialog::PinDialog() {
    m_runner.Start(this, &PinDialog::StateFuncIdle);
}

void PinDialog::Start(PinInput& pin, IPinDialogView& view, Options options) {
    m_pin = &pin;
    m_view = &view;
    m_options = options;
    m_rejected = 0;
    m_runner.Start(this, &PinDialog::StateFuncOpen);
}

PinDialog::Event PinDialog::Update() {
    // Cleared first, so an event is reported by one update only.
    m_event = Event::None;
    m_runner.Update();
    return m_event;
}

bool PinDialog::Reject() {
    ++m_rejected;
    if (m_pin)
        m_pin->SetActive(false);
    // With 3 attempts, the first two rejections reopen the dialog and return true; the third ends
    // it.
    const bool attemptLeft = m_rejected < m_options.attempts;
    m_runner.ChangeState(attemptLeft ? &PinDialog::StateFuncOpen : &PinDialog::StateFuncIdle);
    return attemptLeft;
}

void PinDialog::TypeAgain() {
    TakeDigits();
}

void PinDialog::Cancel() {
    if (m_pin)
        m_pin->Wipe();
    m_runner.ChangeState(&PinDialog::StateFuncIdle);
}

void PinDialog::TakeDigits() {
    m_pin->Begin();
    zel_log_info("PinDialog", "the window takes the digits");
    m_runner.ChangeState(&PinDialog::StateFuncTyping);
}

void PinDialog::StateFuncOpen() {
    // The view is asked whether it is ready only from the second frame, after BeginAttempt has
    // run.
    if (m_runner.IsFirstFrameOfState()) {
        m_pin->Reset();
        m_view->BeginAttempt(m_rejected);
        if (m_options.takeDigitsAtOnce)
            TakeDigits();
    } else if (m_view->IsReady()) {
        TakeDigits();
    }
}

void PinDialog::StateFuncTyping() {
    // Checked first, so a timeout wins over a last digit typed in the same frame.
    if (m_view->IsTimeUp()) {
        m_event = Event::TimedOut;
        m_runner.ChangeState(&PinDialog::StateFuncWaiting);
    } else if (m_pin->IsFull()) {
        m_event = Event::Typed;
        m_runner.ChangeState(&PinDialog::StateFuncWaiting);
    }
}

}  // namespace ui
