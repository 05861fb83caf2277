#pragma once

#include "platform/stop_watch.h"

namespace platform {

/// "In" goes from covered to clear, "out" from clear to covered; the others hold the screen covered.
enum class FadeMode { BlackIn, BlackOut, Black, WhiteIn, WhiteOut, White, RedIn, RedOut, None };

struct FadeColor {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;
    float alpha = 0.0f;
};

/// The colour that a screen fade has at each moment. It holds its last value until the next start.
class FadeTimeline {
public:
    void Start(FadeMode mode, double seconds);

    FadeMode GetMode() const { return m_mode; }
    FadeColor GetColor() const;
    bool IsFadingIn() const;
    /// Always true for the modes that do not fade.
    bool IsFinished() const;

private:
    StopWatch m_watch;
    double m_durationMs = 0.0;
    FadeMode m_mode = FadeMode::None;
};

}  // namespace platform
