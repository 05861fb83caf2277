/*
 * Lets layers be drawn into a texture and puts the device's target and view back afterwards.
 * Create takes a matching pair of textures from a shared list that Offer fills, or makes its own.
 * Begin saves the current target and redirects drawing to m_drawn; End has Straighten convert that
 * into m_texture and then restores what was saved. When there is no shader, m_drawn stays null and
 * drawing goes directly into m_texture.
 */
#include "qz2d/render/render_target_texture.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "host/gfx/device.h"
#include "platform/graphics/render_targets.h"
#include "qz2d/effects/post_effect.h"
#include "qz2d/immortal.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/shader_sources.h"

namespace QZ2D {
namespace {

constexpr const char* kStraightenName = "StraightenPicture";
/// The driver's code differs with whether a picture's sides are powers of two: one is, and three, as most pictures'
/// sides, is not.
constexpr int kSides[] = {1, 3};

/// The shown texture and the one drawn into, of one picture.
struct OfferedPicture {
    gfx::TexturePtr shown;
    gfx::TexturePtr drawn;
};

// Shared by all threads, so the vector is only touched with the mutex held.
struct OfferedPictures {
    std::mutex mutex;
    std::vector<OfferedPicture> pictures;
};

OfferedPictures& GetOfferedPictures() {
    static auto& offered = MakeImmortal<OfferedPictures>();
    return offered;
}

// Only an exact size matches. The pair leaves the list under the same lock that found it, so two
// callers cannot get the same textures.
std::optional<OfferedPicture> TakeOfferedPicture(int width, int height) {
    OfferedPictures& offered = GetOfferedPictures();
    const std::scoped_lock lock(offered.mutex);
    const auto found = std::ranges::find_if(offered.pictures, [&](const OfferedPicture& picture) {
        return picture.shown->Width() == width && picture.shown->Height() == height;
    });
    if (found == offered.pictures.end())
        return std::nullopt;
    OfferedPicture picture = std::move(*found);
    offered.pictures.erase(found);
    return picture;
}

}  // namespace

void CRenderTargetTexture::Offer(int width, int height) {
    if (!qz2d::GetRenderContext().HasDevice())
        return;
    OfferedPicture picture{gfx::Texture::CreateRenderTarget(width, height),
                           gfx::Texture::CreateRenderTarget(width, height)};
    // A pair is listed only if both of its textures were accepted. The lock is taken after this,
    // so creating textures does not hold up other threads.
    if (!picture.shown || !picture.drawn || !gfx::OfferForPreload(picture.shown) ||
        !gfx::OfferForPreload(picture.drawn))
        return;
    OfferedPictures& offered = GetOfferedPictures();
    const std::scoped_lock lock(offered.mutex);
    offered.pictures.push_back(std::move(picture));
}

void CRenderTargetTexture::DropOffered() {
    OfferedPictures& offered = GetOfferedPictures();
    const std::scoped_lock lock(offered.mutex);
    offered.pictures.clear();
}

void CRenderTargetTexture::DrawOnce() {
    gfx::Device& device = qz2d::GetRenderContext().GetDevice();
    // Outlives the pictures made in the loop, so the state is put back after the last of them has
    // ended its drawing.
    const gfx::StateGuard keeper(device);
    for (const int side : kSides) {
        CRenderTargetTexture picture;
        if (!picture.Create(side, side))
            return;
        picture.Begin();
        picture.End();
        // Reading it back waits until the driver has drawn it.
        device.ReadBack(picture.GetTexture());
    }
}

bool CRenderTargetTexture::Create(int width, int height) {
    // Ends any drawing still under way and drops the old textures, so that a repeated Create
    // starts from nothing.
    Release();
    CDirectX& context = qz2d::GetRenderContext();
    if (context.HasDevice())
        m_straighten = Graphics::GetSharedPixelShader(context.GetDevice(), kStraightenName, kStraightenShader);
    // Taken even if the shader is absent; the pair's second texture is then let go unused.
    std::optional<OfferedPicture> offered = TakeOfferedPicture(width, height);
    m_texture = offered ? std::move(offered->shown) : gfx::Texture::CreateRenderTarget(width, height);
    // Without the shader the layers are drawn straight into the picture, and keep their weighed colour.
    if (m_texture && m_straighten)
        m_drawn = offered ? std::move(offered->drawn) : gfx::Texture::CreateRenderTarget(width, height);
    // All or nothing: a shader without its second texture counts as failure, and Release leaves
    // the object empty, so that a later Begin does nothing.
    if (!m_texture || (m_straighten && !m_drawn)) {
        Release();
        return false;
    }
    return true;
}

void CRenderTargetTexture::MarkDrawnEachFrame() const {
    for (const gfx::TexturePtr& texture : {m_texture, m_drawn}) {
        if (texture)
            texture->MarkDrawnEachFrame();
    }
}

void CRenderTargetTexture::Release() {
    // Must come first: End still needs both textures and the shader to finish the picture, and
    // moves the device off them before they are let go. If nothing was begun, it changes nothing
    // on the device.
    End();
    m_texture = nullptr;
    m_drawn = nullptr;
    m_straighten = nullptr;
}

void CRenderTargetTexture::Begin() {
    CDirectX& context = qz2d::GetRenderContext();
    // A second Begin before End is ignored; otherwise it would save the picture itself as the
    // target to return to.
    if (!m_texture || m_saved || !context.HasDevice())
        return;
    gfx::Device& device = context.GetDevice();
    // Read before any of the changes below, and in the order of Saved's fields, which the braces
    // fill by position.
    m_saved = {device.State().viewport,     device.GetRenderTarget(0), device.GetDepthStencil(),
               device.State().scissor.rect, context.GetRenderSize(),   context.ComposesAlpha()};
    context.ComposeAlpha(true);
    device.SetRenderTarget(0, m_drawn ? m_drawn : m_texture);
    device.SetDepthStencil(nullptr);
    context.FitTarget(m_texture->Width(), m_texture->Height());
}

void CRenderTargetTexture::End() {
    CDirectX& context = qz2d::GetRenderContext();
    if (m_saved && context.HasDevice()) {
        // Done while m_saved is still set and before the old target returns, as it changes the
        // device's target and state itself.
        if (m_drawn)
            Straighten();
        gfx::Device& device = context.GetDevice();
        context.ComposeAlpha(m_saved->composedAlpha);
        device.SetRenderTarget(0, m_saved->target);
        device.SetDepthStencil(m_saved->depthStencil);
        // Viewport and scissor follow the target, so that nothing that setting it does to them
        // remains.
        device.State().viewport = m_saved->viewport;
        device.State().scissor.rect = m_saved->scissor;
        context.SetRenderSize(m_saved->renderSize.width, m_saved->renderSize.height);
        // The projection is not saved but built again from the render size, so the size has to be
        // set first.
        context.SetOrthoProjection();
    }
    // Also reached when the device is gone: the saved surfaces are then let go without being
    // restored.
    m_saved.reset();
}

// Goes from one texture to another because a texture cannot be read while it is the target. Colour
// 0.8 at coverage 0.5 lies in m_drawn as 0.4 and comes out as 0.8 again.
void CRenderTargetTexture::Straighten() const {
    gfx::Device& device = qz2d::GetRenderContext().GetDevice();
    const auto keeper = PlayVideo::Direct3DUtils::PushRenderTarget(device, m_texture);
    // Unblended, texel for pixel.
    device.State() = {};
    device.SetRenderTarget(0, m_texture);
    // Set after the state was cleared, which would have removed it.
    device.State().pixelShader = m_straighten;
    PlayVideo::Direct3DUtils::DrawScreenQuad(device, m_drawn, 0, m_texture->Width(), m_texture->Height());
}

}  // namespace QZ2D
