#pragma once

#include "platform/state_machine.h"
#include "qz2d/text/kazari_font.h"
#include "scene/result/total/rewards/course_outcome.h"
#include "ui/component/menu_component.h"
#include "ui/profile/skill_panel.h"

/// Asks whether the player takes the skill name that a course offers, with the name held and the one offered side by
/// side. The knobs move the choice; the owner says when it is final and stores what was chosen.
class CTotalResultSkillNameDialog final : public CLayeredComponent {
public:
    enum class Choice { Yes = 0, No = 1 };

    CTotalResultSkillNameDialog();

    /// False without the layout.
    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override { m_question.Draw(); }

    /// Both plates, and the question that fits them.
    void SetParams(const scene::SkillName& before, const scene::SkillName& after);
    /// Only while idle.
    void Open();
    /// The choice is final; the window closes once its cursor rests.
    void Decide() { m_decided = true; }

    bool IsAsking() const { return m_runner.Is(&CTotalResultSkillNameDialog::StateFuncSelect); }
    bool IsIdle() const { return m_runner.Is(&CTotalResultSkillNameDialog::StateFuncIdle); }
    Choice GetChoice() const { return m_choice; }

private:
    void StateFuncIdle() {}
    void StateFuncOpen();
    void StateFuncSelect();
    void StateFuncDecide();
    void StateFuncClose();
    /// Without the cursor the answer is no, and the window goes at once.
    void GiveUp();
    void PlayCursor(std::string_view label);

    StateFuncRunner<CTotalResultSkillNameDialog> m_runner;
    CULKazariFontMcOff m_question;
    CSkillPanelComponent m_before;
    CSkillPanelComponent m_after;
    Choice m_choice = Choice::Yes;
    bool m_decided = false;
};
