#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The threads whose allocations a frame counts, in the programs that count them (host/zel/allocation_tally.h).

namespace app {

/// The main thread, the sound's (its rendering thread and its driver's) and the board's, and apart the main thread's
/// calls into the graphics driver, which allocates as it likes.
enum class FrameThread { Main, Audio, Board, Graphics };
inline constexpr std::size_t kFrameThreadCount = 4;
/// Their names in reports and in scenarios.
inline constexpr std::array<std::string_view, kFrameThreadCount> kFrameThreadNames = {"main", "audio", "board",
                                                                                      "graphics"};
using FrameAllocations = std::array<std::int64_t, kFrameThreadCount>;

/// The calls that each has made so far.
FrameAllocations CountFrameThreadAllocations();
/// Whether the program counts allocations and a thread of that kind has run, so that its count means something.
bool IsFrameThreadCounted(FrameThread thread);

}  // namespace app
