#pragma once

#include "framework/sequence.h"
#include "platform/state_machine.h"

/// The root process: runs the boot loader under its check list, then replaces itself by the main flow. A failed row
/// is shown in the error panel, where TEST passes over those that allow it.
class CBootScene final : public CSequence {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override {}
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncRunBootLoader();
    /// Shows the failed rows one by one, from the first.
    void StateFuncShowErrors();
    /// The next row begins its step anew.
    void ShowNextRow();
    void DrawCheckList() const;

    StateFuncRunner<CBootScene> m_runner;
    int m_errorRow = 0;
    bool m_done = false;
    bool m_passedOver = false;
};
