/*
 * Computes a screen fade's colour on demand: FadeMode picks a colour and a course from a table,
 * and the time since Start gives the alpha, so the queries change no state and need no call per
 * frame.
 */
#include "platform/fade_timeline.h"

#include <algorithm>
#include <cstddef>

namespace {

enum class Course { In, Out, Hold };

struct Fade {
    platform::FadeColor color;
    Course course;
};

constexpr platform::FadeColor kBlack = {0.0f, 0.0f, 0.0f, 1.0f};
constexpr platform::FadeColor kWhite = {1.0f, 1.0f, 1.0f, 1.0f};
constexpr platform::FadeColor kRed = {182.0f / 255.0f, 0.0f, 20.0f / 255.0f, 1.0f};

/// By FadeMode.
constexpr Fade kFades[] = {
    {kBlack, Course::In}, {kBlack, Course::Out}, {kBlack, Course::Hold},
    {kWhite, Course::In}, {kWhite, Course::Out}, {kWhite, Course::Hold},
    {kRed, Course::In},   {kRed, Course::Out},   {platform::FadeColor{}, Course::Hold},
};

// The table has to keep the order of FadeMode; a mode added at the end without its row would read
// past it.
const Fade& FadeOf(platform::FadeMode mode) {
    return kFades[static_cast<std::size_t>(mode)];
}

}  // namespace

namespace platform {

void FadeTimeline::Start(FadeMode mode, double seconds) {
    m_watch.Restart();
    m_durationMs = seconds * 1000.0;
    m_mode = mode;
}

FadeColor FadeTimeline::GetColor() const {
    auto [color, course] = FadeOf(m_mode);
    if (course == Course::Hold)
        return color;
    if (m_durationMs <= 0.0)
        return {color.red, color.green, color.blue, 0.0f};
    // A 500 ms fade read at 125 ms has a progress of 0.25: alpha 0.75 going in, 0.25 going out.
    const double progress = std::clamp(m_watch.GetElapsed(), 0.0, m_durationMs) / m_durationMs;
    color.alpha = static_cast<float>(course == Course::In ? 1.0 - progress : progress);
    return color;
}

bool FadeTimeline::IsFadingIn() const {
    return FadeOf(m_mode).course == Course::In;
}

bool FadeTimeline::IsFinished() const {
    return FadeOf(m_mode).course == Course::Hold || m_watch.GetElapsed() >= m_durationMs;
}

}  // namespace platform
