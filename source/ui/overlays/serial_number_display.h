#pragma once

#include <string>
#include <string_view>

#include "framework/process.h"
#include "qz2d/layers/primitives.h"

/// Shows the cabinet's three ids to service staff: without credit, press START three times within a second and keep
/// it down for two.
class CDispSerialNumber final : public CProcess {
public:
    bool Attach() override;
    void Detach() override { m_backdrop.Destroy(); }
    void Update() override;
    void Draw() override;

    void SetEnabled(bool enabled) { m_enabled = enabled; }
    void Show();
    bool IsShown() const { return m_enabled && m_state == State::Showing; }

private:
    enum class State { Idle, PressedOnce, PressedTwice, Holding, Showing };

    void Enter(State state, int seconds);

    QZ2D::CBoxFillPrim m_backdrop;
    bool m_enabled = false;
    State m_state = State::Idle;
    int m_framesLeft = 0;
};

/// The place of a second such display. It has no button sequence, and shows nothing.
class CDispSerialNumber2 final : public CProcess {
public:
    bool Attach() override { return true; }
    void Detach() override {}
    void Update() override {}
    void Draw() override {}
};

namespace ui {

/// They react only in the attract cycle.
void EnableSerialNumberDisplays(bool enabled);
/// "ABCDEFGHIJ" gives "ABCD-EFGH-IJ".
std::string GroupIdentifier(std::string_view id);

}  // namespace ui
