/*
 * Takes the campaign record once in Initialize and then only hands it out. The window is set up as
 * well, but updating and drawing are gated by the two flags that the constructor clears.
 */
#include "scene/result/total/extend_event_component.h"

CTotalResultExtendEventComponent::CTotalResultExtendEventComponent() {
    m_active = false;
    m_visible = false;
    m_runner.Start(this, &CTotalResultExtendEventComponent::StateFuncIdle);
}

bool CTotalResultExtendEventComponent::Initialize(QZ2D::Priority priority) {
    SetPriority(priority);
    m_record = scene::ReadExtendEventRecord();
    m_window.Initialize(priority);
    return true;
}

void CTotalResultExtendEventComponent::Update() {
    if (!m_active)
        return;
    m_runner.Update();
    m_window.Update();
}

void CTotalResultExtendEventComponent::Draw() {
    if (m_visible)
        m_window.Draw();
}
