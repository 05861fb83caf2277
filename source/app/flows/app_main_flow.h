#pragma once

#include "framework/sequence.h"

/// Finishes the boot in its attach, and then calls one child after another for the life of the program.
class CAppMainFlow final : public CSequence {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override {}

    void StartChild(framework::SceneId id, framework::SceneValue param);

    framework::SceneId m_currentId = framework::SceneId::None;
    int m_startUpFrames = 0;
};
