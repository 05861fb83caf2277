#pragma once

#include "framework/sequence.h"

/// A sequence without a picture that starts one scene after another. A scene names its successor by returning its id,
/// leaves the choice to the flow by returning 0, or ends the flow with SceneId::None.
class CBaseFlow : public CSequence {
protected:
    bool OnAttach(const framework::SceneValue&) override { return true; }
    void OnDetach() override {}
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override {}

    virtual framework::SceneId GetFirstSceneId() = 0;
    /// SceneId::None ends the flow.
    virtual framework::SceneId GetNextSceneId(framework::SceneId finishedId) = 0;
    /// For a flow to which results mean something else.
    virtual framework::SceneId ChooseNextScene(framework::SceneId finishedId, const framework::SceneValue& result);
    virtual void OnSceneChange(framework::SceneId /*id*/) {}

    /// For the next scene only.
    void SetNextParam(framework::SceneValue param) { m_nextParam = std::move(param); }

private:
    enum class State { Attached, StartFirstChild, Running, Ending };

    void StartChild(framework::SceneId id);

    State m_state = State::Attached;
    framework::SceneId m_currentId = framework::SceneId::None;
    framework::SceneValue m_nextParam;
};
