/*
 * Declares three effects that each run a picture through one pixel shader. Their setters, called
 * directly or through SetParameter by name, only store values; ApplyShader later hands the stored
 * values to the device. IsActive reports whether there is a shader and a strength that would
 * change the picture.
 */
#pragma once

#include <array>

#include "qz2d/effects/post_effect.h"

namespace Graphics {

/// Pulls red, and green half as far, towards the centre. Parameter: "Strength".
class ChromaticAberration final : public SinglePassEffect {
public:
    ChromaticAberration(gfx::Device& device, int width, int height);

    void SetParameter(std::string_view name, float value) override;
    void ApplyShader() override;

    void SetStrength(float strength) { m_strength = strength; }
    float GetStrength() const { return m_strength; }

private:
    // A negative strength counts as active too: it moves the red and green samples outwards.
    bool IsActive() const override { return m_shader && !IsNearZero(m_strength); }

    gfx::PixelShaderPtr m_shader;
    float m_strength = 0;
};

/// Parameters: "Mode", and "Strength" or "Percent", which for the hue shift is in degrees.
class ColorConversion final : public SinglePassEffect {
public:
    // The values are the numbers that the "Mode" parameter takes and also the indexes into
    // m_shaders, so they must stay consecutive from 0.
    enum class Mode { Grayscale = 0, Sepia = 1, Negative = 2, Complement = 3, HueShift = 4 };

    ColorConversion(gfx::Device& device, int width, int height);

    void SetParameter(std::string_view name, float value) override;
    void ApplyShader() override;

    void SetMode(Mode mode) { m_mode = mode; }
    Mode GetMode() const { return m_mode; }
    void SetStrength(float strength) { m_strength = strength; }
    float GetStrength() const { return m_strength; }

private:
    // Throws std::out_of_range for a mode that is not one of the enumerators.
    const gfx::PixelShaderPtr& Shader() const { return m_shaders.at(static_cast<std::size_t>(m_mode)); }
    // Unlike in the other two effects, a negative strength is inactive. Only the current mode's
    // shader has to exist.
    bool IsActive() const override { return Shader() && m_strength > 0 && !IsNearZero(m_strength); }

    std::array<gfx::PixelShaderPtr, 5> m_shaders;
    Mode m_mode = Mode::Grayscale;
    // Kept as set; ApplyShader limits the value that it passes on.
    float m_strength = 0;
};

/// Smears the picture towards a point. Parameters: "Strength", "CenterPositionX" and "CenterPositionY" (0 to 1).
class RadicalBlur final : public SinglePassEffect {
public:
    RadicalBlur(gfx::Device& device, int width, int height);

    void SetParameter(std::string_view name, float value) override;
    void ApplyShader() override;

    void SetStrength(float strength) { m_strength = strength; }
    float GetStrength() const { return m_strength; }
    void SetCenterPositionX(float x) { m_center[0] = x; }
    void SetCenterPositionY(float y) { m_center[1] = y; }
    void SetCenterPosition(float x, float y) { m_center = {x, y}; }
    std::array<float, 2> GetCenterPosition() const { return m_center; }

private:
    bool IsActive() const override { return m_shader && !IsNearZero(m_strength); }

    gfx::PixelShaderPtr m_shader;
    float m_strength = 0;
    // In texture coordinates, so the default is the middle of the picture.
    std::array<float, 2> m_center = {0.5f, 0.5f};
};

}  // namespace Graphics
