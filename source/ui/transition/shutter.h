#pragma once

#include <cstdint>

#include "ui/component/menu_component.h"

/// Covers the screen between two scenes: the one that leaves closes it and waits, the next one opens it.
class CShutter final : public CMenuComponentBase {
public:
    enum class State : std::uint32_t { Uninitialized = 0, Open = 1, Closing = 2, Closed = 3, Opening = 4 };

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void SetPriority(QZ2D::Priority priority) override;
    void SetScreen(unsigned group);

    /// Closes it. While it opens, that is put off until it has, unless forced.
    void PlayIn(bool withSound = true, bool force = false);
    /// Opens it, from the closed pose whatever it shows now.
    void PlayOut(bool withSound = true, bool force = false);
    void ShowClosed();
    /// Hides it at once.
    void Abort();

    State GetState() const { return m_state; }
    bool IsOpen() const { return m_state == State::Open; }
    bool IsClosed() const { return m_state == State::Closed; }

private:
    void PlayFrom(std::string_view label, State state);
    /// The loop of the closed shutter, which a scene's StopAll leaves playing until then.
    void StopClosedLoop();
    void Hide();
    bool HasReached(std::string_view label) const;

    QZ2D::LayerPtr m_layer;
    State m_state = State::Uninitialized;
    bool m_pendingIn = false;
    bool m_withSound = false;
};

namespace ui {

/// It is initialised while the scene-cross process runs, and ignores all requests otherwise.
CShutter& GetShutter();

}  // namespace ui

/// For a flow that takes the game back to its start.
void ResetSceneTransitions();
