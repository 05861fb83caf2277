#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "tools/content/frame/xml.h"
#include "tools/content/raster/geometry.h"

namespace content {

/// The main screen, which is the size of a symbol that gives none.
inline constexpr Size kScreenSize{1080, 1920};

/// In place of a coordinate: centred.
inline constexpr std::string_view kCentred = "c";

/// Where an element lies in its parent, and the size that it has for its own content. When the
/// two sizes differ, the content is scaled.
struct Box {
    Rect outer;
    Size inner;
};

/// From the attributes box, at and size. With none of them an element has its natural size, or
/// else fills its parent.
Box ReadBox(const Element& element, Size parent, std::optional<Size> natural = {});

/// An attribute of two coordinates within a size, or of the words left, right, top and bottom.
/// What it leaves open is centred.
Point ReadPoint(const Element& element, std::string_view attribute, Size within);

std::vector<float> ReadNumbers(const Element& element, std::string_view attribute);

}  // namespace content
