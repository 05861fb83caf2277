#pragma once

#include <cstdint>
#include <string_view>

#include "scene/card_entry/windows/card_entry_window.h"

class CmnSysOverlay;

namespace CardEntryComponent {

/// Behind every card-entry scene: the menu background, the title and guide of the common overlay, and the
/// countdown. Outside game mode the countdown stands at 99 and does not run.
class CCardEntryBG final : public CMenuComponentBase {
public:
    static constexpr std::string_view kName = "CCardEntryBG";

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    void SetVisible(bool visible) override;

    void Open();
    void Close();
    bool IsOpened() const { return m_runner.Is(&CCardEntryBG::StateFuncOpened); }
    bool IsClosed() const { return m_runner.Is(&CCardEntryBG::StateFuncClosed); }

    /// In game mode only; 0 seconds also holds it.
    void SetCountdown(std::uint32_t seconds);
    /// Sets it to 0 and holds it, in game mode only.
    void StopCountdown() { SetCountdown(0); }
    /// A second off, with the beep from 10 on; in game mode only.
    void TickCountdown();
    /// It runs, has reached 0, and a second has gone by since.
    bool IsCountdownOver() const;
    /// Whether the countdown is on its way in or counting.
    bool IsCountdownShown() const;
    /// Back at rest after the backdrop closed.
    bool IsCountdownAtRest() const;

    /// Null before Initialize.
    CmnSysOverlay* GetOverlay() const { return m_overlay; }

private:
    void StateFuncIdle() {}
    void StateFuncOpened() {}
    void StateFuncClosed() {}

    StateFuncRunner<CCardEntryBG> m_runner;
    CmnSysOverlay* m_overlay = nullptr;
};

}  // namespace CardEntryComponent
