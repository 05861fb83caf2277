#pragma once

#include "framework/sequence.h"
#include "platform/state_machine.h"

/// The root process: runs the boot loader under its check list, then replaces itself by the main flow. A failed row
/// is shown in the error panel, where TEST passes over those that allow it.
class CBootScene final : public CSequence {
private:
    bool OnAttach(const SceneValue& param) override;
    void OnDetach() override {}
    void OnUpdate(bool childReturned, const SceneValue& result) override;
    void OnDraw() override;

    void StateFuncRunBootLoader();
    /// Its step is the row that is shown.
    void StateFuncShowErrors();
    void DrawCheckList() const;

    StateFuncRunner<CBootScene> m_runner;
    bool m_done = false;
    bool m_passedOver = false;
};
