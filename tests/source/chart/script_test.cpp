/*
 * Runs short scripts and checks the single parameter they write. OffsetAfter compiles the lines,
 * applies them to fixed start values and returns offsetX, so a changed result shows which
 * statement was performed. The cases cover evaluation, comparisons, the choice of a statement,
 * rejected lines and extreme input. RunScripts is tested separately, since it passes one set of
 * parameters through several scripts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/script/nyl_script.h"

namespace NylScript {
namespace {

// No script here assigns 77, so reading it back means that no statement wrote offsetX.
constexpr float kUntouched = 77.0f;

// The views do not own their text. Callers may pass temporary strings, because these live until
// the call is over and the script is compiled and run within it.
float OffsetAfter(const std::vector<std::string_view>& lines, float currentStep = 10.0f) {
    ScriptParams params{.targetStep = 30.0f, .offsetX = kUntouched, .offsetY = 4.0f, .currentStep = currentStep};
    (*Compile(lines))(params);
    return params.offsetX;
}

std::string Repeated(std::string_view text, int count) {
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// Tokens are split at blanks, so 1+2 is one token and its number ends at the plus sign. A bracket
// left open is closed at the end, while a stray closing one and an unknown word are ignored. The
// last case is 30 - 10 / 4 = 27.5, so division comes first.
TEST(NylScript, EvaluatesExpressions) {
    const struct {
        std::string expression;
        float value;
    } cases[] = {
        {"( 1 + 2 ) * 3", 9}, {"1 + 2 * 3 - 4", 3},
        {"10 - 4 - 3", 3},    {"8 / 2 * 3", 12},
        {"-2", -2},           {"1.5e1", 15},
        {"3abc", 3},          {"1+2", 1},
        {"2 * ( 1 + 2", 6},   {"1 ) + nothing 2", 3},
        {"1 2 +", 3},         {"$targetStep - $currentStep / $offsetY", 27.5f},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OffsetAfter({"$offsetX =\t" + c.expression}), c.value) << c.expression;
}

TEST(NylScript, ComparesLeftWithRight) {
    const struct {
        std::string comparison;
        bool below, equal, above;
    } cases[] = {{"==", false, true, false}, {"!=", true, false, true}, {">", false, false, true},
                 {"<", true, false, false},  {">=", false, true, true}, {"<=", true, true, false}};
    for (const auto& c : cases) {
        // The right side adds up to 5 before it is compared, and the steps 4, 5 and 6 lie below,
        // on and above it.
        const std::string line = "$offsetX = 1 when $currentStep " + c.comparison + " 2 + 3";
        EXPECT_EQ(OffsetAfter({line}, 4) == 1, c.below) << line;
        EXPECT_EQ(OffsetAfter({line}, 5) == 1, c.equal) << line;
        EXPECT_EQ(OffsetAfter({line}, 6) == 1, c.above) << line;
    }
}

// A script stops after one statement. At step 99 the condition holds and gives 1; at 100 it fails
// and the next line gives 5, so the last line is not reached.
TEST(NylScript, PerformsOnlyTheFirstStatementThatApplies) {
    const std::vector<std::string_view> block = {"$offsetX = 1 when $currentStep < 100", "$offsetX = 5",
                                                 "$offsetX = 6"};
    EXPECT_EQ(OffsetAfter(block, 99), 1);
    EXPECT_EQ(OffsetAfter(block, 100), 5);

    const std::string_view first[] = {"$offsetY = 3"};
    const std::string_view second[] = {"$targetStep = $offsetY * 2"};
    ScriptParams params;
    // The second script reads the offsetY of 3 that the first has just written, hence 3 * 2 = 6.
    RunScripts({Compile(first), Compile(second)}, params);
    EXPECT_EQ(params.targetStep, 6);
}

// A rejected line must not count as the statement that applies, or the valid line behind it would
// not get to set 42.
TEST(NylScript, LeavesMalformedLinesOut) {
    for (const std::string_view line :
         {"", "$currentStep = 1", "$OffsetX = 1", "$offsetX=1", "$offsetX", "$offsetX 1",
          "$offsetX =", "$offsetX = 1 +", "$offsetX = 1 2", "$offsetX = +2", "$offsetX = 1e40", "$offsetX = ( ) 1",
          "$offsetX = 1 when $offsetY", "$offsetX = 1 when 1 <", "$offsetX = 1 when 1 < 2 < 3"})
        EXPECT_EQ(OffsetAfter({line, "$offsetX = 42"}), 42) << line;
    EXPECT_EQ(OffsetAfter({}), kUntouched);
}

TEST(NylScript, SurvivesVeryLongAndVeryDeepLines) {
    EXPECT_EQ(OffsetAfter({"$offsetX = 0" + Repeated(" + 1", 100000)}), 100000);
    // The innermost part is 2 and each of the 200 levels around it adds 1, which gives 202.
    EXPECT_EQ(OffsetAfter({"$offsetX = " + Repeated("1 + 1 * ( ", 200) + "1 + 1 * 1"}), 202);
    // Nesting this deep must neither crash nor give a value; the statement is left out.
    EXPECT_EQ(OffsetAfter({"$offsetX = " + Repeated("( ", 100000) + "1"}), kUntouched);
}

}  // namespace
}  // namespace NylScript
