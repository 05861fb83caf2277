#pragma once

#include <cstdint>

#include "gamedata/music/score_marks.h"

// Kelvance, the player's rating: the sum of the 50 best chart ratings. Main thread only.

std::uint32_t CalcTrackKelvance(int musicId, int chart, std::uint32_t score, gamedata::ScoreGrade grade,
                                gamedata::ClearType clear);

/// Rebuilds the best 50, and the profile's total, level and class, from the chart records.
void UpdateBestKelvance();
bool IsChartInBestKelvance(int musicId, int chart);

/// 0 to 39; four levels make a class.
std::uint32_t GetKelvanceLevel(std::uint32_t total);
