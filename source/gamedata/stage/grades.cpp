#include "gamedata/stage/grades.h"

#include <algorithm>

#include "gamedata/music/music_ids.h"

namespace {

/// The lowest score of each grade from C up.
constexpr int kGradeThresholds[] = {6'500'000, 7'500'000, 8'700'000, 9'000'000, 9'300'000,
                                    9'500'000, 9'700'000, 9'800'000, 9'900'000};
constexpr int kNormalClearGauge = 7000;

/// By game mode.
constexpr std::uint32_t kGameModeServiceCodes[] = {0, 1, 0, 2, 3, 4, 5, 6, 7, 8};

template <class Enum>
std::uint32_t CodeUpTo(Enum value, Enum last) {
    const auto code = static_cast<std::uint32_t>(value);
    return code <= static_cast<std::uint32_t>(last) ? code : 0;
}

}  // namespace

ScoreGrade GetTotalScoreGrade(int score, int maximum) {
    const int trackCount = maximum / kPerfectScore;
    const auto reached = std::ranges::count_if(kGradeThresholds, [&](int low) { return score >= low * trackCount; });
    return static_cast<ScoreGrade>(static_cast<int>(ScoreGrade::D) + reached);
}

int GetGradeScoreLine(ScoreGrade grade) {
    if (grade < ScoreGrade::C || grade > ScoreGrade::S)
        return 0;
    return kGradeThresholds[static_cast<int>(grade) - static_cast<int>(ScoreGrade::C)];
}

ClearType DecideClearType(const TrackOutcome& outcome) {
    if (outcome.score >= kPerfectScore)
        return ClearType::Perfect;
    const GaugeType type = outcome.ignoreGaugeType ? GaugeType::Normal : outcome.gaugeType;
    const int neededGauge = type == GaugeType::Normal ? kNormalClearGauge : 1;
    if (outcome.failed || !outcome.completed || type > GaugeType::HexadicRateLast || outcome.gauge < neededGauge)
        return ClearType::Crash;
    if (outcome.errors <= 0)
        return ClearType::UltimateChain;
    return type == GaugeType::Excessive ? ClearType::ExcessiveComplete : ClearType::Complete;
}

int NormalizeChartSlot(int chart) {
    return IsChartSlot(chart) ? chart : kNoChart;
}

std::uint32_t GradeToServiceCode(ScoreGrade grade) {
    return CodeUpTo(grade, ScoreGrade::S);
}

std::uint32_t ClearTypeToServiceCode(ClearType clear) {
    return CodeUpTo(clear, ClearType::Perfect);
}

std::uint32_t GameModeToServiceCode(GameMode mode) {
    return kGameModeServiceCodes[CodeUpTo(mode, GameMode::SingleBattle)];
}

std::uint32_t StartTypeToServiceCode(StartType start) {
    return CodeUpTo(start, StartType::SingleStandard);
}
