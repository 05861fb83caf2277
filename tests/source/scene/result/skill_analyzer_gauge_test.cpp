#include <gtest/gtest.h>

#include "framework/frame_time.h"
#include "host/zel/time.h"
#include "scene/result/total/skill_analyzer_component.h"
#include "tests/support/package_stage.h"

namespace {

using Analyzer = CTotalResultSkillAnalyzerComponent;
constexpr QZ2D::Priority kAnalyzerPriority = 65;

/// The course result's own packages, the component run a frame at a time.
class SkillAnalyzerGauge : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({Analyzer::kPackage, Analyzer::kConnectPackage, Analyzer::kGaugePackage});
    }

    void NextFrame() {
        zel::SleepFor(framework::GetDisplayFramePeriod());
        framework::MeasureFrameDelta();
        Advance();
    }
};

TEST_F(SkillAnalyzerGauge, TheCountEndsHoldingItsTarget) {
    constexpr int kCourseLevel = 3;
    constexpr int kMostFrames = 600;
    const struct {
        int grade;
        int percent;
    } cases[] = {
        {scene::CourseOutcome::kClearedGrade, 100},  // three a frame: the last frame takes one step
        {scene::CourseOutcome::kClearedGrade, 99},   // two a frame: the last frame takes one step
        {scene::CourseOutcome::kClearedGrade, 4},    // the last frame finds the target at its first step
        {0, 57},                                     // a failure counts the same way
        {0, 0},                                      // nothing to count
    };
    for (const auto& c : cases) {
        Analyzer analyzer(0);
        ASSERT_TRUE(analyzer.Initialize(kAnalyzerPriority));
        scene::CourseOutcome outcome;
        // A clear that leaves the player's skill as it was goes straight to the gauge.
        outcome.current = outcome.grant = outcome.result = {kCourseLevel, 1, 0};
        outcome.offered = c.grade >= scene::CourseOutcome::kClearedGrade;
        outcome.clearGrade = c.grade;
        outcome.achievementPercent = c.percent;
        analyzer.SetOutcome(outcome);
        analyzer.StartResult();
        for (int frame = 0; frame < kMostFrames && !analyzer.IsDone(); ++frame) {
            NextFrame();
            analyzer.Update();
        }
        EXPECT_TRUE(analyzer.IsDone()) << c.percent;
        EXPECT_EQ(analyzer.GetShownPercent(), c.percent) << c.percent;
        analyzer.Release();
    }
}

}  // namespace
