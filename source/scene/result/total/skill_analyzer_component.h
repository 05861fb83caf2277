#pragma once

#include "platform/state_machine.h"
#include "qz2d/layers/layer_set.h"
#include "scene/result/total/rewards/course_outcome.h"
#include "ui/profile/skill_panel.h"

/// The outcome of a skill-analyzer course on the total result: the course and its medal, the achievement gauge
/// counted up, and the player's skill plate changing when the course gave a new one.
class CTotalResultSkillAnalyzerComponent {
public:
    enum Layer { kInfo, kChange, kConnect, kInSuccess, kInFail, kLayerCount };
    /// The graphics packages that its layers come from.
    static constexpr int kPackage = 46;
    static constexpr int kConnectPackage = 78;
    static constexpr int kGaugePackage = 318;

    explicit CTotalResultSkillAnalyzerComponent(int courseSkillType) : m_courseSkillType(courseSkillType) {}

    bool Initialize(QZ2D::Priority priority);
    void Release();
    void Update();

    void SetOutcome(const scene::CourseOutcome& outcome);
    void StartResult();
    void StartOut();
    QZ2D::CLayerBase* GetLayer(Layer layer) const { return m_layers.GetLayer(layer); }

    bool IsIdle() const { return m_runner.Is(&CTotalResultSkillAnalyzerComponent::StateFuncIdle); }
    bool IsDone() const { return m_runner.Is(&CTotalResultSkillAnalyzerComponent::StateFuncDone); }
    int GetShownPercent() const { return m_shownPercent; }

private:
    bool IsFailed() const { return m_outcome.clearGrade < scene::CourseOutcome::kClearedGrade; }
    void Refresh();

    void StateFuncIdle() {}
    void StateFuncResult();
    void StateFuncSkillChange();
    void StateFuncGauge();
    void StateFuncDone() {}
    void StateFuncOut();

    StateFuncRunner<CTotalResultSkillAnalyzerComponent> m_runner;
    CLayerSet m_layers;
    int m_courseSkillType;
    scene::CourseOutcome m_outcome;
    scene::SkillName m_newSkill;
    int m_shownPercent = 0;
    bool m_changed = false;
    CSkillPanelComponent m_coursePlate;
    CSkillPanelComponent m_oldPlate;
    CSkillPanelComponent m_newPlate;
};

namespace scene {

struct CourseGaugeFrame {
    int shown = 0;
    /// The count has met the target in this frame.
    bool ended = false;
};

/// One frame of the achievement gauge: up to two steps of one percent, three when it counts to more than 99. A step
/// that finds the target already shown ends the count.
CourseGaugeFrame StepCourseGauge(int shown, int target);

/// The number that the skill-level table gives a course level (its first row's for a level it lacks), 0 to 99.
int GetCourseLevelNumber(int level);

}  // namespace scene
