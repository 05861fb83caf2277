/*
 * Pins down the numbers behind the list of music select: which panel fills which of 13 slots and
 * at what height, how slots fade, where the group label sits, and how the scroll value and scroll
 * bar approach their target. The functions under test take plain values, so no scene is set up.
 * The symbol lookups of the result labels are checked here as well.
 */
#include <gtest/gtest.h>

#include "scene/music_select/music_list.h"
#include "ui/labels/result_labels.h"

namespace MusicSelectComponent {
namespace {

// Panel i gets music id 100 + i, so an entry's id tells which panel it was built from.
std::vector<MusicSelect::PanelParameter> MusicPanels(int count) {
    std::vector<MusicSelect::PanelParameter> panels(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        panels[static_cast<std::size_t>(i)].kind = MusicSelect::PanelKind::Music;
        panels[static_cast<std::size_t>(i)].chart.musicId = 100 + i;
        panels[static_cast<std::size_t>(i)].position = i;
    }
    return panels;
}

TEST(ViewEntries, ThirteenPanels174PixelsApartAroundTheCursor) {
    const auto panels = MusicPanels(20);
    const float scroll = 5.0f;
    const auto entries = BuildViewEntries(panels, 20, scroll);
    // The slots hold the cursor's row, the six rows after it, then the six before it. With the
    // scroll taken off, y is 870 plus 174 a row: six rows up is 870 - 1044 = -174, and 5 - 6 wraps
    // to panel 19 of 20.
    const std::int32_t expected[] = {870, 1044, 1218, 1392, 1566, 1740, 1914, -174, 0, 174, 348, 522, 696};
    const int shown[] = {5, 6, 7, 8, 9, 10, 11, 19, 0, 1, 2, 3, 4};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].x, 540);
        EXPECT_EQ(entries[i].y - static_cast<std::int32_t>(scroll * 174.0f), expected[i]) << i;
        EXPECT_EQ(entries[i].chart.musicId, 100 + shown[i]) << i;
    }
}

TEST(ViewEntries, AShortListRepeatsItsPanels) {
    const auto panels = MusicPanels(3);
    const auto entries = BuildViewEntries(panels, 3, 0.0f);
    // With three panels, the slots five and four rows above the cursor stay empty, while the one
    // six rows up shows panel 0.
    const int shown[] = {0, 1, 2, 0, 1, 2, 0, 0, -1, -1, 0, 1, 2};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (shown[i] < 0)
            EXPECT_TRUE(entries[i].chart.IsEmpty() && MusicSelect::IsEmptyFolder(*entries[i].folder)) << i;
        else
            EXPECT_EQ(entries[i].chart.musicId, 100 + shown[i]) << i;
    }
}

TEST(ViewEntries, TheScrollBarClosesHalfOfTheWayEachFrame) {
    MusicSelect::ScrollTween cursor;
    cursor.JumpTo(50);
    EXPECT_EQ(NextScrollBarFrame(0, cursor, 100), 250);
    EXPECT_EQ(NextScrollBarFrame(250, cursor, 100), 375);
    // Place 50 of 100 is frame 500, hence 250 and 375 above. A target of -1 counts as frame 0, so
    // 250 halves to 125.
    cursor.target = -1;
    EXPECT_EQ(NextScrollBarFrame(250, cursor, 100), 125);
}

TEST(ViewEntries, SlotsFadeUnderTheInformationPanel) {
    // A row is whole once its plate clears the panel, and gone once the plate is under it: the row above the resting
    // top row (696) never shows through.
    for (const std::int32_t whole : {870, 703, 696})
        EXPECT_EQ(SlotAlphaAt(whole), 1.0f) << whole;
    for (const std::int32_t gone : {541, 522, -174})
        EXPECT_EQ(SlotAlphaAt(gone), 0.0f) << gone;
    EXPECT_LT(SlotAlphaAt(690), 1.0f);
    EXPECT_GT(SlotAlphaAt(545), 0.0f);
}

TEST(ViewEntries, TheGroupLabelSitsBesideTheKnobAndAWideOneMovesClear) {
    // This group spans 40 in x and the next one 50; the wider one shifts the box 8 right and 18
    // up.
    const auto narrow = GetLabelBox({100, -20, 140, 10}, 300);
    ASSERT_TRUE(narrow);
    EXPECT_EQ(*narrow, (QZ2D::Rect{100 + 1006, -20 + 450 + 300, 44, 35}));
    const auto wide = GetLabelBox({100, -20, 150, 10}, 300);
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->x, 100 + 1014);
    EXPECT_EQ(wide->y, narrow->y - 18);
    EXPECT_FALSE(GetLabelBox({1080, 0, 1100, 10}, 0));
    EXPECT_FALSE(GetLabelBox({}, 0));
}

TEST(ScrollTween, TakesTheShortWayAcrossTheWrap) {
    MusicSelect::ScrollTween tween;
    tween.count = 10;
    tween.JumpTo(9);
    tween.target = 1;
    tween.Step();
    // From 9 to 1 in a ring of 10 is 2 forward or 8 back; the first step covers 0.3 of the 2.
    EXPECT_NEAR(tween.value, 9.6f, 1e-4f);
    for (int i = 0; i < 60; ++i)
        tween.Step();
    EXPECT_EQ(tween.value, 1.0f);
}

TEST(ResultLabels, NameTheTrackGradeAndMarkSymbols) {
    EXPECT_EQ(ResultLabels::GetGradeSymbol(0), "grade_d");
    EXPECT_EQ(ResultLabels::GetGradeSymbol(1), "grade_d");
    EXPECT_EQ(ResultLabels::GetTrackNumberSymbol(4), "track_num_ex");
    EXPECT_FALSE(ResultLabels::GetTrackNumberSymbol(5));
    EXPECT_FALSE(ResultLabels::GetTrackNumberSymbol(-1));
    EXPECT_FALSE(ResultLabels::GetClearMarkSymbol(6));
    EXPECT_EQ(ResultLabels::GetScoreDigitTexture(0), "num_score_0");
    EXPECT_EQ(ResultLabels::GetSmallScoreDigitTexture(10), "num_score_small_0");
}

}  // namespace
}  // namespace MusicSelectComponent
