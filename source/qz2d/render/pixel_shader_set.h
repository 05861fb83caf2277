#pragma once

#include <array>
#include <optional>

#include "host/gfx/types.h"
#include "host/vem/callbacks.h"
#include "qz2d/render/effect_block.h"

namespace QZ2D {

/// The render context's pixel shaders, and the colour adjustment that the player has asked for.
class PixelShaderSet {
public:
    explicit PixelShaderSet(gfx::Device& device) : m_device(device) {}

    /// False at the first failure; the shaders after it stay empty, and draw as if they had no effect.
    bool CreatePixelShaders();
    bool HasDefault() const { return m_default != nullptr; }
    /// Whether the device draws with the default shader, untouched by effects and adjustments.
    bool IsDefaultBound() const;

    /// The default shader, or the one that fades to white for the multiplying blend.
    void BindColorShader(bool whiteBlend);
    void ApplyEffect(const EffectBlock& block);

    void SetEffectParam(vem::EffectKind kind, bool enable, const vem::EffectParams& params);
    void ResetColorAdjust();
    /// Binds the adjusting shader with its values, or, with nothing to adjust, the colour shader.
    void ApplyColorAdjust(bool whiteBlend);

private:
    using Curves = std::array<std::optional<vem::ToneCurve>, vem::kToneCurveCount>;

    /// A group that is switched off is empty.
    struct Adjustment {
        std::optional<std::array<float, 20>> matrix;
        std::optional<gfx::Vec4> hsvShift;
        std::optional<std::array<float, 2>> brightnessContrast;
        Curves curves;

        bool IsEmpty() const;
    };

    void Bind(const gfx::PixelShaderPtr& shader);
    void UploadConstants();
    void UpdateToneCurve();

    gfx::Device& m_device;
    gfx::PixelShaderPtr m_default;
    gfx::PixelShaderPtr m_colorAdjust;
    gfx::PixelShaderPtr m_whiteBlend;
    std::array<gfx::PixelShaderPtr, static_cast<std::size_t>(EffectId::Hsv) + 1> m_effects;
    gfx::TexturePtr m_toneCurve;
    Adjustment m_adjustment;
    /// The curves whose table the texture holds, so that it is written only when they change: rewriting it for each
    /// object that asks for the same curves would make the draw wait for the frame before, which still reads it.
    /// Empty until it is first written.
    std::optional<Curves> m_curvesWritten;
};

}  // namespace QZ2D
