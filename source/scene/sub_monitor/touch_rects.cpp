#include "scene/sub_monitor/touch_rects.h"

#include "qzio/hub/device_hub.h"
#include "qzio/touch/touch_manager.h"

namespace scene {

std::optional<QZ2D::Rect> FindClipTouchRect(const QZ2D::CLayerBase* layer, std::string_view clipPath) {
    const QZ2D::CMovieClip* clip = layer ? layer->GetMovieClip(clipPath) : nullptr;
    if (!clip)
        return std::nullopt;
    const auto round = [](float value) { return static_cast<int>(value + 0.5f); };
    const QZ2D::Bounds box = clip->GetScreenBounds();
    return QZ2D::Rect{round(box.left), round(box.top), round(box.right - box.left), round(box.bottom - box.top)};
}

bool IsAnyTouchInRect(const QZ2D::Rect& rect) {
    for (const auto& touch : IO::GetDeviceHub().GetTouchManager().LockTouches()) {
        if (touch->IsInRect(rect.x, rect.y, rect.width, rect.height))
            return true;
    }
    return false;
}

}  // namespace scene
