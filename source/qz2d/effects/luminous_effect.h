#pragma once

#include <memory>

#include "qz2d/effects/hexagonal_blur.h"
#include "qz2d/effects/post_effect.h"

namespace Graphics {

/// A glow: the picture with a three-stage hexagonal blur of it added back. Parameters: "RenderStrengthAdd" and
/// "RenderStrengthMax", which a negative value sets to 0, and "BlurStrength", "BlurStrengthX" and "BlurStrengthY",
/// which go on to the blur. While both strengths are 0, as at first, it does nothing.
class LuminousEffect final : public IPostEffect,
                             public IPostEffectController,
                             public std::enable_shared_from_this<LuminousEffect> {
public:
    LuminousEffect(gfx::Device& device, int width, int height);

    void SetParameter(std::string_view name, float value) override;
    std::shared_ptr<IPostEffect> GetPostEffect() override { return shared_from_this(); }

    void ApplyShader() override {}
    bool Render(const gfx::TexturePtr& source) override;
    gfx::TexturePtr GetTexture() const override { return m_target; }
    /// Its blur's.
    void ListInnerTargets(std::vector<gfx::TexturePtr>& targets) const override { m_blur->ListTargets(targets); }

    float GetRenderStrengthAdd() const { return m_renderStrengthAdd; }
    float GetRenderStrengthMax() const { return m_renderStrengthMax; }

private:
    gfx::Device& m_device;
    std::shared_ptr<Game::HexagonalBlurEffectMultiStage> m_blur;
    gfx::TexturePtr m_target;
    float m_blurStrengthX = 1;
    float m_blurStrengthY = 1;
    float m_renderStrengthAdd = 0;
    float m_renderStrengthMax = 0;
};

}  // namespace Graphics
