/*
 * Turns scores and track outcomes into grades and clear types, and those into the service's codes,
 * without keeping any state. One table of score lines serves both the grade of a sum and the line
 * of a single grade, so a change to it moves both.
 */
#include "gamedata/stage/grades.h"

#include <algorithm>

#include "gamedata/music/music_ids.h"

namespace {

/// The lowest score of each grade from C up.
constexpr int kGradeThresholds[] = {6'500'000, 7'500'000, 8'700'000, 9'000'000, 9'300'000,
                                    9'500'000, 9'700'000, 9'800'000, 9'900'000};
// In the unit of TrackOutcome::gauge, so 70 percent.
constexpr int kNormalClearGauge = 7000;

/// By game mode.
constexpr std::uint32_t kGameModeServiceCodes[] = {0, 1, 0, 2, 3, 4, 5, 6, 7, 8};

template <class Enum>
std::uint32_t CodeUpTo(Enum value, Enum last) {
    // A negative value becomes a large unsigned one here, so it fails the check below and gives 0
    // as well.
    const auto code = static_cast<std::uint32_t>(value);
    return code <= static_cast<std::uint32_t>(last) ? code : 0;
}

}  // namespace

gamedata::ScoreGrade GetTotalScoreGrade(int score, int maximum) {
    const int trackCount = maximum / gamedata::kPerfectScore;
    const int clamped = std::clamp(score, 0, std::max(maximum, 0));
    // The lines grow with the number of tracks: for a maximum of 20,000,000 that is 2, and C
    // begins at 13,000,000.
    if (clamped < kGradeThresholds[0] * trackCount)
        return gamedata::ScoreGrade::D;
    // Past the first line the totals are compared in single precision, as the cabinet always has: above 2^24 a score
    // just short of a line may round onto it and reach the grade.
    const auto reached = std::ranges::count_if(
        kGradeThresholds, [&](int low) { return static_cast<float>(clamped) >= static_cast<float>(low * trackCount); });
    // The number of lines reached is the distance from D, so the grades must follow one another in
    // the table's order. A single track of 9,000,000 reaches four lines and gets the fourth grade
    // above D.
    return static_cast<gamedata::ScoreGrade>(static_cast<int>(gamedata::ScoreGrade::D) + reached);
}

int GetGradeScoreLine(gamedata::ScoreGrade grade) {
    if (grade < gamedata::ScoreGrade::C || grade > gamedata::ScoreGrade::S)
        return 0;
    return kGradeThresholds[static_cast<int>(grade) - static_cast<int>(gamedata::ScoreGrade::C)];
}

gamedata::ClearType DecideClearType(const gamedata::TrackOutcome& outcome) {
    if (outcome.score >= gamedata::kPerfectScore)
        return gamedata::ClearType::Perfect;
    const gamedata::GaugeType type = outcome.ignoreGaugeType ? gamedata::GaugeType::Normal : outcome.gaugeType;
    // On the normal gauge 6999 crashes and 7000 clears; on the others whatever is left in the
    // gauge is enough.
    const int neededGauge = type == gamedata::GaugeType::Normal ? kNormalClearGauge : 1;
    if (outcome.failed || !outcome.completed || type > gamedata::GaugeType::HexadicRateLast ||
        outcome.gauge < neededGauge)
        return gamedata::ClearType::Crash;
    if (outcome.errors <= 0)
        return gamedata::ClearType::UltimateChain;
    // Asks for the type as judged, so an excessive gauge under ignoreGaugeType gives a plain
    // Complete.
    return type == gamedata::GaugeType::Excessive ? gamedata::ClearType::ExcessiveComplete
                                                  : gamedata::ClearType::Complete;
}

int NormalizeChartSlot(int chart) {
    return gamedata::IsChartSlot(chart) ? chart : gamedata::kNoChart;
}

std::uint32_t GradeToServiceCode(gamedata::ScoreGrade grade) {
    return CodeUpTo(grade, gamedata::ScoreGrade::S);
}

std::uint32_t ClearTypeToServiceCode(gamedata::ClearType clear) {
    return CodeUpTo(clear, gamedata::ClearType::Perfect);
}

std::uint32_t GameModeToServiceCode(gamedata::GameMode mode) {
    // CodeUpTo gives 0 past the last mode, which keeps the index within the table. Modes 0 and 2
    // share code 0, and from mode 2 on the code is the mode less two, then less one from mode 3.
    return kGameModeServiceCodes[CodeUpTo(mode, gamedata::GameMode::SingleBattle)];
}

std::uint32_t StartTypeToServiceCode(gamedata::StartType start) {
    return CodeUpTo(start, gamedata::StartType::SingleStandard);
}
