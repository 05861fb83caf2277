#pragma once

#include <span>
#include <vector>

#include "tools/content/layout/timeline.h"
#include "tools/content/raster/draft.h"
#include "tools/content/raster/geometry.h"

namespace content {

/// How something stands on the frames of a timeline.
struct Stance {
    format::Pose rest;
    std::vector<format::Pose> poses{format::Pose{}};  ///< One for each frame, or one for all.
    std::vector<bool> presence = {};                  ///< One for each frame; empty means always.

    static Stance At(Point position);
    /// Makes this the stance of something inside a group that stands as `outer` does.
    void PutInside(const Stance& outer);
};

/// A placement in the making. Its `masks` counts items, and its pose and frames are its stance.
struct Item {
    format::Placement placement;
    Stance stance;
};

/// A picture of the draft stretched over an area.
Item PictureItem(int picture, const Rect& area);

/// The symbol made of the items, with their poses reduced to keys.
format::Symbol MakeSymbol(std::span<const Item> items, const Timeline& timeline, Size size);

}  // namespace content
