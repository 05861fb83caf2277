#pragma once

#include <cstdint>

class CmnSysOverlay;

// What every component of the station shares: its button lamps and the hold and release of the scene's countdown.
// In an event mode the countdown is untimed and these leave it alone.

/// Shows the knobs' select indication of the two columns unless both are 0, lights START when either flag is set and
/// puts the six other lamps out.
void SetStationLamps(bool start, bool start2, std::uint8_t leftColumn, std::uint8_t rightColumn);
/// Sets the countdown to the seconds with its last-ten-seconds warning.
void SetStationCountdown(CmnSysOverlay* countdown, std::uint32_t seconds);

namespace station {

/// The countdown of a station component and whether that component has released it. A component holds the countdown
/// while it waits for the service and releases it once.
struct StationCountdown {
    static constexpr std::uint32_t kKeepTime = 0xFFFFFFFF;

    CmnSysOverlay* countdown = nullptr;
    bool armed = false;

    /// Holds it, when it runs and this component released it.
    void Hold();
    /// Whether it is there, counts and has run out; never in an event mode.
    bool IsTimeUp() const;
    std::uint32_t GetTimeLeft() const;
};

}  // namespace station

/// Sets the seconds (unless kKeepTime) and releases the countdown, once.
void ArmStationCountdown(station::StationCountdown& countdown, std::uint32_t seconds);
