#pragma once

#include "framework/sequence.h"

/// A sequence without a picture that starts one scene after another. A scene names its successor by returning its id,
/// leaves the choice to the flow by returning 0, or ends the flow with SceneId::None.
class CBaseFlow : public CSequence {
protected:
    bool OnAttach(const SceneValue&) override { return true; }
    void OnDetach() override {}
    void OnUpdate(bool childReturned, const SceneValue& result) override;
    void OnDraw() override {}

    virtual SceneId GetFirstSceneId() = 0;
    /// SceneId::None ends the flow.
    virtual SceneId GetNextSceneId(SceneId finishedId) = 0;
    /// For a flow to which results mean something else.
    virtual SceneId ChooseNextScene(SceneId finishedId, const SceneValue& result);
    virtual void OnSceneChange(SceneId /*id*/) {}

    /// For the next scene only.
    void SetNextParam(SceneValue param) { m_nextParam = std::move(param); }

private:
    enum class State { Attached, StartFirstChild, Running, Ending };

    void StartChild(SceneId id);

    State m_state = State::Attached;
    SceneId m_currentId = SceneId::None;
    SceneValue m_nextParam;
};
