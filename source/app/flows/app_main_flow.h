#pragma once

#include "framework/sequence.h"

/// Finishes the boot in its attach, and then calls one child after another for the life of the program.
class CAppMainFlow final : public CSequence {
private:
    bool OnAttach(const SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const SceneValue& result) override;
    void OnDraw() override {}

    void StartChild(SceneId id, SceneValue param);

    SceneId m_currentId = SceneId::None;
    int m_startUpFrames = 0;
};
