#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/display/monitors.h"
#include "host/zel/env.h"
#include "host/zel/net_info.h"

namespace CLI {
class App;
}

namespace launcher {

inline constexpr int kExitFailure = 1;
inline constexpr int kExitBadUsage = 2;

/// What the launcher and the test driver both take on the command line.
struct Options {
    std::optional<display::Cabinet> cabinet;  ///< The older one when unset.
    char region = 'a';
    std::filesystem::path state;
    std::filesystem::path service;  ///< "service.db" in the state folder when empty.
    std::optional<ZelAddress> address;
    std::filesystem::path overlay;
    zel::ConfigOverrides settings;
    /// Leaves the knob calibration and the clock unset in a state folder that lacks them, where a cabinet that
    /// is set up for the player has them from the factory.
    bool unsetCabinet = false;
    std::filesystem::path data = ProgramFolder().parent_path() / "data";

    static std::filesystem::path ProgramFolder();
};

/// Adds the shared options to `app` and parses the command line. Gives an exit code when the program should end
/// now, after having printed the help or one line about a bad value.
std::optional<int> ParseCommandLine(CLI::App& app, Options& options, int argc, const char* const* argv);

}  // namespace launcher
