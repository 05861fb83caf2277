#include <gtest/gtest.h>

#include "scene/result/standard/member_widgets.h"
#include "tests/support/package_stage.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr int kMembers = 2;

/// The members' panels of a result, each with a skill panel, over a panel of clips.
class MemberSkills : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({WidgetPackage::kSkill, WidgetPackage::kKelvance});
        panel = Show({{.name = "skill_usr"}, {.name = "kelvance_usr"}, {.name = "appeal_card_usr"}});
        ASSERT_NE(panel, nullptr);
    }

    QZ2D::CLayerBase* panel = nullptr;
    scene::ResultMemberWidgets widgets;
};

// Made out of sight, the members' skill panels draw no name as they are made: each is drawn when asked for, one at a
// time, until none is left, so that the frame which makes the panels draws none and the frames after it one each;
// made in sight, each draws its own as it is made.
TEST_F(MemberSkills, ThePanelsDrawTheirNamesOneAtATimeAfterTheyAreMade) {
    PartnerEntry partner;
    partner.display.skillLevel = 5;
    partner.display.skillNameId = 5;
    widgets.skillNamesWhenNeeded = true;
    for (int member = 0; member < kMembers; ++member)
        widgets.SetupProfile(*panel, "", member, partner);
    for (int member = 0; member < kMembers; ++member)
        EXPECT_TRUE(widgets.DrawPendingSkillName()) << member;
    EXPECT_FALSE(widgets.DrawPendingSkillName());

    scene::ResultMemberWidgets inSight;
    inSight.SetupProfile(*panel, "", 0, partner);
    EXPECT_FALSE(inSight.DrawPendingSkillName());
}

}  // namespace
