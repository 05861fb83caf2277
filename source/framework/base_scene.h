#pragma once

#include <cstdint>

#include "framework/scene.h"

/// A scene that loads in its attach and goes through three phases: in, main and out. It implements
/// `OnAttach(param)` and `OnDetach()`, calls the base parts from them, and ends itself with `Return`.
class CBaseScene : public CScene {
protected:
    /// A "Start" phase lasts one frame, in which no phase hook runs.
    enum class Phase { StartIn, In, StartMain, Main, StartOut, Out };

    using CSequence::OnAttach;
    using CSequence::OnDetach;

    /// The base parts.
    bool OnAttach();
    void OnDetach(bool releaseLayers);

    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;

    virtual void OnPhaseIn() {}
    virtual void OnPhaseMain() {}
    virtual void OnPhaseOut() {}
    /// After the phase's hook.
    virtual void OnEveryFrame() {}

    /// The phase begins with the next frame.
    void StartMainPhase() { m_requestedPhase = Phase::StartMain; }
    void StartOutPhase() { m_requestedPhase = Phase::StartOut; }

    Phase GetPhase() const { return m_phase; }
    std::uint32_t GetFramesSinceMain() const { return m_framesSinceMain; }

private:
    void RunPhase();

    Phase m_phase = Phase::StartIn;
    Phase m_requestedPhase = Phase::StartIn;
    std::uint32_t m_framesSinceMain = 0;
};
