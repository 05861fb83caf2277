/*
 * Checks a developer page's chart selection, generator settings, menu colours and mix-code entry
 * by calling its functions directly, without running its scene. The last test draws the page's
 * menu on a text stage and compares the rows it inks with those of the track overlay. The key
 * table is global, so the test that holds a key resets it before and after.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/key_table.h"
#include "generator/system/track_debug_status.h"
#include "platform/json.h"
#include "scene/developer/generator/automa_ruzurazo_test.h"
#include "scene/developer/generator/automa_ruzurazo_texts.h"
#include "scene/developer/page_controls.h"
#include "tests/support/text_stage.h"

namespace {

using DustmereTest::AutomaRuzurazoTest;
using Chart = AutomaRuzurazoTest::ChartRef;

TEST(AutomaRuzurazoTest, AMusicIsSelectedOnceAndMovesToTheGradeLastPressed) {
    std::vector<Chart> selected = {{5, 1}};
    // Charts are matched by music alone: {12, 2} is appended, {12, 3} then replaces its grade in
    // place, and pressing the same pair again removes the entry. {5, 1} stays throughout.
    AutomaRuzurazoTest::ToggleSelection(selected, {12, 2});
    AutomaRuzurazoTest::ToggleSelection(selected, {12, 3});
    EXPECT_EQ(selected, (std::vector<Chart>{{5, 1}, {12, 3}}));
    AutomaRuzurazoTest::ToggleSelection(selected, {12, 3});
    EXPECT_EQ(selected, (std::vector<Chart>{{5, 1}}));
}

TEST(AutomaRuzurazoTest, ParamsCarryTheFixedGeneratorSettingsAndShiftPicksTheOtherGenerator) {
    const AutomaRuzurazoTest page;
    // The table must be empty here, because a shift key left down would turn the expected version
    // 2 into 1002.
    framework::GetKeyTable() = {};
    const GenerateParam param = page.MakeGenerateParam({{12, 2}, {59, 1}});
    EXPECT_EQ(param.musics, (std::vector<Chart>{{12, 2}, {59, 1}}));
    EXPECT_EQ(param.gene.version, 2u);
    EXPECT_EQ(param.nyldj.version, 1u);
    EXPECT_EQ(param.dbVer, 12u);
    const JsonValue settings = JsonValue::Parse(param.gene.params);
    EXPECT_EQ(settings.Get("fixedBpm").AsDouble(), 180.0);
    for (const char* flag : {"exclusiveMainPhrase", "enableCutPostMargin"}) {
        EXPECT_EQ(settings.Get(flag).GetType(), JsonType::Bool) << flag;
        // The argument is the opposite of the expected value, so a flag that fell back to it would
        // fail.
        EXPECT_FALSE(settings.Get(flag).AsBool(true)) << flag;
    }

    constexpr std::uint32_t kShift = 0x10;
    framework::GetKeyTable().SetKey(kShift, true);
    framework::GetKeyTable().Update();
    framework::GetKeyTable().Update();
    EXPECT_EQ(page.MakeGenerateParam({}).gene.version, 1002u);
    // Releases the shift key, which would otherwise stay held for later tests in this process.
    framework::GetKeyTable() = {};
}

TEST(AutomaRuzurazoTest, UnavailableActionsAreGrey) {
    // The closing tag is added in both cases and comes after the line end; only the grey line has
    // an opening tag.
    EXPECT_EQ(AutomaRuzurazoTest::MenuLine("x\n", true), "x\n[/c]");
    EXPECT_EQ(AutomaRuzurazoTest::MenuLine("x\n", false), "[c:888:444]x\n[/c]");
}

TEST(AutomaRuzurazoTest, TenKeysEnterTheMixCodeAndTheDoubleZeroKeyEntersTwoZeros) {
    constexpr int kDoubleZero = AutomaRuzurazoTest::kDoubleZeroKey;
    struct Case {
        int cursor;
        int key;
        int cursorAfter;
        AutomaRuzurazoTest::MixDigits digits;
    };
    // The digits start as nines, so untouched places show. Index 11 is the last: a double zero at
    // 4 fills 4 and 5 and moves to 6, at 10 it fills both but the cursor stops at 11, and at 11 a
    // single zero fits.
    const Case cases[] = {
        {0, 7, 1, {7, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}},
        {4, kDoubleZero, 6, {9, 9, 9, 9, 0, 0, 9, 9, 9, 9, 9, 9}},
        {10, kDoubleZero, 11, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0, 0}},
        {11, kDoubleZero, 11, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0}},
        {11, 3, 11, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 3}},
    };
    for (const Case& c : cases) {
        AutomaRuzurazoTest::MixDigits digits;
        digits.fill(9);
        int cursor = c.cursor;
        AutomaRuzurazoTest::EnterMixKey(digits, cursor, c.key);
        EXPECT_EQ(digits, c.digits) << "key " << c.key << " at " << c.cursor;
        EXPECT_EQ(cursor, c.cursorAfter) << "key " << c.key << " at " << c.cursor;
    }
}

class AutomaRuzurazoPage : public test::TextStage {
protected:
    void SetUp() override {
        TextStage::SetUp();
        Resize(1080, 1920);
    }

    /// The rows in which the track overlay shows, drawn from `top` down.
    gfx::Rect OverlayInk(float top) {
        ZudorizidiRuzurazo::DrawTrackDebugStatus(0.0, nullptr, {}, {}, {}, top);
        return Ink(Frame());
    }
};

TEST_F(AutomaRuzurazoPage, TheTrackOverlayStartsBelowTheMainMenuAndInItsPlaceUnderAShortText) {
    namespace Texts = DustmereTest::AutomaTexts;
    const AutomaRuzurazoTest page;
    const std::string menu = page.MenuText();
    developer::DrawPageText(Texts::kX, Texts::kY, menu.c_str());
    // The menu's ink is taken before the overlay is drawn, so that the two areas are measured
    // apart.
    const gfx::Rect menuInk = Ink(Frame());
    const float top = Texts::DebugStatusTopBelow(menu);
    EXPECT_GT(top, ZudorizidiRuzurazo::kDebugStatusTop) << "the menu's last lines reach the overlay's usual place";
    EXPECT_LT(menuInk.bottom, OverlayInk(top).top);

    const std::string status = Texts::Status("Playing...\n\n  [[FX-L]: Stop.\n  [[VOLUME]: Seek.\n");
    // A text that ends early must not pull the overlay upwards: the usual place is the smallest
    // top.
    EXPECT_EQ(Texts::DebugStatusTopBelow(status), ZudorizidiRuzurazo::kDebugStatusTop);
}

}  // namespace
