#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Whether a chart can be played, asked before its stage starts. A chart that the readers refuse, or
// that they take but that would play as nothing or overflow the clock, has a fault.
namespace NYLTYPES {

/// The longest chart that is read. Real charts are at most 28 KB; a 14 MB one took over a GiB to model.
inline constexpr std::size_t kMaxChartBytes = std::size_t{2} << 20;
/// The most tempo changes a chart may have. Real charts have at most 16, and every change is searched
/// whenever a time is placed.
inline constexpr std::size_t kMaxTempoChanges = 4096;
/// Tempos outside these would stop the lanes for over a minute a beat (use a stop row for that), or make
/// a beat shorter than a frame, where every later time loses its precision.
inline constexpr float kMinTempo = 1.0f;
inline constexpr float kMaxTempo = 10000.0f;
/// Ticks per quarter note. Real charts use 48; finer grids serve no note and make positions overflow.
inline constexpr uint32_t kMaxBeatResolution = 1920;

/// The line at fault, from 1 (0 when no one line is), and why.
struct ChartFault {
    int line = 0;
    std::string reason;
};

/// Nothing when the text reads as a chart with notes whose every entry lies within the clock.
std::optional<ChartFault> FindChartFault(std::string_view text);

/// The fault of a chart of this many bytes, more than `kMaxChartBytes`.
ChartFault TooLongFault(std::uint64_t bytes);

}  // namespace NYLTYPES
