/*
 * Turns a scenario's text into numbered lines of words. ParseScenario cuts the text at line breaks
 * and has ParseLine split each piece; a line that starts with "options" then gives up its other
 * words, and the rest become steps.
 */
#include "tools/drive/scenario.h"

#include <algorithm>

namespace drive {
namespace {

constexpr std::string_view kBlanks = " \t\r";

ScenarioLine ParseLine(int number, std::string_view text) {
    ScenarioLine line = {number};
    const std::size_t start = text.find_first_not_of(kBlanks);
    // A '#' opens a comment only where a word could start: "a #b" has one word, "a#b" is one too.
    for (std::size_t at = start; at < text.size() && text[at] != '#'; at = text.find_first_not_of(kBlanks, at)) {
        const std::size_t quote = text[at] == '"' ? 1 : 0;
        const std::size_t end = std::min(text.find_first_of(quote ? "\"" : kBlanks, at + quote), text.size());
        line.words.emplace_back(text.substr(at + quote, end - at - quote));
        at = end + quote;
        line.text = text.substr(start, at - start);
    }
    return line;
}

}  // namespace

Scenario ParseScenario(std::string_view text) {
    Scenario scenario;
    // Empty and comment lines advance the number as well.
    for (int number = 1; !text.empty(); ++number) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        ScenarioLine line = ParseLine(number, text.substr(0, end));
        text.remove_prefix(std::min(end + 1, text.size()));
        if (line.words.empty())
            continue;
        if (line.words.front() == "options")
            scenario.options.insert(scenario.options.end(), line.words.begin() + 1, line.words.end());
        else
            scenario.steps.push_back(std::move(line));
    }
    return scenario;
}

}  // namespace drive
