#include "framework/frame_time.h"

#include <algorithm>
#include <optional>

namespace {

std::optional<zel::Duration> g_previousUpdate;
zel::Duration g_frameDelta{};

}  // namespace

void FrameTimeStats::Restart() {
    *this = {.enabled = true, .lastTickMs = zel_time_tick_msec(), .longFrameThresholdMs = longFrameThresholdMs};
}

void FrameTimeStats::EndFrame(bool measured) {
    const std::int64_t now = zel_time_tick_msec();
    const std::int64_t elapsed = now - lastTickMs;
    lastTickMs = now;
    enabled = measured;
    if (!measured)
        return;
    longestFrameMs = std::max(longestFrameMs, elapsed);
    if (elapsed >= longFrameThresholdMs) {
        longFrameTotalMs += elapsed;
        ++longFrameCount;
    }
    ++frameCount;
}

FrameTimeStats& GetFrameTimeStats() {
    static FrameTimeStats stats;
    return stats;
}

zel::Duration GetMeasuredFrameDelta() {
    return g_frameDelta;
}

void MeasureFrameDelta() {
    const zel::Duration now = zel::Now();
    g_frameDelta = now - g_previousUpdate.value_or(now);
    g_previousUpdate = now;
}
