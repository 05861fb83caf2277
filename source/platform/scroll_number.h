#pragma once

#include <algorithm>
#include <cstdint>

/// A number that rolls towards its target a step at a time.
struct CScrollNumber {
    /// Once a frame.
    void Update() {
        if (!running || ++frameCounter < framesPerStep)
            return;
        frameCounter = 0;
        const std::int64_t from = shown;
        if (shown < target)
            shown = static_cast<int>(std::min<std::int64_t>(from + step, target));
        else if (shown > target)
            shown = static_cast<int>(std::max<std::int64_t>(from - step, target));
    }

    int shown = 100;
    int target = 100;
    int step = 1;
    int framesPerStep = 1;
    int frameCounter = 0;
    bool running = true;
};
