#pragma once

#include "platform/math/random.h"
#include "qz2d/effects/post_effect.h"

namespace Graphics {

/// An old, badly tuned monitor, with bursts of interference that die away.
/// Parameters: "Active", "Distortion", "DarkEdge", "ScanLineStrength" and "Speed".
class CrtMonitorEffect final : public SinglePassEffect {
public:
    /// Its bursts are drawn from `random`, the first as it is made; a draw ahead of a play gives one of its own, so
    /// that the play's numbers stay as they were.
    CrtMonitorEffect(gfx::Device& device, int width, int height, platform::RandomEngine& random = GetRandomEngine());

    void SetParameter(std::string_view name, float value) override;
    void Update(float frameSeconds) override;
    void ApplyShader() override;

private:
    /// One burst; as constructed, the quiet moment after switching on.
    struct Glitch {
        static Glitch Random(platform::RandomEngine& random);

        float period = 0.1f;  ///< Seconds.
        float burst = 0;
        float base = 0;
        float decayPart = 0;
        float driftX = 0, driftY = 0;
        float driftOffsetX = 0, driftOffsetY = 0;
        float waveFrequency = 0;

        float elapsed = 0;
        float lineJitter = 0;
        float noiseThreshold = 0;
        float waveAmplitude = 1;
        float wavePhase = 1;
        float offsetX = 0, offsetY = 0;
    };

    bool IsActive() const override { return m_shader && m_active; }

    gfx::PixelShaderPtr m_shader;
    bool m_active = false;
    float m_distortion = 0.2f;
    float m_darkEdge = 1;
    float m_scanLineStrength = 1;
    float m_speed = 1;
    platform::RandomEngine& m_random;
    Glitch m_glitch;
};

}  // namespace Graphics
