/*
 * Drives a scene's phases frame by frame: the hooks run for the current phase, and a phase they
 * request takes effect only near the frame's end.
 */
#include "framework/base_scene.h"

#include "framework/scene_host.h"
#include "platform/diagnostics/debug_dump.h"

bool CBaseScene::OnAttach() {
    SceneBreadcrumbPrintf("CBaseScene::OnAttach in");
    GetFade().Reset();
    GetHost().LoadCommonGraphics();
    return true;
}

void CBaseScene::OnDetach(bool releaseLayers) {
    ReleaseScreen(releaseLayers);
    SaveSwitchCounters();
}

void CBaseScene::OnUpdate(bool childReturned, const framework::SceneValue&) {
    RunPhase();
    OnEveryFrame();
    // Relies on the order of the Phase values. The StartMain frame is counted too, so the first
    // OnPhaseMain after it sees 1.
    if (m_phase > Phase::In)
        ++m_framesSinceMain;
    EndUpdate(childReturned);
    m_phase = m_requestedPhase;
    CheckTestSwitch();
}

void CBaseScene::RunPhase() {
    switch (m_phase) {
        case Phase::StartIn: m_requestedPhase = Phase::In; break;
        case Phase::In: OnPhaseIn(); break;
        case Phase::StartMain: m_requestedPhase = Phase::Main; break;
        case Phase::Main: OnPhaseMain(); break;
        case Phase::StartOut: m_requestedPhase = Phase::Out; break;
        case Phase::Out: OnPhaseOut(); break;
    }
}
