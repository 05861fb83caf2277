#pragma once

#include <array>

#include "host/gfx/image.h"
#include "host/media/camera.h"

namespace media {

inline constexpr int kTestPicturePoses = 12;

/// How far each picture property stands from its initial value, in shares of its range.
using PropertyOffsets = std::array<float, kPicturePropertyCount>;

/// Colour bars, a grey scale and a marker that moves with the pose.
gfx::Image DrawTestPicture(Size size, int pose, const PropertyOffsets& offsets);

}  // namespace media
