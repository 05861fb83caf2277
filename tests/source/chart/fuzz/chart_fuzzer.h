#pragma once

#include <string_view>

/// Takes a text through everything that reads charts, whether it parses or not. True when it does.
bool ExerciseChart(std::string_view text);
