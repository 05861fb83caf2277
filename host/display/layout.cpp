/*
 * Works out where pictures go when they are scaled to a given room with their shape kept. Both
 * functions take the smaller of the two ratios of room to picture, so neither side overflows, then
 * centre what is left.
 */
#include "host/display/layout.h"

#include <algorithm>
#include <cmath>

namespace display {
namespace {

constexpr int kGap = 16;
constexpr int kTitleBarHeight = 40;

Size Scaled(Size size, double scale) {
    // A side never rounds down to 0: 100 at a scale of 0.004 still gives 1.
    const auto scaled = [&](int length) { return std::max(1, static_cast<int>(std::lround(length * scale))); };
    return {scaled(size.width), scaled(size.height)};
}

double ScaleToFit(Size picture, Size room) {
    return std::min(static_cast<double>(room.width) / picture.width, static_cast<double>(room.height) / picture.height);
}

}  // namespace

// A picture of 1080x1920 in a room of 1920x1080 has scale 0.5625 and becomes 608x1080 at x = 656,
// y = 0.
Area FitInside(Size picture, Size room) {
    const Size size = Scaled(picture, ScaleToFit(picture, room));
    return {(room.width - size.width) / 2, (room.height - size.height) / 2, size.width, size.height};
}

std::vector<Area> ArrangeSideBySide(std::span<const Size> pictures, const Area& desktop) {
    Size all;
    for (const Size& picture : pictures)
        all = {all.width + picture.width, std::max(all.height, picture.height)};
    const int gaps = static_cast<int>(pictures.size()) + 1;
    const Size room = {desktop.width - gaps * kGap, desktop.height - kTitleBarHeight - kGap};
    const double scale = std::min(1.0, ScaleToFit(all, room));

    std::vector<Area> areas;
    // On a desktop of 1920x1080 at the origin, pictures of 1080x1920 and 1920x1080 leave a room of
    // 1872x1024 and get scale 0.533. Together they are 1600 wide, so the first starts at 16 + 272
    // / 2 = 152 and the second at 152 + 576 + 16 = 744.
    int x = desktop.x + kGap + (room.width - Scaled(all, scale).width) / 2;
    for (const Size& picture : pictures) {
        const Size size = Scaled(picture, scale);
        areas.push_back({x, desktop.y + kTitleBarHeight + (room.height - size.height) / 2, size.width, size.height});
        x += size.width + kGap;
    }
    return areas;
}

}  // namespace display
