#include "game/view/field/screen_cover.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "host/vem/vem.h"

namespace Game {
namespace {

/// A row more than the corners need, for pixel centres that lie on the picture's edge.
constexpr int kSpareRows = 1;
/// From a pixel's top left corner.
constexpr float kPixelCentre = 0.5f;

struct Reach {
    float top, bottom;
};

/// Where the upright line through `x` crosses a parallelogram; nothing when it misses it.
std::optional<Reach> CrossAt(const vem::Corners& corners, float x) {
    std::optional<Reach> reach;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const vem::Point& from = corners[i];
        const vem::Point& to = corners[(i + 1) % corners.size()];
        if (from.x == to.x || x < std::min(from.x, to.x) || x > std::max(from.x, to.x))
            continue;
        const float y = from.y + (x - from.x) * (to.y - from.y) / (to.x - from.x);
        reach = reach ? Reach{std::min(reach->top, y), std::max(reach->bottom, y)} : Reach{y, y};
    }
    return reach;
}

}  // namespace

int ScreenCover::HiddenFrom(int width, int height) const {
    std::vector<vem::Corners>& parts = m_parts;
    if (!vem::IsBound(m_clip) || vem_clip_get_opaque_cover(m_clip, &parts) < 0)
        return height;
    // A part is convex, so it hides a band of the screen where it holds the band's four corner pixels.
    const float left = kPixelCentre, right = static_cast<float>(width) - kPixelCentre;
    const float foot = static_cast<float>(height) - kPixelCentre;
    int hiddenFrom = height;
    for (const vem::Corners& part : parts) {
        const auto atLeft = CrossAt(part, left), atRight = CrossAt(part, right);
        if (!atLeft || !atRight || atLeft->bottom < foot || atRight->bottom < foot)
            continue;
        const float top = std::max(atLeft->top, atRight->top);
        hiddenFrom = std::min(hiddenFrom, static_cast<int>(std::ceil(top - kPixelCentre)) + kSpareRows);
    }
    return std::clamp(hiddenFrom, 0, height);
}

}  // namespace Game
