#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "host/gfx/device.h"

// A post effect draws one picture through a shader into a texture of its own; effects are chained. Main thread only.
namespace Graphics {

class IPostEffect {
public:
    virtual ~IPostEffect() = default;

    /// Once a frame, with the length of the last one, whether or not the effect is active.
    virtual void Update(float /*frameSeconds*/) {}
    /// Makes the device's next draw go through the effect.
    virtual void ApplyShader() = 0;
    /// False, with nothing drawn, while the effect is inactive or its shader did not compile.
    virtual bool Render(const gfx::TexturePtr& source) = 0;
    virtual gfx::TexturePtr GetTexture() const = 0;
    /// Adds the textures that it draws into on its way to its own, which nothing else reads.
    virtual void ListInnerTargets(std::vector<gfx::TexturePtr>& /*targets*/) const {}
};

/// Lets charts and tables steer any effect by the names of its parameters.
class IPostEffectController {
public:
    virtual ~IPostEffectController() = default;

    /// A name that the effect does not know is ignored.
    virtual void SetParameter(std::string_view name, float value) = 0;
    virtual std::shared_ptr<IPostEffect> GetPostEffect() = 0;
};

/// What the effects of one pass share. They are made with std::make_shared.
class SinglePassEffect : public IPostEffect,
                         public IPostEffectController,
                         public std::enable_shared_from_this<SinglePassEffect> {
public:
    SinglePassEffect(gfx::Device& device, int width, int height);

    bool Render(const gfx::TexturePtr& source) final;
    gfx::TexturePtr GetTexture() const final { return m_output; }
    std::shared_ptr<IPostEffect> GetPostEffect() final { return shared_from_this(); }

protected:
    virtual bool IsActive() const = 0;

    gfx::Device& m_device;

private:
    gfx::TexturePtr m_output;
};

/// The constant register of the effects that need only one.
inline constexpr int kEffectRegister = 2;

/// Compiles a shader, unless one of that name is still in use. Null when it does not compile.
gfx::PixelShaderPtr GetSharedPixelShader(gfx::Device& device, const std::string& name, std::string_view source);

bool IsNearZero(float value);

/// A chart may give any number: this one takes not-a-number as 0 and does not overflow.
int ToInteger(float value);

}  // namespace Graphics
