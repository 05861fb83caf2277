#pragma once

#include <cstdint>
#include <functional>

namespace IOUtility {

struct LedColorQueue;

enum class LedPattern : std::uint32_t {
    Off = 0,
    /// Grey, rising from black to white over and over.
    GreyRamp = 1,
    /// The warning screen: fades to white, stays for three seconds, fades out.
    Warning = 2,
    Title = 3,
    TitleFlash = 4,
    CardEntry = 5,
    /// Music select, the station and the course select.
    Select = 6,
    SelectFlash = 7,
    /// Play; restarted on every beat.
    Beat = 8,
};

/// Runs one frame of a pattern. It starts from its beginning when asked to, and when another one ran before.
void UpdateLedPattern(LedPattern pattern, bool restart = false);
void ResetLedPattern();

/// What the status zone shows while a pattern runs.
struct PrinterLight {
    enum class State { Ready = 0, Error = 1, Unused = 2 };

    State state = State::Unused;
    bool printFailed = false;
};

/// Asks for the zone colours of a pattern's frame, counted at 60 Hz.
void RequestPatternZones(LedColorQueue& queue, LedPattern pattern, int frame, PrinterLight printer);

/// Lets the print queue tell whether a card has failed to print.
void SetFailedPrintQuery(std::function<bool()> query);

}  // namespace IOUtility
