#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "qz2d/layers/layer.h"
#include "scene/arena/matchmake_view.h"
#include "tests/support/package_stage.h"

// The match-make screen's rule panel and rule mark, on their real layouts.

namespace Arena {
namespace {

constexpr int kMatchMakePackage = 353;
constexpr int kMatchMakeTextPackage = 354;

class MatchMakeView : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({kMatchMakePackage, kMatchMakeTextPackage});
        if (!HasFatalFailure())
            view.emplace(ArenaMatchMakeViewParams{});
    }

    void TearDown() override {
        view.reset();
        PackageStage::TearDown();
    }

    static bool IsAt(const LayerWindow& window, const std::string& label) {
        const QZ2D::CMovieClip* clip = window.GetLayer()->GetMovieClip("mode_sel_usr");
        return clip && clip->IsAtLabel(label);
    }

    std::optional<ArenaMatchMakeView> view;
};

// The panel loops on the rule being chosen and plays its own decision once chosen; the mark on the screen plays the
// other rule's label, the way round its layout draws them.
TEST_F(MatchMakeView, ThePanelAndTheMarkShowTheChosenRule) {
    const struct {
        std::optional<MatchRule> rule;
        bool decided;
        const char* panel;
    } panels[] = {
        {MatchRule::Point, false, "loop_point"},  {MatchRule::Score, false, "loop_score"},
        {MatchRule::Point, true, "decide_point"}, {MatchRule::Score, true, "decide_score"},
        {std::nullopt, true, "loop_non"},
    };
    for (const auto& c : panels) {
        view->GetRuleWindow().ShowRule(c.rule, c.decided);
        EXPECT_TRUE(IsAt(view->GetRuleWindow(), c.panel)) << c.panel;
    }

    view->ShowRuleMark(MatchRule::Score);
    EXPECT_TRUE(IsAt(*view, "loop_point"));
    view->ShowRuleMark(MatchRule::Point);
    EXPECT_TRUE(IsAt(*view, "loop_score"));
    EXPECT_TRUE(view->GetLayer()->GetMovieClip("mode_sel_usr")->IsVisible());
    view->ShowRuleMark(std::nullopt);
    EXPECT_FALSE(view->GetLayer()->GetMovieClip("mode_sel_usr")->IsVisible()) << "no vote, no mark";
}

}  // namespace
}  // namespace Arena
