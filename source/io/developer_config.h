#pragma once

#include <cstdint>
#include <string_view>

namespace io {

// The developers' switches, which exist only on cabinets at the maker's own test locations. Main thread only.

struct DeveloperConfig {
    static constexpr std::uint32_t kMarkFlag = 0x2;
    static constexpr std::uint32_t kKeypadCommands = 0x4;
    static constexpr std::uint32_t kDisplayFlag = 0x100;
    static constexpr std::uint32_t kNotRead = 0x80000000;

    // Of the aging mode.
    static constexpr std::uint32_t kAutomaticPlay = 0x3;
    static constexpr std::uint32_t kRandomTiming = 0x4;

    bool isDeveloper = false;
    std::uint32_t debugFlags = 0;
    bool keepDumpCopy = false;
    std::int32_t date = 0;
    std::int32_t userId = 0;
    std::uint32_t agingMode = 0;

    int unlockPresses = 0;
    bool awaitsAgingMode = false;
};

DeveloperConfig& GetDeveloperConfig();

/// In the parent of the working folder; read only at the maker's own test locations.
inline constexpr std::string_view kDeveloperConfigFile = "..\\config.txt";

}  // namespace io

/// Once at the start.
void LoadDeveloperConfig();

namespace io {

void ParseDeveloperConfig(std::string_view text);

}  // namespace io

/// Anywhere but at the aging location the mode stays 0.
void SetAgingMode(std::uint32_t mode);

/// Once a frame. A command is the void key three times, then its digit.
void UpdateDebugKeys();

namespace io {

void HandleDebugKey(int key);

}  // namespace io

/// How scenes hurry a cabinet along that plays by itself.
namespace AgingInput {

/// Gives a credit within so many frames, unless one is on its way or there are plenty.
void ScheduleCoin(int frames);
/// Brings the next press of START forward to that frame or, randomized, to any up to it.
void SetButtonDelay(int frames, bool randomize);

}  // namespace AgingInput
