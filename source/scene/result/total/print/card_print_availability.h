#pragma once

#include <memory>
#include <string>

#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "ui/pay/digit_entry.h"

/// The reminder to take the printed cards: a window that plays in, stays for a time or until skipped, and plays out.
class CardRemindPopup {
public:
    static constexpr int kDefaultHoldFrames = 480;

    explicit CardRemindPopup(QZ2D::Priority priority);

    /// Only while idle; false without the package or its symbol.
    bool Show(int package, std::string_view symbol, int holdFrames = kDefaultHoldFrames);
    void Skip() { m_skip = true; }
    void Update() { m_runner.Update(); }
    bool IsIdle() const { return m_runner.Is(&CardRemindPopup::StateFuncIdle) && !m_runner.GetPendingState(); }

private:
    enum class Step { Create, In, Hold, Out };

    void StateFuncIdle() {}
    void StateFuncRun();

    StateFuncRunner<CardRemindPopup> m_runner;
    QZ2D::LayerPtr m_layer;
    QZ2D::Priority m_priority;
    bool m_skip = false;
    int m_holdFrames = 0;
    int m_package = -1;
    std::string m_symbol;
};

/// Whether the player may have one more card printed, checked every frame of the total result's end.
class CardPrintAvailability {
public:
    static constexpr QZ2D::Priority kPriority = 55;

    CardPrintAvailability();
    ~CardPrintAvailability();

    /// Once ruled out, for the rest of the play; once possible, until cleared.
    bool CheckCanPrint();
    /// Gives whether the answer changed.
    bool Update();

    bool CanPrint() const { return m_canPrint; }
    void ClearCanPrint() { m_canPrint = false; }
    bool IsIdle() const { return m_runner.Is(&CardPrintAvailability::StateFuncIdle) && !m_runner.GetPendingState(); }
    /// Waits for the reminder, which must have been shown.
    void WaitForReminder() { m_runner.ChangeState(&CardPrintAvailability::StateFuncWaitRemind); }
    CardRemindPopup& GetReminder();
    int GetLastCredit() const { return m_lastCredit; }

private:
    void StateFuncIdle() {}
    void StateFuncWaitRemind();

    StateFuncRunner<CardPrintAvailability> m_runner;
    std::unique_ptr<CardRemindPopup> m_reminder;
    /// Stepped every frame; nothing on this screen asks for a PIN, so it stays inactive.
    PinInput m_pin;
    bool m_canPrint = false;
    bool m_paysWithEmoney = false;
    bool m_changed = false;
    bool m_decided = false;
    int m_lastCredit = 0;
};

namespace scene {

/// The print jobs that wait to be printed for the player.
int CountPendingPlayerPrints();

}  // namespace scene
