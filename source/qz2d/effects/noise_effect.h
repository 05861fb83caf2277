#pragma once

#include <optional>
#include <vector>

#include "qz2d/effects/post_effect.h"

namespace Graphics {

/// A damaged video signal: rows are shifted and jittered, all over and in short-lived drifting bands. Parameters:
/// "WholeNoiseStrength", "WholeNoiseShift", "RandomNoisePercent", "StartMaskRegion" and "EndMaskRegion".
class NoiseEffect final : public SinglePassEffect {
public:
    struct Noise {
        std::uint16_t strength = 0;
        std::uint8_t shift = 0;  ///< 255 is a whole width.
        bool operator==(const Noise&) const = default;
    };

    NoiseEffect(gfx::Device& device, int width, int height);

    void SetParameter(std::string_view name, float value) override;
    void Update(float frameSeconds) override;
    void ApplyShader() override;

    void SetWholeNoise(Noise noise) { m_whole = noise; }
    Noise GetWholeNoise() const { return m_whole; }
    /// How likely a frame is to start a band.
    void SetRandomNoisePercent(int percent) { m_randomPercent = percent; }
    /// The rows that stay clean, as fractions of the height.
    void SetMaskRegion(float start, float end);
    /// Back at rest, as made: no noise over the whole picture, and no bands.
    void Calm();
    /// Draws with that seed, not one drawn from the process's random numbers: for draws ahead of a play, which must
    /// leave the play's numbers as they were.
    void FixSeed(float seed) { m_fixedSeed = seed; }

private:
    struct Band {
        int firstRow, rows;
        std::int64_t start, end;  ///< Milliseconds.
        int drift;                ///< Rows travelled in its life.
        Noise noise;
    };

    bool IsActive() const override { return m_shader && m_rowNoise && (m_whole != Noise{} || !m_bands.empty()); }
    void FillRows(int first, int count, Noise noise);

    gfx::PixelShaderPtr m_shader;
    int m_rowCount;
    gfx::TexturePtr m_rowNoise;  ///< One texel for each row.
    Noise m_whole;
    int m_randomPercent = 0;
    float m_maskStart = 0;
    float m_maskEnd = 0;
    std::vector<Band> m_bands;
    std::optional<float> m_fixedSeed;
};

/// For the main screen.
std::shared_ptr<NoiseEffect> MakeNoiseEffect(gfx::Device& device);

}  // namespace Graphics
