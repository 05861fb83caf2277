#pragma once

#include <cstdint>

#include "host/zel/time.h"

// How long frames take. Main thread only.

/// The long frames of the running scenes, for the play's report to the service.
struct FrameTimeStats {
    /// Whether the latest frame was measured.
    bool enabled = false;
    std::int64_t lastTickMs = 0;
    std::int64_t longFrameThresholdMs = 0;
    std::int64_t longFrameTotalMs = 0;
    std::int64_t longestFrameMs = 0;
    std::uint32_t frameCount = 0;
    std::uint32_t longFrameCount = 0;

    /// Clears the totals and measures from now.
    void Restart();
    void EndFrame(bool measured);
};

namespace framework {

FrameTimeStats& GetFrameTimeStats();

/// The measured time between this frame's update and the one before; 0 in the first frame. Animations do not use it:
/// they advance by one period of GetDisplayRefreshRate().
zel::Duration GetMeasuredFrameDelta();

/// The same in seconds, as the time step of rolling numbers and bars.
inline float GetMeasuredFrameSeconds() {
    return std::chrono::duration<float>(GetMeasuredFrameDelta()).count();
}

/// One refresh of the main display; 0 until the display is set up.
zel::Duration GetDisplayFramePeriod();
void SetDisplayFramePeriod(double hertz);

/// For the main loop, just before the processes update.
void MeasureFrameDelta();

}  // namespace framework
