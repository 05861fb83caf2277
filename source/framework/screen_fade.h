#pragma once

#include "platform/fade_timeline.h"
#include "qz2d/layers/primitives.h"

/// Covers the main screen with a rectangle that fades in or out. Each scene owns one.
class ScreenFade {
public:
    /// Makes the fade idle and ready to draw; called when its scene attaches.
    void Reset();

    /// A fade from covered draws its first frame at once, so that no uncovered frame shows before it.
    void Start(platform::FadeMode mode, double seconds);

    /// Once per frame.
    void Update();

    bool IsFinished() const { return m_timeline.IsFinished(); }
    platform::FadeMode GetMode() const { return m_timeline.GetMode(); }

private:
    void Draw(const platform::FadeColor& color);

    platform::FadeTimeline m_timeline;
    QZ2D::CBoxFillPrim m_box;
};
