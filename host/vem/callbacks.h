#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "host/vem/types.h"

/// What the game supplies so that the player can draw; the player itself knows no device.
namespace vem {

enum class MaskOperation : int {
    BeginShape = 0,
    BeginContent = 1,  ///< Outside a mask it only sets the scissor rectangle.
    End = 2,
    ResetScissor = 3,
    BeginInvertedShape = 128,
};

enum class PrimitiveKind : int {
    Points = 0,
    Lines = 1,
    LineStrip = 2,
    LinePairs = 3,
    Triangles = 4,
    TriangleStrip = 5,
    TriangleFan = 6,
};

/// The groups of a vertex, in the order in which they follow each other in a stream.
inline constexpr std::uint32_t kVertexTexture = 0x8;
inline constexpr std::uint32_t kVertexSecondTexture = 0x10;
inline constexpr std::uint32_t kVertexColor = 0x4;  ///< One float that holds the bits of ARGB.
inline constexpr std::uint32_t kVertexXyz = 0x2;
inline constexpr std::uint32_t kVertexXy = 0x1;
/// What the player's own layers are drawn with.
inline constexpr std::uint32_t kLayerVertexFlags = kVertexTexture | kVertexColor | kVertexXy;

struct DrawRecord {
    PrimitiveKind kind = PrimitiveKind::Triangles;
    std::uint32_t vertexFlags = 0;
    int textureId = 0;  ///< Below 1: untextured.
    Color multiply = kWhite;
    Color add;
    /// When not 0, every picture of the draw is of this one opaque colour (0xAARRGGBB).
    std::uint32_t flatColor = 0;
};

enum class EffectKind : int {
    ColorMatrix = 6,
    HsvShift = 100,
    HsvColorize = 101,
    BrightnessContrast = 102,
    ToneCurves = 103,
};

using ToneCurve = std::array<std::uint8_t, 256>;
inline constexpr int kToneCurveCount = 5;

/// The data of one colour adjustment; each kind uses its own part.
struct EffectParams {
    /// Sixteen factors and four offsets; three shifts; or brightness and contrast in percent.
    std::span<const float> values;
    /// Master, red, green, blue, alpha; null where the curve is not given.
    std::array<const ToneCurve*, kToneCurveCount> curves{};
};

/// Called on the rendering thread, except the memory callbacks. `block` is the copy that the
/// player keeps of what `vem_layer_set_effect_block` was given, or null.
struct RenderCallbacks {
    std::uint32_t version = 0x200;
    void (*beginRender)() = nullptr;
    void (*endRender)() = nullptr;
    void (*mask)(MaskOperation operation, int level, int x, int y, int width, int height) = nullptr;
    void (*setBlend)(int blend) = nullptr;
    /// Before the first object of each draw order, and at the end of a group with an order that
    /// lies in front of all layers.
    void (*priority)(int drawOrder) = nullptr;
    void (*setEffect)(EffectKind kind, bool enable, const EffectParams& params) = nullptr;
    void (*draw)(const float* stream, int vertexCount, const DrawRecord& record, const void* block) = nullptr;
    void (*customDraw)(std::uint32_t header, const Color* multiply, const Color* add, const void* block) = nullptr;
    /// Asked before each layer of the player's own: while it says true, what the layer would draw is
    /// thrown away, so that its clips are not drawn. A custom draw is made all the same. May be null.
    bool (*dropsDraws)() = nullptr;
    /// With true before the game's draws that a layer over the whole screen hides (those of the draw orders under
    /// it), with false before that layer: meanwhile what reaches the current target alone may be thrown away.
    /// May be null.
    void (*coverTarget)(bool covered) = nullptr;
    /// Sixteen floats, or null for the flat projection.
    void (*setViewMatrix)(const float* matrix) = nullptr;
    void (*getViewport)(int* x, int* y, int* width, int* height) = nullptr;
    void (*getDepthRange)(float* nearDepth, float* farDepth) = nullptr;
    void* (*allocate)(void* context, std::size_t size) = nullptr;
    void* (*reallocate)(void* context, void* block, std::size_t size) = nullptr;
    void (*release)(void* context, void* block) = nullptr;
};

/// Layouts of the pixels that a texture is written with, named by their bytes in memory.
enum class TextureFormat : int {
    Alpha = 1,
    Rgb565 = 11,
    Rgb = 14,
    Rgba = 16,
    Argb1555 = 19,
    Argb = 21,
    Dxt1 = 22,
    Dxt5 = 26,
    LuminanceAlpha = 27,
    AlphaLuminance = 30,
    Argb4444 = 31,
    Bgra = 32,
};

/// Called on whichever thread reads or releases a package.
struct TextureCallbacks {
    /// The texture's id, or a negative value.
    int (*createTexture)(TextureFormat format, int width, int height) = nullptr;
    void (*deleteTexture)(int id) = nullptr;
    void (*setTextureImage)(int id, TextureFormat format, int x, int y, int width, int height,
                            const void* pixels) = nullptr;
    void* (*allocate)(void* context, std::size_t size) = nullptr;
    void* (*reallocate)(void* context, void* block, std::size_t size) = nullptr;
    void (*release)(void* context, void* block) = nullptr;
};

}  // namespace vem
