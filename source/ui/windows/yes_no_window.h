#pragma once

#include <cstdint>
#include <string_view>

#include "platform/state_machine.h"
#include "qz2d/text/kazari_font.h"
#include "ui/component/menu_component.h"

/// A question with YES on the left and NO on the right. The knobs move the cursor and START decides.
class CYesNoWindow : public CLayeredComponent {
public:
    enum class Choice : std::uint32_t { No = 0, Yes = 1, Moving = 2 };

    CYesNoWindow() { m_runner.Start(this, &CYesNoWindow::StateIdle); }

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override { m_text.Draw(); }

    /// Only while idle. The window stops being idle with the next update.
    void Open(std::string_view question, Choice initial);
    /// Decides for the player, once the cursor rests. Only while the window waits for the answer.
    void Select(bool forceNo);

    bool IsIdle() const { return m_runner.Is(&CYesNoWindow::StateIdle); }
    /// The answer is taken: the window closes, or has closed.
    bool IsAnswered() const { return m_runner.Is(&CYesNoWindow::StateClose) || IsIdle(); }
    Choice GetChoice() const { return m_choice; }

private:
    void StateIdle() {}
    void StateOpen();
    void StateWaitAnswer();
    void StateClose();
    void PlayCursor(std::string_view label);
    void MoveCursor(std::string_view label);
    void Finish();

    StateFuncRunner<CYesNoWindow> m_runner;
    Choice m_choice = Choice::No;
    bool m_decided = false;
    CULKazariFont m_text;
};
