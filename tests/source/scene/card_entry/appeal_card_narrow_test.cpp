#include <gtest/gtest.h>

#include "framework/frame_time.h"
#include "host/zel/time.h"
#include "scene/card_entry/my_room/appeal_card_folders.h"
#include "scene/card_entry/my_room/appeal_card_narrow.h"
#include "tests/support/package_stage.h"

namespace {

using AppealCardSelectComponent::CAppealCardNarrowDownSelect;

/// The picker's narrowing with its own art, run a frame at a time.
class AppealCardNarrow : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({69});
    }

    /// Frames until the narrowing rests, or -1 when it does not within a few seconds.
    int FramesToRest(CAppealCardNarrowDownSelect& narrow) {
        constexpr int kMostFrames = 600;
        for (int frame = 0; frame < kMostFrames; ++frame) {
            zel::SleepFor(framework::GetDisplayFramePeriod());
            framework::MeasureFrameDelta();
            Advance();
            narrow.Update();
            if (narrow.IsAtRest())
                return frame;
        }
        return -1;
    }
};

TEST_F(AppealCardNarrow, StepsIntoAGroupsFoldersAndBackToTheGroups) {
    // A group of several folders, whose first the narrowing starts on.
    int first = scene::AppealCardFolders::kAll;
    for (int group = 0; group < scene::AppealCardFolders::kGroupCount; ++group) {
        if (const auto folders = scene::AppealCardFolders::GetGroupFolders(group); folders.size() > 1) {
            first = folders.front();
            break;
        }
    }
    ASSERT_NE(first, scene::AppealCardFolders::kAll);
    CAppealCardNarrowDownSelect narrow;
    ASSERT_TRUE(narrow.Create(first));
    for (const int level : {1, 2}) {
        ASSERT_TRUE(narrow.Open());
        EXPECT_GE(FramesToRest(narrow), 0) << "opening level " << level;
        EXPECT_EQ(narrow.GetLevel(), level);
    }
    narrow.Close(false);
    EXPECT_GE(FramesToRest(narrow), 0) << "back to the groups";
    EXPECT_EQ(narrow.GetLevel(), 1);
    narrow.Close(true);
    EXPECT_GE(FramesToRest(narrow), 0) << "closing";
    EXPECT_EQ(narrow.GetLevel(), 0);
    narrow.Release();
}

}  // namespace
