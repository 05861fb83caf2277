#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace drive {

/// Why a step did not hold. Whoever runs the step adds its line.
struct StepFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ScenarioLine {
    int number = 0;
    std::string text;
    /// Quotes make one word of several, and are left out.
    std::vector<std::string> words;
};

struct Scenario {
    /// The words of its "options" lines, as for the command line.
    std::vector<std::string> options;
    std::vector<ScenarioLine> steps;
};

/// Leaves out comments and empty lines. A quote that is not closed ends with its line.
Scenario ParseScenario(std::string_view text);

}  // namespace drive
