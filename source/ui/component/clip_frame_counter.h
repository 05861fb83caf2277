#pragma once

#include <functional>

#include "ui/component/mc_manager.h"

/// Shows a number as a place in a looping stretch of a clip's timeline, and glides towards a target: the farther, the
/// faster. It does nothing unless the clip has both labels, in that order.
class ClipFrameCounter : private CMCManager {
public:
    ClipFrameCounter(const QZ2D::CLayerBase* layer, std::string_view clipPath, std::string_view startLabel,
                     std::string_view endLabel);

    void Update();
    /// The frames of one loop.
    int GetSpan() const { return m_span; }

    int value = 0;
    int target = 0;
    double speed = 1.0;
    std::function<void()> onWrap;  ///< When a step passes the end of a loop.
    std::function<void()> onStep;  ///< Before every step.

private:
    void Step();

    int m_startFrame = 0;
    int m_span = 0;
};
