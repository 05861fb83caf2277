/*
 * Measures frames in two separate ways, as millisecond statistics of long frames and as the delta
 * between updates, and holds the display's nominal period beside them.
 */
#include "framework/frame_time.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<zel::Duration> g_previousUpdate;
zel::Duration g_frameDelta{};
zel::Duration g_framePeriod{};

}  // namespace

// The threshold is the one setting that survives.
void FrameTimeStats::Restart() {
    *this = {.enabled = true, .lastTickMs = zel_time_tick_msec(), .longFrameThresholdMs = longFrameThresholdMs};
}

void FrameTimeStats::EndFrame(bool measured) {
    const std::int64_t now = zel_time_tick_msec();
    const std::int64_t elapsed = now - lastTickMs;
    // Moves on in unmeasured frames too, so their time is not charged to the next measured one.
    lastTickMs = now;
    enabled = measured;
    if (!measured)
        return;
    longestFrameMs = std::max(longestFrameMs, elapsed);
    if (elapsed >= longFrameThresholdMs) {
        // Adds the whole frame, not just its excess over the threshold.
        longFrameTotalMs += elapsed;
        ++longFrameCount;
    }
    ++frameCount;
}

namespace framework {

FrameTimeStats& GetFrameTimeStats() {
    static FrameTimeStats stats;
    return stats;
}

zel::Duration GetMeasuredFrameDelta() {
    return g_frameDelta;
}

zel::Duration GetDisplayFramePeriod() {
    return g_framePeriod;
}

void SetDisplayFramePeriod(double hertz) {
    constexpr double kMicrohertzPerHertz = 1e6;
    constexpr zel::Duration kPeriodOfOneMicrohertz = std::chrono::seconds(1'000'000);
    // 60 Hz is 60,000,000 microhertz, and 1,000,000 seconds divided by that is about 16.67 ms.
    g_framePeriod = kPeriodOfOneMicrohertz / static_cast<std::int64_t>(hertz * kMicrohertzPerHertz);
}

// Call it once a frame, as a second call would leave only the time since the first.
void MeasureFrameDelta() {
    const zel::Duration now = zel::Now();
    g_frameDelta = now - g_previousUpdate.value_or(now);
    g_previousUpdate = now;
}

}  // namespace framework
