#pragma once

#include <cstdint>
#include <string>

#include "ui/component/component_2d.h"

/// One decorated message in the common frame.
class CMessageWindow : public C2DComponent {
public:
    enum class Mode : std::uint32_t {
        Timed = 0,
        Skippable = 1,  ///< Timed, and START closes it early.
        Held = 2,       ///< Until the owner calls NextStep while it IsShown.
    };

    void Open(QZ2D::Priority priority, std::string text, Mode mode);
    void NextStep() override;
    bool IsShown() const { return m_step == kShown; }

private:
    enum Step { kOpening = 1, kShown, kClosing };

    bool IsSkipRequested() const override;
    void Appear();
    void Stay();
    void Leave();

    QZ2D::Priority m_priority = 0;
    std::string m_text;
    Mode m_mode = Mode::Timed;
};
