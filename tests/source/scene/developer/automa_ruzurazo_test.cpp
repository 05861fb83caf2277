#include <gtest/gtest.h>

#include <vector>

#include "framework/key_table.h"
#include "platform/json.h"
#include "scene/developer/generator/automa_ruzurazo_test.h"

namespace {

using DustmereTest::AutomaRuzurazoTest;
using Chart = AutomaRuzurazoTest::ChartRef;

TEST(AutomaRuzurazoTest, AMusicIsSelectedOnceAndMovesToTheGradeLastPressed) {
    std::vector<Chart> selected = {{5, 1}};
    AutomaRuzurazoTest::ToggleSelection(selected, {12, 2});
    AutomaRuzurazoTest::ToggleSelection(selected, {12, 3});
    EXPECT_EQ(selected, (std::vector<Chart>{{5, 1}, {12, 3}}));
    AutomaRuzurazoTest::ToggleSelection(selected, {12, 3});
    EXPECT_EQ(selected, (std::vector<Chart>{{5, 1}}));
}

TEST(AutomaRuzurazoTest, ParamsCarryTheFixedGeneratorSettingsAndShiftPicksTheOtherGenerator) {
    const AutomaRuzurazoTest page;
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
        EXPECT_FALSE(settings.Get(flag).AsBool(true)) << flag;
    }

    constexpr std::uint32_t kShift = 0x10;
    framework::GetKeyTable().SetKey(kShift, true);
    framework::GetKeyTable().Update();
    framework::GetKeyTable().Update();
    EXPECT_EQ(page.MakeGenerateParam({}).gene.version, 1002u);
    framework::GetKeyTable() = {};
}

TEST(AutomaRuzurazoTest, UnavailableActionsAreGrey) {
    EXPECT_EQ(AutomaRuzurazoTest::MenuLine("x\n", true), "x\n[/c]");
    EXPECT_EQ(AutomaRuzurazoTest::MenuLine("x\n", false), "[c:888:444]x\n[/c]");
}

}  // namespace
