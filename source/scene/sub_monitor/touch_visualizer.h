#pragma once

#include <vector>

#include "qz2d/layers/touch_effect_pool.h"
#include "scene/sub_monitor/sub_monitor_process.h"

/// Marks every new touch of the sub screen with a ring from a pool of 20 layers; a 21st touch reuses the oldest.
class CSubMonitorProcess::CTouchVisualizer final {
public:
    CTouchVisualizer();
    ~CTouchVisualizer();

    void Update();
    /// Either way every marker goes at once.
    void SetEnabled(bool enabled);

    int CountActiveMarkers() const { return static_cast<int>(m_active.size()); }

private:
    void StartMarker(int x, int y);

    GraphicUtility::TouchEffectPool m_pool;
    std::vector<QZ2D::CLayerBase*> m_active;
    bool m_enabled = false;
};
