/*
 * Turns gauge values counted in hundredths of a percent into styled text, and tells which newly
 * reached grades shine.
 */
#include "scene/result/standard/result_texts.h"

#include <algorithm>

#include "gamedata/music/score_marks.h"
#include "platform/text/format.h"

namespace {

constexpr int kFullGauge = 10000;
constexpr int kTwoDecimalsUpTo = 1000;
constexpr int kShineGrades[] = {5, 7, 8, 9, 10};

}  // namespace

namespace scene {

// Digits beyond those shown are cut, not rounded: 987 gives 9.87, 8765 gives 87.6 and 10000 gives
// 100.
std::string FormatClearGaugeText(int gaugeRate) {
    if (gaugeRate >= kFullGauge)
        return FormatString("[f:11][sz:30]%d", kFullGauge / 100);
    if (gaugeRate <= kTwoDecimalsUpTo)
        return FormatString("[f:11][sz:30]%d.[c:D5D5D5][sz:22]%02d", gaugeRate / 100, gaugeRate % 100);
    return FormatString("[f:11][sz:30]%d.[c:D5D5D5][sz:22]%d", gaugeRate / 100, gaugeRate / 10 % 10);
}

// Also cuts: 4567 gives 45.6.
std::string FormatEnergyPercentText(int value) {
    return FormatString("[f:11][sz:24][ol:3][olc:000000]%2d.%1d", value / 100, value % 100 / 10);
}

bool IsNewShineGrade(int grade, int previousBestGrade) {
    return std::ranges::find(kShineGrades, grade) != std::end(kShineGrades) && previousBestGrade < grade;
}

}  // namespace scene
