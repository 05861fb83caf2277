#pragma once

#include <array>
#include <cstdint>

#include "host/gfx/types.h"

namespace gfx {

inline constexpr int kSamplerCount = 8;
inline constexpr int kConstantCount = 32;
inline constexpr int kRenderTargetCount = 2;

enum class Blend : std::uint8_t {
    Zero = 1,
    One,
    SrcColor,
    InvSrcColor,
    SrcAlpha,
    InvSrcAlpha,
    DestAlpha,
    InvDestAlpha,
    DestColor,
    InvDestColor,
};

/// Min and Max ignore the factors.
enum class BlendOp : std::uint8_t { Add = 1, Subtract, ReverseSubtract, Min, Max };

enum class Compare : std::uint8_t { Never = 1, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };

enum class StencilOp : std::uint8_t {
    Keep = 1,
    Zero,
    Replace,
    IncrementSaturate,
    DecrementSaturate,
    Invert,
    Increment,
    Decrement,
};

/// Which triangles are dropped, by their winding on the screen.
enum class Cull : std::uint8_t { None = 1, Clockwise, CounterClockwise };

enum class Address : std::uint8_t { Wrap = 1, Mirror, Clamp };

/// How texture 0 and the vertex colour are combined while no pixel shader is set.
enum class Combine : std::uint8_t { Modulate, Texture, Diffuse };

inline constexpr std::uint8_t kWriteNone = 0x0;
inline constexpr std::uint8_t kWriteRed = 0x1;
inline constexpr std::uint8_t kWriteGreen = 0x2;
inline constexpr std::uint8_t kWriteBlue = 0x4;
inline constexpr std::uint8_t kWriteAlpha = 0x8;
inline constexpr std::uint8_t kWriteAll = 0xF;

struct BlendFunction {
    BlendOp op = BlendOp::Add;
    Blend source = Blend::One;
    Blend destination = Blend::Zero;
    bool operator==(const BlendFunction&) const = default;
};

struct BlendState {
    bool enabled = false;
    bool separateAlpha = false;  ///< Off: alpha is blended with `color` too.
    BlendFunction color;
    BlendFunction alpha;
    bool operator==(const BlendState&) const = default;
};

struct AlphaTestState {
    bool enabled = false;
    Compare function = Compare::Always;
    std::uint8_t reference = 0;
    bool operator==(const AlphaTestState&) const = default;
};

struct DepthState {
    bool enabled = false;
    bool write = true;
    Compare function = Compare::LessEqual;
    bool operator==(const DepthState&) const = default;
};

struct StencilState {
    bool enabled = false;
    Compare function = Compare::Always;
    std::uint8_t reference = 0;
    std::uint8_t readMask = 0xFF;
    std::uint8_t writeMask = 0xFF;
    StencilOp fail = StencilOp::Keep;
    StencilOp depthFail = StencilOp::Keep;
    StencilOp pass = StencilOp::Keep;
    bool operator==(const StencilState&) const = default;
};

struct ScissorState {
    bool enabled = false;
    Rect rect;
    bool operator==(const ScissorState&) const = default;
};

struct Viewport {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    float minDepth = 0.0f;
    float maxDepth = 1.0f;
    bool operator==(const Viewport&) const = default;
};

inline constexpr std::int8_t kLevelOfDetail = -1;

struct SamplerState {
    Filter minFilter = Filter::Point;
    Filter magFilter = Filter::Point;
    Filter mipFilter = Filter::None;
    Address addressU = Address::Wrap;
    Address addressV = Address::Wrap;
    std::uint8_t maxAnisotropy = 1;
    float mipBias = 0.0f;
    /// A levelled texture's one level to read, whatever the level of detail; -1 reads the level of detail's.
    std::int8_t onlyLevel = kLevelOfDetail;
    bool operator==(const SamplerState&) const = default;
};

struct CombineState {
    Combine color = Combine::Modulate;
    Combine alpha = Combine::Modulate;
    bool operator==(const CombineState&) const = default;
};

using Constants = std::array<Vec4, kConstantCount>;

/// Everything that decides how a draw comes out, the targets aside. It is a plain value: assign to
/// its fields freely (only what differs at the next draw costs anything), copy it to save it and
/// assign it back to restore it. There is no lighting and no fog.
struct RenderState {
    BlendState blend;
    AlphaTestState alphaTest;
    DepthState depth;
    StencilState stencil;
    ScissorState scissor;
    Viewport viewport;
    Cull cull = Cull::None;
    std::uint8_t colorWriteMask = kWriteAll;
    CombineState combine;

    /// Without a pixel shader an empty stage 0 draws the vertex colour alone; a shader reads an
    /// empty stage as opaque black.
    std::array<TexturePtr, kSamplerCount> textures;
    std::array<SamplerState, kSamplerCount> samplers;

    /// Without a vertex shader, positions are taken as clip coordinates.
    VertexShaderPtr vertexShader;
    PixelShaderPtr pixelShader;
    Constants vertexConstants{};
    Constants pixelConstants{};

    /// Copies sixteen floats into four vertex constants, four to a register.
    void SetVertexMatrix(int firstRegister, const float* matrix);

    /// Textures and shaders compare as objects, not by what they hold.
    bool operator==(const RenderState&) const = default;
};

}  // namespace gfx
