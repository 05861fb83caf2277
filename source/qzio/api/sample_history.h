#pragma once

#include <array>
#include <cstdint>

#include "qzio/api/held_count.h"
#include "qzio/records.h"

namespace qzio::api {

/// The control panel for each of the last 1024 milliseconds, and its state per frame.
struct SampleHistory {
    static constexpr std::uint64_t kLength = 1024;

    /// A knob's position at the end of the previous frame and of this one.
    struct KnobPositions {
        std::uint16_t previous = 0;
        std::uint16_t current = 0;

        /// The shorter way round.
        std::int16_t Delta() const { return static_cast<std::int16_t>(current - previous); }
    };

    /// One past the last millisecond filled, on the clock of native::GetTimeMs64.
    std::uint64_t end = 0;
    std::array<Sample, kLength> ring{};
    std::array<KnobPositions, kKnobCount> knob{};
    std::array<HeldCount, kButtonCount> held{};

    /// The sample in force at a millisecond from `end - kLength` up to `end - 1`.
    const Sample& At(std::uint64_t time) const { return ring[time % kLength]; }
    const HeldCount& Held(Button button) const { return held[static_cast<std::size_t>(button)]; }
};

}  // namespace qzio::api
