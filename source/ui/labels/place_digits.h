#pragma once

#include <string_view>

#include "qz2d/types.h"

namespace ui {

/// A number of five places, leading zeros included, on the clips `prefix` + "10000_usr" to `prefix` + "00001_usr":
/// each shows the picture `digitPrefix` + its digit and is made visible. The number is clamped to 0 to 99999. With
/// `instead`, every place shows that picture. Clips that the layout lacks are left out.
void ShowFivePlaces(QZ2D::CLayerBase* layer, std::string_view prefix, std::string_view digitPrefix, int value,
                    std::string_view instead = {});

}  // namespace ui
