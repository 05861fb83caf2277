#pragma once

#include <string>
#include <string_view>

#include "platform/json.h"
#include "tools/content/frame/xml.h"
#include "tools/content/raster/bitmap.h"

namespace content {

struct Rig {
    JsonValue model;
    Bitmap texture;
    Bitmap icon;
};

/// Makes meshes and their texture of a character's <node> tree, in the colours of a <variant>.
Rig BuildRig(const Element& character, const Element& variant);

std::vector<double> RequireNumbers(const Element& element, std::string_view attribute);
JsonValue ToJson(const std::vector<double>& numbers);
JsonValue ToJson(const std::vector<std::string>& texts);

}  // namespace content
