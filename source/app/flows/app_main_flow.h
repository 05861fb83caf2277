#pragma once

#include <optional>

#include "framework/sequence.h"

/// Finishes the boot in its attach, and then calls one child after another for the life of the program.
class CAppMainFlow final : public CSequence {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override {}

    struct Child {
        framework::SceneId id;
        framework::SceneValue param;
    };

    void StartChild(framework::SceneId id, framework::SceneValue param);
    void CallChild(Child child);

    framework::SceneId m_currentId = framework::SceneId::None;
    /// The child that waits, while the frames go on, for the records that the credit leaves to be forgotten.
    std::optional<Child> m_waitingChild;
    int m_startUpFrames = 0;
};
