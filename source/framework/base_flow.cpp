/*
 * Runs a chain of child scenes in which each finished scene's result picks the next, until the id
 * None or a failed start ends the flow.
 */
#include "framework/base_flow.h"

#include <utility>

void CBaseFlow::OnUpdate(bool, const framework::SceneValue& result) {
    switch (m_state) {
        // The first update only leaves this state, and the first child starts in the second.
        case State::Attached: m_state = State::StartFirstChild; break;
        case State::StartFirstChild: StartChild(GetFirstSceneId()); break;
        case State::Running: StartChild(ChooseNextScene(m_currentId, result)); break;
        case State::Ending: Return(); break;
    }
}

framework::SceneId CBaseFlow::ChooseNextScene(framework::SceneId finishedId, const framework::SceneValue& result) {
    return result.AsNumber() != 0 ? result.AsSceneId() : GetNextSceneId(finishedId);
}

/// A scene that cannot be created has been logged; the flow then ends rather than wait for it.
void CBaseFlow::StartChild(framework::SceneId id) {
    m_currentId = id;
    if (id != framework::SceneId::None) {
        // Comes before the parameter is taken, so OnSceneChange can still set one for this very
        // scene.
        OnSceneChange(id);
        if (ChangeChild(id, std::exchange(m_nextParam, {}))) {
            m_state = State::Running;
            return;
        }
    }
    m_state = State::Ending;
    Return();
}
