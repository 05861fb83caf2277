#pragma once

#include <cstdint>

#include "platform/state_machine.h"

class PinInput;

namespace ui {

/// How a PIN dialog shows itself: its owner's window, countdown, guides and sounds.
class IPinDialogView {
public:
    virtual ~IPinDialogView() = default;
    /// An attempt begins, the first with 0: its countdown starts anew, and the first opens the window.
    virtual void BeginAttempt(std::uint32_t attempt) = 0;
    /// Whether the window can take digits.
    virtual bool IsReady() const = 0;
    /// Whether the attempt's countdown has run out.
    virtual bool IsTimeUp() const = 0;
};

/// A PIN asked for in a few attempts: each attempt starts a countdown and takes the digits until they are all typed
/// or the time is up. The owner checks a typed PIN and rejects a wrong one, which begins the next attempt while one
/// is left. Driven by its owner once a frame while the owner shows it; what happens takes effect as in every state
/// machine, in the next update. The digits stay in the owner's `PinInput`, which the dialog only starts and wipes.
///
///     dialog.Start(pin, view, kAttempts);
///     switch (dialog.Update()) {
///         case PinDialog::Event::Typed: CheckPin(pin.GetDigits()); break;
///         case PinDialog::Event::TimedOut: CloseWindow(); break;
///     }
class PinDialog {
public:
    enum class Event { None, Typed, TimedOut };

    struct Options {
        std::uint32_t attempts = 1;
        /// The digits are taken from the attempt's first frame; otherwise once the view is ready after it.
        bool takeDigitsAtOnce = false;
    };

    PinDialog();

    /// Begins the first attempt at once: the next update is its first frame.
    void Start(PinInput& pin, IPinDialogView& view, Options options);
    /// Once a frame while shown. Gives what happened in this frame.
    Event Update();

    /// The typed PIN is wrong: counts the attempt and stops taking digits. True when another attempt is left, which
    /// begins at the next update; the digits stay until then, or until the owner wipes them.
    bool Reject();
    /// Takes the digits once more in the same attempt and countdown, as for a confirmation.
    void TypeAgain();
    /// Ends the dialog and wipes the digits.
    void Cancel();

    /// The attempts rejected so far.
    std::uint32_t GetRejectedCount() const { return m_rejected; }
    bool IsTyping() const { return m_runner.Is(&PinDialog::StateFuncTyping); }
    bool IsOver() const { return m_runner.Is(&PinDialog::StateFuncIdle); }

private:
    void StateFuncIdle() {}
    void StateFuncOpen();
    void StateFuncTyping();
    /// Typed or timed out: waits for the owner's word.
    void StateFuncWaiting() {}

    void TakeDigits();

    StateFuncRunner<PinDialog> m_runner;
    PinInput* m_pin = nullptr;
    IPinDialogView* m_view = nullptr;
    Options m_options;
    std::uint32_t m_rejected = 0;
    Event m_event = Event::None;
};

}  // namespace ui
