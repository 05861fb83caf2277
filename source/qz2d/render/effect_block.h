#pragma once

#include <array>
#include <cstdint>

namespace gfx {
class Device;
}

namespace QZ2D {

enum class EffectId : std::uint32_t {
    None = 0,
    Gray = 1,
    Sepia = 2,
    RasterScroll = 3,  ///< Parameters: period, amplitude, offset.
    AlphaBlur = 4,
    Hsv = 5,  ///< Parameters: hue in degrees, saturation and lightness in percent.
    Callback = 0x10000,
};

/// Sets up the shader before each draw of the layer.
using EffectCallback = void (*)(gfx::Device& device, void* context);

/// What the player keeps for a layer and hands back with each of its draws.
struct EffectBlock {
    std::uint32_t filter = 0;
    EffectId effect = EffectId::None;
    std::array<float, 3> params{};
    EffectCallback callback = nullptr;
    void* context = nullptr;
};

}  // namespace QZ2D
