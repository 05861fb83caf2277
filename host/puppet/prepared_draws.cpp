#include "host/puppet/prepared_draws.h"

#include <optional>

#include "host/gfx/device.h"
#include "host/gfx/image.h"
#include "host/gfx/texture.h"
#include "host/puppet/model.h"
#include "host/puppet/renderer.h"

namespace puppet {
namespace {

/// Small, and a power of two on each side, as the models' textures and mask buffers are.
constexpr int kSide = 8;

/// One triangle over the whole target for each kind of mesh: plain, masked and masked outside, each blended and
/// added, and the mask that the masked ones share.
constexpr char kModelText[] = R"({"CanvasHeight": 2, "Nodes": [
    {"Id": "Mask", "Vertices": [-1, -1, 0, 0, 3, -1, 2, 0, -1, 3, 0, 2], "Indices": [0, 1, 2]},
    {"Id": "Plain", "Vertices": [-1, -1, 0, 0, 3, -1, 2, 0, -1, 3, 0, 2], "Indices": [0, 1, 2]},
    {"Id": "PlainAdded", "Additive": true, "Vertices": [-1, -1, 0, 0, 3, -1, 2, 0, -1, 3, 0, 2], "Indices": [0, 1, 2]},
    {"Id": "Inside", "Masks": ["Mask"], "Vertices": [-1, -1, 0, 0, 3, -1, 2, 0, -1, 3, 0, 2], "Indices": [0, 1, 2]},
    {"Id": "InsideAdded", "Masks": ["Mask"], "Additive": true,
     "Vertices": [-1, -1, 0, 0, 3, -1, 2, 0, -1, 3, 0, 2], "Indices": [0, 1, 2]},
    {"Id": "Outside", "Masks": ["Mask"], "InvertedMask": true,
     "Vertices": [-1, -1, 0, 0, 3, -1, 2, 0, -1, 3, 0, 2], "Indices": [0, 1, 2]},
    {"Id": "OutsideAdded", "Masks": ["Mask"], "InvertedMask": true, "Additive": true,
     "Vertices": [-1, -1, 0, 0, 3, -1, 2, 0, -1, 3, 0, 2], "Indices": [0, 1, 2]}]})";

}  // namespace

void PrepareModelDraws(gfx::Device& device, ShaderCache& shaders) {
    shaders.Setup(device);
    const std::optional<Model> model = Model::Parse(kModelText);
    const gfx::TexturePtr texture = gfx::Texture::FromImage(gfx::Image(kSide, kSide, gfx::kWhite), /*mipmaps=*/true);
    if (!shaders.IsReady() || !model || !texture)
        return;
    Renderer renderer;
    renderer.BindTexture(0, texture);
    const gfx::StateGuard saved(device);
    // A screen has a depth and stencil surface, which the driver's code for a draw depends on even where it is not
    // used; a picture of its own has none.
    const gfx::DepthStencilPtr depthStencils[] = {nullptr, gfx::DepthStencil::Create(kSide, kSide)};
    for (const gfx::Format format : {gfx::Format::A8R8G8B8, gfx::Format::X8R8G8B8}) {
        const gfx::TexturePtr target = gfx::Texture::CreateRenderTarget(kSide, kSide, format);
        if (!target || !device.SetRenderTarget(0, target))
            continue;
        device.SetRenderTarget(1, nullptr);
        for (const gfx::DepthStencilPtr& depthStencil : depthStencils) {
            device.SetDepthStencil(depthStencil);
            for (const bool highPrecisionMask : {false, true})
                renderer.Draw(device, shaders, *model, {},
                              {.maskWidth = kSide, .maskHeight = kSide, .highPrecisionMask = highPrecisionMask});
        }
        device.ReadBack(target);
    }
}

}  // namespace puppet
