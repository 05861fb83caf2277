#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tools/content/frame/source_error.h"

namespace content {

/// What the music database says about a chart besides its level.
struct Ratings {
    int maxExScore = 0;
    std::vector<std::pair<std::string, int>> radar;  ///< By the database's name of the axis; 0 to 200.
};

/// Measures a chart's text as the game reads it.
Ratings RateChart(const std::string& text, const Location& where);

}  // namespace content
