#pragma once

#include <cstdint>

#include "gamedata/credit_state.h"
#include "gamedata/gauge_type.h"
#include "gamedata/music/score_marks.h"

namespace gamedata {

// Grades and clear types, and the codes by which the online service knows the game's values.

inline constexpr int kPerfectScore = 10'000'000;

}  // namespace gamedata

/// The grade of a sum of scores. `maximum` is a multiple of kPerfectScore.
gamedata::ScoreGrade GetTotalScoreGrade(int score, int maximum);
/// The lowest score of a grade for one track; 0 for a value that is no grade.
int GetGradeScoreLine(gamedata::ScoreGrade grade);

namespace gamedata {

/// How a track ended.
struct TrackOutcome {
    int score = 0;
    int gauge = 0;  ///< In hundredths of a percent.
    int errors = 0;
    GaugeType gaugeType = GaugeType::Normal;
    bool completed = false;  ///< Played to its end.
    bool failed = false;
    bool ignoreGaugeType = false;  ///< Judged as on the normal gauge.
};

}  // namespace gamedata

/// A perfect score is a perfect clear, however the track ended.
gamedata::ClearType DecideClearType(const gamedata::TrackOutcome& outcome);

/// kNoChart for a number that is no chart slot.
int NormalizeChartSlot(int chart);

// Each gives 0 for a value that the service has no code for.
std::uint32_t GradeToServiceCode(gamedata::ScoreGrade grade);
std::uint32_t ClearTypeToServiceCode(gamedata::ClearType clear);
std::uint32_t GameModeToServiceCode(gamedata::GameMode mode);
std::uint32_t StartTypeToServiceCode(gamedata::StartType start);
