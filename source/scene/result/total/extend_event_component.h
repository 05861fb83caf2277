#pragma once

#include "platform/state_machine.h"
#include "scene/result/total/rewards/extend_event.h"
#include "ui/component/menu_component.h"
#include "ui/windows/universal_window.h"

/// Reads the service's campaign of the credit when the total result attaches, for the event save to report. It is
/// made inactive and hidden and stays so: its window is never shown.
class CTotalResultExtendEventComponent final : public CMenuComponentBase {
public:
    CTotalResultExtendEventComponent();

    /// Always true; fills the record.
    bool Initialize(QZ2D::Priority priority) override;
    void Release() override { m_window.Release(); }
    void Update() override;
    void Draw() override;

    const ExtendEventRecord& GetRecord() const { return m_record; }

private:
    void StateFuncIdle() {}

    StateFuncRunner<CTotalResultExtendEventComponent> m_runner;
    ExtendEventRecord m_record;
    CUniversalWindow m_window;
};
