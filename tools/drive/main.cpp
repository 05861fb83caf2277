/*
 * Runs one scenario from the command line, whose words are parsed twice. The first pass finds the
 * scenario file, which can bring options of its own; these are put in front of the user's words
 * and the whole list is parsed again. RunScenario then gets the result of the second pass. Either
 * pass can end the program with an exit code.
 */
#include <CLI/CLI.hpp>
#include <cstdio>

#include "host/zel/allocation_tally.h"
#include "host/zel/build_check.h"
#include "host/zel/counting_allocator.h"
#include "host/zel/large_free_hook.h"
#include "host/zel/system.h"
#include "tools/drive/run.h"

using namespace drive;

namespace {

/// Gives an exit code when the program should end now.
std::optional<int> Parse(const std::vector<std::string>& words, RunOptions& options) {
    CLI::App app("Runs Quillmarrow through a scenario; see docs/scenarios.md.", "quillmarrow-drive");
    // A repeated option keeps its last value instead of being an error, which the merged list in
    // main relies on. It has to come before the options are added, as they take the defaults in
    // force at that moment.
    app.option_defaults()->take_last();
    app.add_option("SCENARIO", options.scenario, "A file of steps")
        ->required()
        ->check(CLI::ExistingFile)
        ->option_text(" ");
    app.add_option("--seed", options.seed, "Of all random draws; 1 by default")->option_text("N");
    app.add_flag("--no-draw", options.draw.noDraw, "Rasterise the two screens only for a shot");
    app.add_flag("--no-shots", options.draw.noShots, "Take no shots");
    app.add_option("--shots", options.draw.shotFolder, "Where shots go; the current folder by default")
        ->option_text("DIR");
    app.add_flag("--real-time", options.realTime, "On the real clock, in windows");
    app.add_flag("--real-clock", options.realClock, "On the real clock, without windows");
    app.add_option("--report", options.report, "Write the report as JSON")->option_text("FILE");
    app.add_option("--pair", options.pairFile, "Keep in step with the other cabinets that name this file")
        ->option_text("FILE");
    app.add_option("--pair-cabinets", options.pairCabinets, "How many cabinets name the --pair file; 2 by default")
        ->check(CLI::Range(2, 4))
        ->option_text("N");
    app.add_option("--developer-config", options.developerConfig,
                   "What the developer configuration file holds at the start, as at the maker's test locations")
        ->option_text("TEXT");
    app.add_flag("--probe-stalls", options.probeStalls,
                 "Tell each long frame whether the machine stalled it; needs a real-time priority");
    app.add_flag("--log", options.showLog, "Print the whole log, not only its warnings");
    app.add_option("--hang-seconds", options.hangSeconds, "Real time without a frame that fails; 120 by default")
        ->check(CLI::PositiveNumber)
        ->option_text("N");

    std::vector<const char*> arguments;
    for (const std::string& word : words)
        arguments.push_back(word.c_str());
    // Clears what an earlier pass stored, so that the second starts from the defaults. The options
    // registered above point at these members, and assigning in place keeps them valid.
    options = {};
    return launcher::ParseCommandLine(app, options.cabinet, static_cast<int>(arguments.size()), arguments.data());
}

/// A scenario names its overlay, and a service file of its own, from its own folder.
void ResolveOverlay(std::vector<std::string>& words, const std::filesystem::path& folder) {
    // Starts at 1 because each word is judged by the one before it. From the folder "runs",
    // "--overlay a" becomes "runs/a", while an absolute path stays as it is. Paths from the
    // command line do not pass through here and keep their meaning from the current folder.
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i - 1] == "--overlay" || words[i - 1] == "--service")
            words[i] = (folder / words[i]).string();
    }
}

}  // namespace

int main(int argc, char** argv) {
    zel::LimitHeapArenas();
    zel::TallyAllocationsAs(zel::kMainThreadName);
    std::vector<std::string> words(argv, argv + argc);
    RunOptions options;
    if (const auto exitCode = Parse(words, options))
        return *exitCode;

    const std::optional<std::string> text = ReadHostFile(options.scenario);
    if (!text) {
        std::fprintf(stderr, "quillmarrow-drive: cannot read %s\n", options.scenario.c_str());
        return launcher::kExitBadUsage;
    }
    Scenario scenario = ParseScenario(*text);

    // The scenario's own options go first, so that the command line's override them.
    ResolveOverlay(scenario.options, options.scenario.parent_path());
    // The program's name has to stay first. With "--seed 5" in the scenario and "--seed 7" on the
    // command line, 7 comes later and wins.
    words.insert(words.begin() + 1, scenario.options.begin(), scenario.options.end());
    if (const auto exitCode = Parse(words, options))
        return *exitCode;
    return RunScenario(scenario, options);
}
