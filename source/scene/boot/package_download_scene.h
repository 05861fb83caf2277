#pragma once

#include <string>

#include "framework/base_scene.h"

/// Looks for an online update, once per boot, and shows its progress for a while.
class CPackageDownLoadScene final : public CBaseScene {
private:
    enum class State { Checking, Downloading, Finished, Leaving };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnEveryFrame() override;
    void OnDraw() override;

    void Enter(State state, int durationMs);
    int GetRemainingMs() const;

    State m_state = State::Checking;
    bool m_deferred = false;
    int m_percent = 0;
    std::uint32_t m_deadlineMs = 0;
};
