/*
 * Redirects a range of levels into a texture by swapping the device's targets between two draw
 * callbacks. `BeginCapture` saves the current targets, binds its own and clears the areas in use;
 * `EndCapture` rebuilds the lower mip levels and puts the saved targets back. `m_saved` is the
 * state of the whole cycle: it holds a value exactly while a capture is open. A pool shared by all
 * targets, behind a mutex, holds textures and surfaces made in advance, which `Create` takes when
 * they match. The mask at the end adds a step to `EndCapture` that draws the texture back through
 * its triangles.
 */
#include "qz2d/capture/priority_range_target.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "host/gfx/capture.h"
#include "host/gfx/device.h"
#include "host/gfx/texture.h"
#include "qz2d/immortal.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/render_stats.h"

using namespace QZ2D;

namespace {

constexpr gfx::Format kPreparedFormat = gfx::Format::A8R8G8B8;
/// As many parts as a frame of the field gives its lower levels, with room to spare.
constexpr std::size_t kRoomForAreas = 64;

/// Textures and depth and stencil surfaces with storage, for the targets that are made next.
struct PreparedTextures {
    // Guards both lists, as surfaces and textures may be offered from one thread while another
    // takes them.
    std::mutex mutex;
    std::vector<gfx::TexturePtr> textures;
    std::vector<gfx::DepthStencilPtr> surfaces;
};

PreparedTextures& GetPreparedTextures() {
    // The initialisation of a local static is thread-safe, so threads that come here first at the
    // same time still share one pool.
    static auto& prepared = MakeImmortal<PreparedTextures>();
    return prepared;
}

gfx::TexturePtr TakePreparedTexture(int width, int height, gfx::Format format, int levels) {
    PreparedTextures& prepared = GetPreparedTextures();
    const std::scoped_lock lock(prepared.mutex);
    // Only an exact match will do, the number of levels included: a 512x512 texture with 5 levels
    // is not taken for a target that wants 1. As the pool holds only `kPreparedFormat`, a target
    // of another format finds nothing here and makes its own.
    const auto found = std::ranges::find_if(prepared.textures, [&](const gfx::TexturePtr& texture) {
        return texture->Width() == width && texture->Height() == height && texture->Desc().format == format &&
               texture->LevelCount() == levels;
    });
    if (found == prepared.textures.end())
        return nullptr;
    // Moved out before the erase, which shifts later entries into this slot. Once erased, no other
    // target can take the same texture.
    gfx::TexturePtr texture = std::move(*found);
    prepared.textures.erase(found);
    return texture;
}

gfx::DepthStencilPtr TakePreparedSurface(int width, int height) {
    PreparedTextures& prepared = GetPreparedTextures();
    const std::scoped_lock lock(prepared.mutex);
    const auto found = std::ranges::find_if(prepared.surfaces, [&](const gfx::DepthStencilPtr& surface) {
        return surface->Bounds().Width() == width && surface->Bounds().Height() == height;
    });
    if (found == prepared.surfaces.end())
        return nullptr;
    gfx::DepthStencilPtr surface = std::move(*found);
    prepared.surfaces.erase(found);
    return surface;
}

void KeepPreparedTexture(gfx::TexturePtr texture) {
    PreparedTextures& prepared = GetPreparedTextures();
    const std::scoped_lock lock(prepared.mutex);
    prepared.textures.push_back(std::move(texture));
}

}  // namespace

void CPriorityRangeRenderTarget::PrepareTexture(int width, int height, int levels) {
    CDirectX& context = qz2d::GetRenderContext();
    if (!context.HasDevice() || !gfx::IsScreenDrawing())
        return;
    gfx::TexturePtr texture = gfx::Texture::CreateRenderTarget(width, height, kPreparedFormat, levels);
    if (!texture)
        return;
    // The texture joins the pool only after this call, so a `Create` on another thread cannot take
    // it before the device has prepared it.
    context.GetDevice().PrepareTexture(texture);
    KeepPreparedTexture(std::move(texture));
}

void CPriorityRangeRenderTarget::OfferTexture(int width, int height, int levels) {
    if (!qz2d::GetRenderContext().HasDevice())
        return;
    gfx::TexturePtr texture = gfx::Texture::CreateRenderTarget(width, height, kPreparedFormat, levels);
    // A texture that the loader does not accept is dropped here rather than pooled, so `Create`
    // never takes one whose storage was not at least asked for.
    if (texture && gfx::OfferForPreload(texture))
        KeepPreparedTexture(std::move(texture));
}

void CPriorityRangeRenderTarget::OfferDepthStencil(int width, int height) {
    if (!qz2d::GetRenderContext().HasDevice() || !gfx::IsScreenDrawing())
        return;
    gfx::DepthStencilPtr surface = gfx::DepthStencil::Create(width, height);
    if (!surface || !gfx::OfferForPreload(surface))
        return;
    PreparedTextures& prepared = GetPreparedTextures();
    const std::scoped_lock lock(prepared.mutex);
    prepared.surfaces.push_back(std::move(surface));
}

void CPriorityRangeRenderTarget::DropPreparedTextures() {
    PreparedTextures& prepared = GetPreparedTextures();
    const std::scoped_lock lock(prepared.mutex);
    // Only the pool's own references go. Whatever a target has taken was moved out of these lists
    // and stays with that target.
    prepared.textures.clear();
    prepared.surfaces.clear();
}

CPriorityRangeRenderTarget::CPriorityRangeRenderTarget() {
    m_areasToRebuild.reserve(kRoomForAreas);
    // Levels are drawn from high to low. With `m_low` 3 and `m_high` 6 the capture begins before
    // level 5 and ends after level 3. The test against `m_low` keeps an empty range, such as 5 to
    // 5, from starting at level 4. Both callbacks call virtual methods, so a derived class's
    // overrides run.
    m_beginHook = AddDrawCallback(DrawList::PreLevel, kMainScreenGroup, [this](int level) {
        if (m_enabled && level == m_high - 1 && level >= m_low)
            BeginCapture();
    });
    // A capture that has begun ends even when it was disabled meanwhile.
    m_endHook = AddDrawCallback(DrawList::PostLevel, kMainScreenGroup, [this](int level) {
        if (m_saved && (level == m_low || level == 0))
            EndCapture();
    });
}

CPriorityRangeRenderTarget::~CPriorityRangeRenderTarget() {
    // The callbacks hold `this`, so the hooks go before anything else. A capture that is still
    // open then gives the device its earlier targets back.
    m_beginHook = DrawHook();
    m_endHook = DrawHook();
    RestoreTargets();
}

bool CPriorityRangeRenderTarget::Create(int width, int height, int low, int high, bool mipmapped, bool withDepth,
                                        gfx::Color clearColor, float clearDepth, std::uint8_t clearStencil,
                                        gfx::Format format) {
    // Virtual, so a derived class resets its own state too. It also closes an open capture before
    // the texture that is bound for it is replaced.
    Release();
    const int levels = mipmapped ? m_mipLevels : 1;
    m_texture = TakePreparedTexture(width, height, format, levels);
    if (!m_texture)
        m_texture = gfx::Texture::CreateRenderTarget(width, height, format, levels);
    m_depth = withDepth ? TakePreparedSurface(width, height) : nullptr;
    // Remembered because a surface from the pool was already offered to the loader, and is not
    // offered again below.
    const bool depthPrepared = m_depth != nullptr;
    if (withDepth && !m_depth)
        m_depth = gfx::DepthStencil::Create(width, height);
    // A missing surface is a failure only if depth was asked for. After the release there is no
    // texture, and `BeginCapture` then refuses.
    if (!m_texture || (withDepth && !m_depth)) {
        Release();
        return false;
    }
    // The device's loader gives the surface its pages before the first capture clears it, which would otherwise
    // fault on each of them in its frame.
    if (m_depth && !depthPrepared && gfx::IsScreenDrawing())
        gfx::OfferForPreload(m_depth);
    if (mipmapped && m_levelsApart) {
        // If no atlas comes back, `RebuildMips` falls back to the texture's own levels.
        m_levelAtlas = gfx::MakeLevelAtlas(*m_texture);
        if (m_levelAtlas && gfx::IsScreenDrawing())
            gfx::OfferForPreload(m_levelAtlas.texture);
    }
    m_low = low;
    m_high = high;
    m_size = {width, height};
    m_whole = m_texture->Bounds();
    m_clearColor = clearColor;
    m_clearDepth = clearDepth;
    m_clearStencil = clearStencil;
    // Stored last: on a first `Create` the begin callback sees true only once the range, textures
    // and clear values are in place.
    m_enabled = true;
    return true;
}

bool CPriorityRangeRenderTarget::CreateMipmapped(int width, int height, int low, int high, bool withDepth,
                                                 gfx::Color clearColor, gfx::Format format) {
    return Create(width, height, low, high, true, withDepth, clearColor, 1, 0, format);
}

bool CPriorityRangeRenderTarget::CreateMipmappedColor(int width, int height, int low, int high, gfx::Color clearColor) {
    return CreateMipmapped(width, height, low, high, false, clearColor);
}

void CPriorityRangeRenderTarget::Release() {
    RestoreTargets();
    m_texture = nullptr;
    m_depth = nullptr;
    m_levelAtlas = {};
}

bool CPriorityRangeRenderTarget::BeginCapture() {
    CDirectX& context = qz2d::GetRenderContext();
    // An open capture must not begin again, or the saved targets would be overwritten with this
    // object's own and the screen's would be lost.
    if (!m_texture || m_saved || !context.HasDevice() || (m_screensOnly && !gfx::IsScreenDrawing()))
        return false;
    gfx::Device& device = context.GetDevice();
    m_saved = {device.GetRenderTarget(0), device.GetDepthStencil()};
    device.SetRenderTarget(0, m_texture);
    device.SetDepthStencil(m_depth);
    context.FitTarget(m_size.width, m_size.height);
    device.State().samplers[0].mipFilter = gfx::Filter::Linear;
    // The clears act on the bound targets, so they come after the binding.
    for (const gfx::Rect& area : AreasToClear())
        Clear(area);
    // `Clear` leaves the scissor on its last area, which would cut off the layers drawn next.
    device.State().scissor.enabled = false;
    return true;
}

bool CPriorityRangeRenderTarget::EndCapture() {
    if (!m_saved)
        return false;
    // `m_saved` is only set when there is a texture, and `Release` resets it before dropping that
    // texture, so `m_texture` is not null here.
    if (m_texture->LevelCount() > 1)
        RebuildMips();
    RestoreTargets();
    return true;
}

gfx::Rect CPriorityRangeRenderTarget::AlignToMips(const gfx::Rect& area) const {
    // One texel of the smallest level covers this many texels of level 0. With 5 levels it is 16,
    // so edges 5 to 37 become 0 to 48, or 0 to 40 if the target is only 40 wide. Division
    // truncates toward zero, so edges are expected not to be negative.
    const int grid = 1 << (m_texture->LevelCount() - 1);
    const auto down = [grid](int edge) { return edge / grid * grid; };
    const auto up = [&](int edge, int limit) { return std::min(down(edge + grid - 1), limit); };
    return {down(area.left), down(area.top), up(area.right, m_size.width), up(area.bottom, m_size.height)};
}

void CPriorityRangeRenderTarget::Clear(const gfx::Rect& area) const {
    gfx::Device& device = qz2d::GetRenderContext().GetDevice();
    device.State().scissor = {.enabled = true, .rect = area};
    device.Clear(m_depth ? gfx::ClearValues{m_clearColor, m_clearDepth, m_clearStencil}
                         : gfx::ClearValues{m_clearColor});
}

void CPriorityRangeRenderTarget::ClearBetweenDraws(const gfx::Rect& area) const {
    gfx::Device& device = qz2d::GetRenderContext().GetDevice();
    const gfx::Surface target = device.GetRenderTarget(0);
    const gfx::DepthStencilPtr depth = device.GetDepthStencil();
    const gfx::Viewport viewport = device.State().viewport;
    const gfx::ScissorState scissor = device.State().scissor;
    // Something drawn within the capture may have bound other targets. They are swapped only in
    // that case, which spares the usual one two changes of target.
    const bool isElsewhere = target != gfx::Surface{m_texture, 0} || depth != m_depth;
    if (isElsewhere) {
        device.SetRenderTarget(0, m_texture);
        device.SetDepthStencil(m_depth);
    }
    device.State().viewport = {0, 0, m_size.width, m_size.height};
    Clear(area);
    if (isElsewhere) {
        device.SetRenderTarget(0, target);
        device.SetDepthStencil(depth);
    }
    device.State().viewport = viewport;
    device.State().scissor = scissor;
}

void CPriorityRangeRenderTarget::RebuildMips() {
    m_areasToRebuild.clear();
    // Widened to whole texels of the smallest level, as a texel that straddles an edge is made
    // from level 0 on both sides of it.
    for (const gfx::Rect& area : AreasToMip())
        m_areasToRebuild.push_back(AlignToMips(area));
    gfx::Device& device = qz2d::GetRenderContext().GetDevice();
    if (m_levelAtlas)
        device.RebuildLevelsApart(m_texture, m_areasToRebuild, m_levelAtlas);
    else
        device.RebuildLevels(m_texture, m_areasToRebuild);
}

void CPriorityRangeRenderTarget::RestoreTargets() {
    if (!m_saved)
        return;
    CDirectX& context = qz2d::GetRenderContext();
    // Without a device there is nothing to bind to, but the saved targets are let go all the same,
    // so that a later capture can begin.
    if (context.HasDevice()) {
        context.GetDevice().SetRenderTarget(0, m_saved->color);
        context.GetDevice().SetDepthStencil(m_saved->depth);
        const gfx::Rect bounds = m_saved->color.Bounds();
        context.FitTarget(bounds.Width(), bounds.Height());
    }
    m_saved.reset();
}

bool CPriorityRangeMask::CreateMask(int width, int height, int low, int high) {
    return CreateMipmappedColor(width, height, low, high, gfx::kTransparent);
}

void CPriorityRangeMask::AddTriangle(PointF first, PointF second, PointF third) {
    // Texture coordinates are fixed here from the present size, so a mask made anew at another
    // size needs its triangles added again. The half pixel shift maps x 400.5 on a target 800 wide
    // to 0.5. Without a texture the size counts as 1, which only avoids a division by zero.
    const auto width = static_cast<float>(GetTexture() ? GetWidth() : 1);
    const auto height = static_cast<float>(GetTexture() ? GetHeight() : 1);
    for (const PointF point : {first, second, third})
        m_triangles.push_back({point.x, point.y, 0, gfx::kWhite, (point.x - 0.5f) / width, (point.y - 0.5f) / height});
}

bool CPriorityRangeMask::EndCapture() {
    // The base method comes first: it finishes the lower levels and rebinds the earlier targets,
    // so the triangles read the texture while drawing elsewhere. Without triangles the captured
    // layers do not show at all, yet the capture still counts as ended.
    if (!CPriorityRangeRenderTarget::EndCapture())
        return false;
    if (m_triangles.empty())
        return true;
    CDirectX& context = qz2d::GetRenderContext();
    context.PrepareOwnDrawing();
    context.BindTexture(GetTexture(), gfx::Filter::Linear, gfx::Filter::Linear);
    context.GetDevice().Draw(gfx::Primitive::TriangleList, m_triangles);
    qz2d::GetRenderStats().AddDraw(gfx::Primitive::TriangleList, m_triangles);
    return true;
}
