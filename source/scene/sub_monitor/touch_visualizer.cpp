/*
 * Shows a short animation wherever a finger newly lands on the sub screen. Update collects the
 * fresh touches, starts a pooled layer for each, then hands back the layers whose animation is
 * over. A layer taken from m_pool stays in m_active until it goes back, and that list runs from
 * oldest to newest, so its front is the one to reuse.
 */
#include "scene/sub_monitor/touch_visualizer.h"

#include <vector>

#include "qz2d/layers/layer_utility.h"
#include "qz2d/types.h"
#include "qzio/hub/device_hub.h"
#include "qzio/touch/touch_manager.h"
#include "scene/sub_monitor/sub_monitor_packages.h"

namespace {

constexpr int kMarkerCount = 20;

}  // namespace

CSubMonitorProcess::CTouchVisualizer::CTouchVisualizer() {
    if (const QZ2D::CFileData* package = GraphicUtility::RequirePackage(scene::SubMonitorPackage::kTouchEffect))
        m_pool.Create(kMarkerCount, package);
}

CSubMonitorProcess::CTouchVisualizer::~CTouchVisualizer() {
    m_pool.Release();
}

void CSubMonitorProcess::CTouchVisualizer::Update() {
    if (m_enabled) {
        // The positions are copied out first, so markers start only after the object that
        // LockTouches returned is gone.
        std::vector<std::pair<int, int>> started;
        for (const auto& touch : IO::GetDeviceHub().GetTouchManager().LockTouches()) {
            if (touch->IsTriggered())
                started.emplace_back(touch->GetX(), touch->GetY());
        }
        for (const auto& [x, y] : started)
            StartMarker(x, y);
    }
    std::erase_if(m_active, [this](QZ2D::CLayerBase* marker) {
        const std::optional<std::uint32_t> end = marker->RootClip().FindLabelFrame("in_end");
        // A clip without the label "in_end" counts as finished, so its marker goes back at once
        // instead of staying for ever.
        if (end && marker->RootClip().GetCurrentFrame() < *end)
            return false;
        m_pool.ReturnLayer(marker);
        return true;
    });
}

void CSubMonitorProcess::CTouchVisualizer::StartMarker(int x, int y) {
    QZ2D::CLayerBase* marker = m_pool.TakeLayer();
    if (!marker && !m_active.empty()) {
        marker = m_active.front();
        // Taken out before the push_back below, so a reused layer is never listed, and later
        // returned, twice.
        m_active.erase(m_active.begin());
    }
    if (!marker)
        return;
    marker->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
    marker->SetGroup(QZ2D::kSubScreenGroup);
    marker->SetFrameLabel("in", false, true);
    marker->Play(true);
    marker->SetPosition(x, y);
    m_active.push_back(marker);
}

void CSubMonitorProcess::CTouchVisualizer::SetEnabled(bool enabled) {
    for (QZ2D::CLayerBase* marker : m_active)
        m_pool.ReturnLayer(marker);
    m_active.clear();
    m_enabled = enabled;
}
