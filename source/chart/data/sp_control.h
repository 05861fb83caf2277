#pragma once

#include <bit>
#include <cstdint>

namespace NYLTYPES {

/// What a special-control row steers. A row may hold any other number; nothing reads those.
enum class SpControlType : int32_t {
    None = 0,
    CameraRadius = 3,
    CameraRotX = 4,
    LeftLaserRotX = 6,
    RightLaserRotX = 7,
    BilRotZ = 10,
    LeftLaserScaleX = 11,
    RightLaserScaleX = 12,
    SpecialN = 14,
    Realize = 16,
    Tilt = 17,
    LaneY = 18,
    Morphing2 = 23,
    BarOff = 25,
    Bar = 26,
    ManualSpeed = 45,
};

/// The sub-command in the first value of a "SpecialN" row.
enum class SpecialCommand : int32_t {
    ExBg = 7,
    ExmcLabel = 8,
    ExmcParam = 9,
    LaneClearColor = 10,
    Se = 11,
    ExBgTexture = 12,
    Frame = 24,
    Apc = 26,
    Live2D = 27,
    SideBg = 28,
    Qorvan = 29,
    Se2 = 30,
    DisablePreEffectLine = 31,
    RenderPreset = 32,
    LaneColor = 33,
};

/// A value of a special-control row: 32 bits that hold an integer (a name, "i12", "xFF") or a float
/// (anything else). The row's consumer knows which; nothing is converted between the two.
class SpValue {
public:
    constexpr SpValue() = default;
    static constexpr SpValue FromInt(int32_t value) { return SpValue(value); }
    static constexpr SpValue FromFloat(float value) { return SpValue(std::bit_cast<int32_t>(value)); }

    constexpr int32_t AsInt() const { return m_bits; }
    constexpr uint32_t AsUnsigned() const { return static_cast<uint32_t>(m_bits); }
    constexpr float AsFloat() const { return std::bit_cast<float>(m_bits); }

private:
    constexpr explicit SpValue(int32_t bits) : m_bits(bits) {}

    int32_t m_bits = 0;
};

}  // namespace NYLTYPES
