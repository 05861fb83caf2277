#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/launcher/options.h"
#include "tools/drive/draw_options.h"
#include "tools/drive/lockstep.h"
#include "tools/drive/scenario.h"

namespace drive {

struct RunOptions {
    launcher::Options cabinet;
    DrawOptions draw;
    std::filesystem::path scenario;
    std::filesystem::path report;
    /// Shared with the other cabinets of a pair or group, which keep in step with this one.
    std::filesystem::path pairFile;
    /// How many cabinets name it.
    std::uint32_t pairCabinets = Lockstep::kPair;
    /// What the developer configuration file holds at the start; no file when empty.
    std::string developerConfig;
    std::uint32_t seed = 1;
    int hangSeconds = 120;
    bool realTime = false;
    /// On the real clock without windows, as a cabinet whose frames keep no step with another's.
    bool realClock = false;
    bool showLog = false;
    /// A stall probe beside the game, whose stalls the report matches against its long frames.
    bool probeStalls = false;
};

/// Starts the game, takes it through the scenario and ends it. Gives the exit code, having printed any failure.
int RunScenario(const Scenario& scenario, RunOptions options);

/// The content of a file of the host.
std::optional<std::string> ReadHostFile(const std::filesystem::path& path);

}  // namespace drive
