#include "host/display/vertical_blank.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "host/display/monitors.h"

namespace display {
namespace {

constexpr int kFallbackHertz = 60;
constexpr zel::Duration kSecond = std::chrono::seconds(1);

// The limit must never fight a display that does pace: it is a little faster than any that counts
// as having the rate, and lets a driver queue a few frames.
constexpr int kLimitExtraHertz = 1;
constexpr int kQueuedFrames = 3;

}  // namespace

int MainDisplayHertz() {
    const auto mode = CurrentScreenMode(0);
    return mode && mode->hertz > 0 ? mode->hertz : kFallbackHertz;
}

void VerticalBlank::Wait() {
    // Blanks are counted within the second, so that rounding never adds up.
    const std::int64_t hertz = MainDisplayHertz();
    const zel::Duration now = zel::Now();
    const zel::Duration intoSecond = now % kSecond;
    const std::int64_t next = intoSecond * hertz / kSecond + 1;
    zel::SleepUntil(now - intoSecond + (kSecond * next + zel::Duration(hertz - 1)) / hertz);
}

void VerticalBlank::LimitSwapRate() {
    const zel::Duration period = kSecond / (MainDisplayHertz() + kLimitExtraHertz);
    const zel::Duration now = zel::Now();
    m_earliest = std::max(m_earliest + period, now - period * kQueuedFrames);
    if (m_earliest > now)
        zel::SleepUntil(m_earliest);
}

}  // namespace display
