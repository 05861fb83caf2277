#pragma once

#include <array>
#include <cstdint>
#include <memory>

/// The graphics device. It keeps Direct3D 9's conventions: pixel centres lie on integers, y grows
/// downward, texture row 0 is the top one, colours are ARGB words and depth runs from 0 to 1.
namespace gfx {

class DepthStencil;
class Device;
class PixelShader;
class SwapChain;
class Texture;
class VertexShader;

using DepthStencilPtr = std::shared_ptr<DepthStencil>;
using PixelShaderPtr = std::shared_ptr<PixelShader>;
using SwapChainPtr = std::shared_ptr<SwapChain>;
using TexturePtr = std::shared_ptr<Texture>;
using VertexShaderPtr = std::shared_ptr<VertexShader>;

/// 0xAARRGGBB.
using Color = std::uint32_t;

inline constexpr Color kTransparent = 0x00000000;
inline constexpr Color kBlack = 0xFF000000;
inline constexpr Color kWhite = 0xFFFFFFFF;

/// One shader constant register.
using Vec4 = std::array<float, 4>;

/// Right and bottom are exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(const Rect& other) const {
        return left <= other.left && top <= other.top && right >= other.right && bottom >= other.bottom;
    }
    bool operator==(const Rect&) const = default;
};

/// Texel formats; the name lists the channels of a little-endian word from its top bits down.
enum class Format : std::uint32_t {
    Unknown = 0,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8 = 28,  ///< Samples as (0, 0, 0, a).
    A4L4 = 52,
    Dxt1 = 0x31545844,
    Dxt5 = 0x35545844,
};

enum class Filter : std::uint8_t {
    None = 0,  ///< For the mip filter: level 0 only.
    Point = 1,
    Linear = 2,
    Anisotropic = 3,  ///< Linear on a software renderer.
};

/// One level of a texture: what is drawn into, copied, filled and read back. A texture converts to
/// its level 0.
struct Surface {
    TexturePtr texture;
    int level = 0;

    Surface() = default;
    Surface(std::nullptr_t) {}
    Surface(TexturePtr owner, int mipLevel = 0) : texture(std::move(owner)), level(mipLevel) {}

    explicit operator bool() const { return texture != nullptr; }
    bool operator==(const Surface&) const = default;

    /// The whole surface; empty for none.
    Rect Bounds() const;
};

}  // namespace gfx
