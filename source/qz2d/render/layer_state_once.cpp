#include "qz2d/render/layer_state_once.h"

#include <array>
#include <span>

#include "host/gfx/device.h"
#include "host/gfx/image.h"
#include "host/gfx/texture.h"
#include "qz2d/render/render_context.h"

namespace QZ2D {
namespace {

/// Not a power of two.
constexpr int kSide = 3;

}  // namespace

void DrawLayerStateOnce(CDirectX& context) {
    gfx::Device& device = context.GetDevice();
    const gfx::TexturePtr target = gfx::Texture::CreateRenderTarget(kSide, kSide, gfx::Format::A8R8G8B8);
    const gfx::TexturePtr picture = gfx::Texture::FromImage(gfx::Image(kSide, kSide, gfx::kWhite));
    if (!target || !picture)
        return;
    const gfx::StateGuard keeper(device);
    if (!device.SetRenderTarget(0, target))
        return;
    device.SetDepthStencil(nullptr);
    context.SetDefaultRenderStates();
    context.SetDefaultShaders();
    context.BindTexture(picture, gfx::Filter::Linear, gfx::Filter::Linear);
    constexpr float kFar = kSide;
    const std::array<gfx::TexturedVertex, 3> triangle{
        {{0, 0, 0, gfx::kWhite, 0, 0}, {kFar, 0, 0, gfx::kWhite, 1, 0}, {0, kFar, 0, gfx::kWhite, 0, 1}}};
    device.Draw(gfx::Primitive::TriangleList, std::span<const gfx::TexturedVertex>(triangle));
    // Reading it back waits until the driver has drawn it.
    device.ReadBack(target);
}

}  // namespace QZ2D
