/*
 * Turns state, draws, clears and copies into driver work on the device's own thread; CheckThread
 * refuses work from other threads. A draw or clear is offered to TakeDraw or TakeClear first, and
 * what is not held there goes on to DrawNow or ClearNow, which attach the targets. Before a
 * surface is read or written, the swap chains are told and a clear held back for it is carried
 * out. The constructor runs small examples of the usual paths once, before the loader starts.
 */
#include "host/gfx/gl/gl_device.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <utility>

#include "host/display/window.h"
#include "host/gfx/formats.h"
#include "host/gfx/gl/backend.h"
#include "host/gfx/gl/draw_placement.h"
#include "host/gfx/gl/driver_turn.h"
#include "host/gfx/gl/swap_chain.h"
#include "host/gfx/gl/texture_loader.h"
#include "host/gfx/gl/turn_watch.h"
#include "host/gfx/rects.h"
#include "host/gfx/storage.h"
#include "host/zel/log.h"

namespace gfx::gl {
namespace {

// Two gibibytes, from which AvailableTextureMemory takes what textures use.
constexpr std::uint64_t kTextureBudget = std::uint64_t{2} << 30;
/// More than a software driver's vertex array takes to be read the way that it keeps.
constexpr int kSettlingLayoutChanges = 16;

// Set by the constructor and null again once the destructor has begun its work; Current reads it
// without a check of the thread.
std::atomic<GlDevice*> g_current = nullptr;

/// The driver's objects that the device keeps, made in a turn. The sanitized builds watch every call into the driver
/// for one outside a turn, from before the device's first.
std::unique_ptr<Backend> MakeBackend(const display::Output& output) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    WatchDriverTurns();
#endif
    const DriverTurn driver;
    return std::make_unique<Backend>(output.IsSoftware());
}

bool HoldsColors(const Surface& surface) {
    // The bounds are asked first, so the texture is looked at only where there is an area.
    return !surface.Bounds().IsEmpty() && gfx::HoldsColors(surface.texture->Desc().format);
}

/// The part of a surface that a copy or fill names; nothing when it cannot have it.
std::optional<Rect> PartOf(const Surface& surface, const std::optional<Rect>& rect) {
    // No rectangle means the whole surface. A part that reaches over the edge is refused, not
    // cropped.
    const Rect part = rect.value_or(surface.Bounds());
    if (!HoldsColors(surface) || part.IsEmpty() || !surface.Bounds().Contains(part))
        return std::nullopt;
    return part;
}

Rect AreaOf(const Viewport& viewport) {
    return {viewport.x, viewport.y, viewport.x + viewport.width, viewport.y + viewport.height};
}

bool WritesDepth(const RenderState& state) {
    return state.depth.enabled && state.depth.write;
}

// An enabled stencil whose three operations all keep the value only tests, and writes nothing.
bool WritesStencil(const RenderState& state) {
    const StencilState& stencil = state.stencil;
    return stencil.enabled &&
           (stencil.pass != StencilOp::Keep || stencil.fail != StencilOp::Keep || stencil.depthFail != StencilOp::Keep);
}

/// Takes the depth and stencil out of a clear that would change neither, and notes what the surface
/// will hold.
void ReduceClear(DepthStencil& surface, const Rect& area, ClearValues& values) {
    DepthStencil::Storage& storage = surface.GetStorage();
    // Both values go together: if the depth is known to match but the stencil is not, both are
    // still cleared. After a whole clear to depth 1, a second clear to depth 1 is left out.
    if ((!values.depth || values.depth == storage.uniformDepth) &&
        (!values.stencil || values.stencil == storage.uniformStencil)) {
        values = {.color = values.color};
        return;
    }
    // A clear of a part leaves old and new values side by side, so the surface has no single value
    // any more and the next clear cannot be left out.
    const bool whole = area.Contains(surface.Bounds());
    if (values.depth)
        storage.uniformDepth = whole ? values.depth : std::nullopt;
    if (values.stencil)
        storage.uniformStencil = whole ? values.stencil : std::nullopt;
}

}  // namespace

GlDevice::GlDevice(std::shared_ptr<display::Output> output)
    : m_output(std::move(output)), m_backend(MakeBackend(*m_output)) {
    g_current = this;
    SetHeldTexelsWatcher(&GlDevice::BeforeHeldTexelsChange);
    SettleVertexArrayOnce();
    DrawPlainStateOnce();
    GenerateMipsOnce();
    FillPartOnce();
    RebuildLevelsOnce();
    // Started last, so the runs above have no loader beside them. It is given the uploader's
    // Released(), which is why the destructor ends the loader before the backend.
    m_loader = TextureLoader::Start(*m_output, m_backend->uploader.Released());
}

// Draws 16 times, changing the vertex layout at each draw, so that the driver's vertex array has
// settled before the first real draw. Without a target it gives up quietly, and the device works
// all the same.
void GlDevice::SettleVertexArrayOnce() {
    const TexturePtr target = Texture::CreateRenderTarget(1, 1, Format::A8R8G8B8);
    if (!target || !SetRenderTarget(0, target))
        return;
    // Triangles of no area, so nothing is drawn, in two layouts by turns.
    const std::array<ScreenColorVertex, 3> colored{};
    const std::array<PositionVertex, 3> plain{};
    // Each round makes two changes, one for each draw, so 16 changes take eight rounds.
    for (int change = 0; change < kSettlingLayoutChanges; change += 2) {
        Draw(Primitive::TriangleList, colored);
        Draw(Primitive::TriangleList, plain);
    }
    m_backend->stream.Finish();
    // Lets go of the small target, and of the 1 by 1 viewport and scissor that SetRenderTarget
    // derived from it.
    m_targets = {};
    m_state = {};
}

// Sends one draw with the default state through the whole path, program, textures, targets and
// raster state included. Its triangle has an area, unlike those of SettleVertexArrayOnce.
void GlDevice::DrawPlainStateOnce() {
    constexpr Color kAnyColor = 0xFFFFFFFF;
    const TexturePtr target = Texture::CreateRenderTarget(1, 1, Format::A8R8G8B8);
    if (!target || !SetRenderTarget(0, target))
        return;
    const std::array<ScreenColorVertex, 3> triangle{
        {{0, 0, 0, 1, kAnyColor}, {1, 0, 0, 1, kAnyColor}, {0, 1, 0, 1, kAnyColor}}};
    Draw(Primitive::TriangleList, triangle);
    m_backend->stream.Finish();
    m_targets = {};
    m_state = {};
}

void GlDevice::GenerateMipsOnce() {
    // The driver's code differs for a side that is a power of two and one that is not, and for the level made from
    // level 0 and those made from a lower one: these make each level in each of those ways.
    for (const int side : {4, 6}) {
        // Side 4 gives levels of 4, 2 and 1, side 6 gives 6, 3 and 1: level 1 comes from level 0,
        // and level 2 from level 1.
        const TexturePtr texture = Texture::FromImage(Image(side, side, kWhite), /*mipmaps=*/true);
        if (!texture)
            return;
        m_backend->uploader.GenerateMips(*texture);
    }
    m_backend->stream.Finish();
}

// Fills one pixel of four, so that the clear covers a part and not the whole target, once in a
// format with alpha and once in one without.
void GlDevice::FillPartOnce() {
    constexpr int kSide = 2;
    constexpr Rect kPart = {0, 0, 1, 1};
    for (const Format format : {Format::A8R8G8B8, Format::X8R8G8B8}) {
        if (const TexturePtr target = Texture::CreateRenderTarget(kSide, kSide, format))
            ColorFill(target, kPart, kBlack);
    }
    m_backend->stream.Finish();
    m_targets = {};
}

// Also makes the shader and the corner storage that RebuildLevels and RebuildLevelsApart use
// later, so it has to run before either is called from outside.
void GlDevice::RebuildLevelsOnce() {
    // A program that reads a constant stays off a software rasteriser's fast path for plain 2D draws, whose filter
    // rounds down where the driver's own copies round to the nearest: the levels come out as those copies made them.
    m_levelShader =
        CreatePixelShader("lower level", "void main() { oColor = texture(s0, vTexCoord) * pc[0]; }", nullptr);
    constexpr std::size_t kRoomForAreas = 64;
    constexpr std::size_t kCornersOfAnArea = 6;
    // An atlas of the lower levels takes those of four levels at once.
    constexpr std::size_t kLevelsAtOnce = 4;
    // Room for 64 * 6 * 4 = 1536 corners. The vector is cleared between uses but keeps its
    // storage, so calls within that size allocate nothing for it.
    m_levelCorners.reserve(kRoomForAreas * kCornersOfAnArea * kLevelsAtOnce);
    // The driver's code differs with whether the sides are powers of two: a screen's capture's are not.
    constexpr struct {
        int side;
        int levels;
    } kPictures[] = {{16, 5}, {6, 2}};
    // Side 16 with five levels goes down through 8, 4 and 2 to 1; side 6 with two levels makes one
    // of 3.
    for (const auto& [side, levels] : kPictures) {
        const Rect area = {0, 0, side, side};
        if (const TexturePtr target = Texture::CreateRenderTarget(side, side, Format::A8R8G8B8, levels))
            RebuildLevels(target, std::span(&area, 1));
    }
    m_backend->stream.Finish();
    // Nothing holds the picture on to the first frame.
    m_backend->framebuffers.Attach({});
    m_passTarget = {};
    // Comes after the attachment and the pass target have let go, since a reference held by either
    // would keep the picture alive.
    m_backend->textures.ReleaseUnowned();
    m_backend->uploader.DeleteReleased();
}

// The order matters: the loader ends first, as it works with the uploader's objects. The watcher
// and the current device are cleared before anything they would reach goes away. The state and
// targets drop their surfaces while the backend still exists, the backend goes within a turn, and
// the output is detached when no driver object of the backend is left.
GlDevice::~GlDevice() {
    m_loader.reset();
    SetHeldTexelsWatcher(nullptr);
    g_current = nullptr;
    m_state = {};
    m_targets = {};
    m_depthStencil = nullptr;
    {
        const DriverTurn driver;
        m_backend.reset();
    }
    m_output->Detach();
}

GlDevice* GlDevice::Current() {
    return g_current;
}

// The device keeps only a weak reference, so the caller's pointer decides how long the chain
// lives. A second chain for the same screen takes the first one's place in the device's list. The
// callback holds the bare device, so a chain must not present after the device is gone.
SwapChainPtr GlDevice::CreateSwapChain(display::Window& window, int width, int height, bool verticalSync) {
    TexturePtr backBuffer = Texture::CreateRenderTarget(width, height, Format::X8R8G8B8);
    if (!backBuffer)
        return nullptr;
    const display::Screen screen = window.GetScreen();
    const auto onPresent = [this, screen] {
        EndScreenDraws();
        // A clear that no later draw or read has called for is still owed to its target, and is
        // carried out here.
        if (m_heldClear)
            ClearHeldBack();
        m_drawsInPass = 0;
        m_backend->textures.ReleaseUnowned();
        m_backend->uploader.DeleteSomeReleased();
        // Frames are counted by the main screen alone; another screen's present does not end one
        // for the filter.
        if (screen == display::Screen::Main)
            m_filter.EndFrame();
    };
    auto chain =
        std::make_shared<GlSwapChain>(*m_backend, *m_output, screen, std::move(backBuffer), verticalSync, onPresent);
    m_chains[static_cast<int>(screen)] = chain;
    return chain;
}

template <class ShaderType>
std::shared_ptr<ShaderType> GlDevice::CreateShader(std::string_view name, std::string_view source,
                                                   std::string* errors) {
    auto shader = std::make_shared<ShaderType>(name, source);
    // Only the device's thread can check the source with the driver. On another thread the shader
    // is returned unchecked, with empty errors.
    const std::string complaints = IsOwnThread() ? m_backend->programs.Check(*shader) : std::string();
    if (errors)
        *errors = complaints;
    return complaints.empty() ? shader : nullptr;
}

VertexShaderPtr GlDevice::CreateVertexShader(std::string_view name, std::string_view source, std::string* errors) {
    return CreateShader<VertexShader>(name, source, errors);
}

PixelShaderPtr GlDevice::CreatePixelShader(std::string_view name, std::string_view source, std::string* errors) {
    return CreateShader<PixelShader>(name, source, errors);
}

bool GlDevice::SetRenderTarget(int index, const Surface& target) {
    if (index < 0 || index >= kRenderTargetCount || !CheckThread("SetRenderTarget"))
        return false;
    // An empty target is accepted and unbinds the slot; one that is set must have an area and have
    // been made as a render target.
    if (target && (target.Bounds().IsEmpty() || target.texture->Desc().usage != Usage::RenderTarget))
        return false;
    m_targets[index] = target;
    // A new first target resets the viewport and scissor to its whole area, so callers set their
    // own afterwards. The second target and an unbinding leave both as they are.
    if (index == 0 && target) {
        const Rect bounds = target.Bounds();
        m_state.viewport = {0, 0, bounds.right, bounds.bottom};
        m_state.scissor.rect = bounds;
    }
    return true;
}

void GlDevice::Clear(const ClearValues& wanted) {
    if (!CheckThread("Clear"))
        return;
    Rect area = Intersection(m_targets[0].Bounds(), AreaOf(m_state.viewport));
    if (m_state.scissor.enabled)
        area = Intersection(area, m_state.scissor.rect);
    if (area.IsEmpty())
        return;
    // Held means that the clear was kept for later and nothing is drawn now. With No it is an
    // ordinary clear, and BeforeUse is told which surfaces it touches. Any other answer goes
    // straight on to ClearNow.
    const Taken taken = TakeClear(wanted, area);
    if (taken == Taken::Held)
        return;
    if (taken == Taken::No)
        BeforeUse(m_targets[0], {}, nullptr, wanted.depth || wanted.stencil ? m_depthStencil : nullptr);
    ClearNow(wanted);
}

// Works out the area from the state that is set when it runs, not from what Clear saw. A viewport
// of 100 by 100 at 600, 400 on a target of 640 by 480 leaves {600, 400, 640, 480}.
void GlDevice::ClearNow(const ClearValues& wanted) {
    Rect area = Intersection(m_targets[0].Bounds(), AreaOf(m_state.viewport));
    if (m_state.scissor.enabled)
        area = Intersection(area, m_state.scissor.rect);
    if (area.IsEmpty())
        return;

    ClearValues values = wanted;
    const bool clearsDepthStencil = m_depthStencil && (values.depth || values.stencil);
    // Depth cleared together with colour belongs to the frame and may be skipped with it. Cleared
    // alone it may serve later frames, so DrawVertices and DropsDraws keep the draws that concern
    // it.
    if (clearsDepthStencil)
        m_depthStencil->GetStorage().belongsToFrame = values.color.has_value();
    // With colour, the whole clear is dropped when its targets are skipped, its depth included.
    // Without colour it is dropped only if there is no depth or stencil to clear.
    if (values.color ? SkipsTargets() : !clearsDepthStencil)
        return;

    if (clearsDepthStencil) {
        // What the loader's clear left is known once the surface is taken from it.
        Uploader::TakeFromLoader(*m_depthStencil);
        ReduceClear(*m_depthStencil, area, values);
    } else {
        values = {.color = values.color};
    }
    // Asked after ReduceClear, so that a clear whose depth and stencil change nothing can still be
    // held back as one of colour alone.
    if (DefersClear(area, values))
        return;
    // A clear that leaves the depth and stencil as they are is a clear of colour alone, drawn as one without them.
    AttachTargets(true, values.depth || values.stencil);
    m_backend->framebuffers.Clear(area, values);
}

// Holds back a clear of colour alone over the whole of a single target that is shown on screen,
// and returns true if it did. Such a clear needs no state but target and colour, so ClearHeldBack
// can carry it out later.
bool GlDevice::DefersClear(const Rect& area, const ClearValues& values) {
    const Surface& target = m_targets[0];
    if (!values.color || values.depth || values.stencil || m_targets[1] || !target.texture->IsShownOnScreen() ||
        area != target.Bounds())
        return false;
    // One clear is held at a time. One for another target is carried out first; one for the same
    // target is replaced, so black followed by white draws only white.
    if (m_heldClear && m_heldClear->target != target)
        ClearHeldBack();
    m_heldClear = HeldClear{target, *values.color};
    return true;
}

void GlDevice::ClearHeldBack() {
    // Callers check that a clear is held, as the value is taken without a test. The member is
    // emptied first, so nothing called below finds the clear still waiting.
    const HeldClear held = *std::exchange(m_heldClear, std::nullopt);
    for (const auto& known : m_chains) {
        if (const auto chain = known.lock())
            chain->BeforeWrite(held.target);
    }
    // Attaches directly and counts the write here, where AttachTargets would take the targets that
    // are set now. The held target stays attached afterwards, so writers call BeforeWrite ahead of
    // their own attach.
    Attach(held.target, {}, false);
    ++held.target.texture->GetStorage().writes;
    m_backend->framebuffers.Clear(held.target.Bounds(), {.color = held.color});
}

void GlDevice::DrawVertices(Primitive primitive, const VertexLayout& layout, std::span<const std::byte> vertices,
                            std::optional<std::span<const std::uint16_t>> indices) {
    if (!CheckThread("Draw") || !m_targets[0] || AreaOf(m_state.viewport).IsEmpty())
        return;
    DepthStencil::Storage* depthStencil = m_depthStencil ? &m_depthStencil->GetStorage() : nullptr;
    const bool writesDepth = depthStencil && WritesDepth(m_state);
    const bool writesStencil = depthStencil && WritesStencil(m_state);
    // A draw that writes depth or stencil kept beyond the frame is made even if its colour targets
    // are skipped, since a later frame may need what it writes.
    const bool outlastsFrame = (writesDepth || writesStencil) && !depthStencil->belongsToFrame;
    // SkipsTargets stands first, so the filter notes the targets even where the depth decides.
    if (SkipsTargets() && !outlastsFrame)
        return;

    const Geometry geometry = {primitive, layout, vertices, indices};
    if (!geometry.IsValid() || geometry.PrimitiveCount() == 0)
        return;
    const Taken taken = TakeDraw(geometry);
    if (taken == Taken::Held)
        return;
    // The depth and stencil count as used only if the state tests them; a surface that is merely
    // set is not passed on.
    if (taken == Taken::No) {
        const bool testsDepthStencil = m_state.depth.enabled || m_state.stencil.enabled;
        BeforeUse(m_targets[0], {}, &m_state, testsDepthStencil ? m_depthStencil : nullptr);
        BeforeUse(m_targets[1], {});
    }
    DrawNow(geometry);
}

// Reads the state anew, so it draws with what is set when it runs. Without a program it returns
// before anything is attached or counted, and what is known of the depth stays valid.
void GlDevice::DrawNow(const Geometry& geometry) {
    DepthStencil::Storage* depthStencil = m_depthStencil ? &m_depthStencil->GetStorage() : nullptr;
    const bool writesDepth = depthStencil && WritesDepth(m_state);
    const bool writesStencil = depthStencil && WritesStencil(m_state);
    const Program* program = m_backend->programs.Use(m_state, geometry.layout.position == PositionKind::Screen);
    if (!program)
        return;
    m_backend->textures.Apply(m_state, *program);
    // The second target is attached only if the program writes to it; otherwise the draw is one
    // with a single target.
    AttachTargets(program->writesSecondTarget, m_state.depth.enabled || m_state.stencil.enabled);
    m_backend->raster.Apply(m_state, m_targets[0].Bounds());
    m_backend->stream.Append(geometry);
    ++m_drawsInPass;

    // The surface may now hold different values in different places, so ReduceClear must not leave
    // out the next clear on the strength of the old one.
    if (writesDepth)
        depthStencil->uniformDepth.reset();
    if (writesStencil)
        depthStencil->uniformStencil.reset();
}

void GlDevice::PrepareDraws(const VertexLayout& layout) {
    // Looks the program up by the same state and kind of position as DrawNow, so the state has to
    // be set as for the draws to come.
    if (CheckThread("PrepareDraws"))
        m_backend->programs.Prepare(m_state, layout.position == PositionKind::Screen);
}

void GlDevice::EndPass() {
    if (!CheckThread("EndPass"))
        return;
    // While draws to the screen's target are being taken, the end of the pass is recorded in order
    // among them. If they are held, the driver is not told now; otherwise it is both recorded and
    // carried out.
    if (m_screenDraws.IsTaking() && m_targets[0] == m_screenDraws.Target()) {
        m_screenDraws.Add().kind = ScreenDraw::Kind::EndPass;
        if (m_holdsScreenDraws) {
            m_drawsInPass = 0;
            return;
        }
    }
    EndPassNow();
}

void GlDevice::EndPassNow() {
    m_drawsInPass = 0;
    if (m_output->IsSoftware())
        m_backend->stream.EndPass();
}

// True only if the first target is set and skipped, the second is skipped or not set, and no depth
// or stencil is set that outlasts the frame.
bool GlDevice::DropsDraws() const {
    const bool keepsDepthStencil = m_depthStencil && !m_depthStencil->GetStorage().belongsToFrame;
    const auto skips = [&](const Surface& target) {
        return target && (target == m_covered || m_filter.SkipsAlways(target));
    };
    return skips(m_targets[0]) && (!m_targets[1] || skips(m_targets[1])) && !keepsDepthStencil;
}

bool GlDevice::StretchRect(const Surface& source, const std::optional<Rect>& sourceRect, const Surface& destination,
                           const std::optional<Rect>& destinationRect, Filter filter) {
    const auto from = PartOf(source, sourceRect);
    const auto to = PartOf(destination, destinationRect);
    // Within one surface the two parts must not overlap: {0, 0, 10, 10} to {5, 5, 15, 15} is
    // refused, and to {10, 0, 20, 10} is allowed.
    if (!from || !to || !CheckThread("StretchRect") || (source == destination && !Intersection(*from, *to).IsEmpty()))
        return false;

    BeforeUse(destination, source);
    BeforeRead(source);
    const bool isWhole = from == source.Bounds() && to == destination.Bounds();
    // A whole copy into a chain's back buffer is left to the chain, which is given the source and
    // filter. A copy of a part, or into another surface, is made here.
    for (const auto& known : m_chains) {
        if (const auto chain = known.lock(); chain && isWhole && chain->Owns(destination)) {
            chain->CopyLater(source, filter);
            return true;
        }
    }
    // A skipped destination still counts as success, so callers cannot tell that nothing was
    // copied.
    if (!Skips(destination)) {
        BeforeWrite(destination);
        m_backend->framebuffers.Copy(source, *from, destination, *to, filter);
    }
    return true;
}

bool GlDevice::ColorFill(const Surface& surface, const std::optional<Rect>& rect, Color color) {
    const auto area = PartOf(surface, rect);
    if (!area)
        return false;
    // Other threads, and textures that are not render targets, go through the texture's own Write
    // with a picture of one colour, which needs no attachment.
    if (!IsOwnThread() || surface.texture->Desc().usage != Usage::RenderTarget) {
        const Image fill(area->Width(), area->Height(), color);
        return surface.texture->Write(*area, std::as_bytes(std::span(fill.pixels)), 0, surface.level);
    }
    if (!Skips(surface)) {
        BeforeUse(surface, {});
        BeforeWrite(surface);
        m_backend->framebuffers.Attach(surface);
        m_backend->framebuffers.Clear(*area, {.color = color});
    }
    return true;
}

void GlDevice::GenerateMips(const TexturePtr& texture) {
    if (!texture || texture->LevelCount() == 1 || BlocksOf(texture->Desc().format).IsCompressed())
        return;
    if (CheckThread("GenerateMips") && !m_filter.Skips(texture)) {
        BeforeUse(texture, {});
        m_backend->uploader.GenerateMips(*texture);
    }
}

// Overwrites the whole state and both the second target and the depth stencil, so callers hold a
// StateGuard. The shader multiplies by the constant, and four ones leave the texel unchanged. The
// first target is left to the caller.
void GlDevice::SetLevelState(const TexturePtr& texture) {
    m_state = {};
    m_state.textures[0] = texture;
    m_state.samplers[0] = {.minFilter = Filter::Linear,
                           .magFilter = Filter::Linear,
                           .addressU = Address::Clamp,
                           .addressV = Address::Clamp};
    m_state.combine = {.color = Combine::Texture, .alpha = Combine::Texture};
    m_state.pixelShader = m_levelShader;
    m_state.pixelConstants[0] = {1, 1, 1, 1};
    SetRenderTarget(1, {});
    SetDepthStencil(nullptr);
}

// Adds two triangles, six corners, for each area, placed at left and top in the target. On a side
// of 16, if {4, 4, 8, 8} becomes {2, 2, 4, 4} at level 1, the corners run from 1.5 to 3.5 and the
// coordinates from 0.25 to 0.5.
void GlDevice::AddLevelCorners(const TexturePtr& texture, std::span<const Rect> areas, int level, int left, int top) {
    // Pixels' corners, as pre-transformed positions name their centres; each level samples level 0 alone.
    constexpr float kHalfPixel = 0.5f;
    const Rect whole = texture->Bounds();
    const auto u = [&](int x) { return static_cast<float>(x) / static_cast<float>(whole.Width()); };
    const auto v = [&](int y) { return static_cast<float>(y) / static_cast<float>(whole.Height()); };
    for (const Rect& from : areas) {
        const Rect to = AreaOfLevel(from, level);
        const auto corner = [&](bool right, bool bottom) {
            return ScreenTexturedVertex{static_cast<float>(left + (right ? to.right : to.left)) - kHalfPixel,
                                        static_cast<float>(top + (bottom ? to.bottom : to.top)) - kHalfPixel,
                                        0,
                                        1,
                                        kWhite,
                                        u(right ? from.right : from.left),
                                        v(bottom ? from.bottom : from.top)};
        };
        m_levelCorners.insert(m_levelCorners.end(), {corner(false, false), corner(true, false), corner(true, true),
                                                     corner(false, false), corner(true, true), corner(false, true)});
    }
}

void GlDevice::RebuildLevels(const TexturePtr& texture, std::span<const Rect> areas) {
    if (!texture || texture->LevelCount() == 1 || areas.empty() || !CheckThread("RebuildLevels"))
        return;
    const StateGuard keeper(*this);
    SetLevelState(texture);
    for (int level = 1; level < texture->LevelCount(); ++level) {
        m_levelCorners.clear();
        AddLevelCorners(texture, areas, level, 0, 0);
        // The texture is drawn into at one level while level 0 is sampled. Binding the level also
        // sets the viewport to its bounds, so each draw is confined to that level.
        if (!SetRenderTarget(0, {texture, level}))
            break;
        Draw(Primitive::TriangleList, std::span<const ScreenTexturedVertex>(m_levelCorners));
    }
}

void GlDevice::RebuildLevelsApart(const TexturePtr& texture, std::span<const Rect> areas, const LevelAtlas& atlas) {
    if (!texture || !atlas || areas.empty() || !CheckThread("RebuildLevelsApart"))
        return;
    const StateGuard keeper(*this);
    SetLevelState(texture);
    // One target, so one pass for all the levels.
    m_levelCorners.clear();
    // Stops at the shorter of the two: a texture of five levels with an atlas of four gives levels
    // 1 to 3. They stay in the atlas; the texture's own levels are not written here.
    for (int level = 1; level < std::min(texture->LevelCount(), atlas.levels); ++level) {
        const Rect& place = atlas.places[level];
        AddLevelCorners(texture, areas, level, place.left, place.top);
    }
    if (SetRenderTarget(0, atlas.texture))
        Draw(Primitive::TriangleList, std::span<const ScreenTexturedVertex>(m_levelCorners));
}

void GlDevice::PrepareTexture(const TexturePtr& texture) {
    // The offer comes before the thread check, so a texture that is accepted for preloading needs
    // neither the device's thread nor work here.
    if (texture && !OfferForPreload(texture) && CheckThread("PrepareTexture"))
        m_backend->uploader.Prepare(*texture);
}

Image GlDevice::ReadBack(const Surface& surface) {
    Image image;
    ReadBack(surface, image);
    return image;
}

void GlDevice::ReadBack(const Surface& surface, Image& into) {
    if (!HoldsColors(surface) || !CheckThread("ReadBack")) {
        // A failed read leaves an empty picture, not the caller's old one.
        into = {};
        return;
    }
    // Noted on the surface that was asked for, before a chain's exact frame may take its place as
    // the source.
    surface.texture->GetStorage().history.wasReadBack = true;
    const Surface source = ExactFrameIn(surface);
    BeforeUse({}, source);
    BeforeRead(source);
    m_backend->framebuffers.Read(source, into);
}

Surface GlDevice::ExactFrameIn(const Surface& surface) const {
    for (const auto& known : m_chains) {
        if (const auto chain = known.lock(); chain && chain->Owns(surface)) {
            if (Surface frame = chain->ExactFrame())
                return frame;
        }
    }
    return surface;
}

std::size_t GlDevice::ProgramsBuilt() const {
    return m_backend->programs.Count();
}

std::uint64_t GlDevice::AvailableTextureMemory() const {
    // The smaller of the two is taken off, as the numbers are unsigned: with three gibibytes in
    // use the answer is 0, not a huge number.
    return kTextureBudget - std::min(kTextureBudget, TextureBytesInUse());
}

Image GlDevice::Capture(display::Screen screen) {
    Image image;
    Capture(screen, image);
    return image;
}

void GlDevice::Capture(display::Screen screen, Image& into) {
    // A screen with no chain, or whose chain has been released, gives an empty picture.
    if (const auto chain = m_chains[static_cast<int>(screen)].lock())
        ReadBack(chain->BackBuffer(), into);
    else
        into = {};
}

std::optional<std::uint64_t> GlDevice::ScreenVersion(display::Screen screen) {
    if (const auto chain = m_chains[static_cast<int>(screen)].lock())
        return chain->Version();
    return std::nullopt;
}

bool GlDevice::CheckThread(const char* operation) {
    if (IsOwnThread())
        return true;
    // The exchange lets one thread through, once for the device's life, so later refusals are
    // silent whatever the operation.
    if (!m_warnedOfThread.exchange(true))
        zel_log_warning("gfx",
                        "%s was called from another thread than the device's, or without its context, and is ignored.",
                        operation);
    return false;
}

bool GlDevice::Skips(const Surface& target) const {
    // The filter notes each target that is drawn into, covered or not.
    const bool filtered = m_filter.Skips(target);
    return filtered || (target && target == m_covered);
}

// Both targets are asked before the results are joined, since a short cut after the first would
// keep the second from the filter's notes. A second target that is not set counts as skipped.
bool GlDevice::SkipsTargets() const {
    const bool first = Skips(m_targets[0]);
    const bool second = !m_targets[1] || Skips(m_targets[1]);
    return first && second;
}

void GlDevice::AttachTargets(bool withSecond, bool needsDepthStencil) {
    static const Surface kNoSurface;
    const Surface& second = withSecond ? m_targets[1] : kNoSurface;
    // Both come before Attach, as either may carry out a held clear, which attaches its own
    // target.
    BeforeWrite(m_targets[0]);
    BeforeWrite(second);
    Attach(m_targets[0], second, needsDepthStencil);
}

void GlDevice::Attach(const Surface& first, const Surface& second, bool needsDepthStencil) {
    static const DepthStencilPtr kNoDepthStencil;
    // A surface that is not needed stays attached, which spares the driver a new pass, unless it is
    // too small and would crop the picture. A software rasteriser takes its fast path for plain 2D
    // draws only without one, which is worth more than the pass.
    const bool keep = !m_output->IsSoftware() && m_depthStencil && m_depthStencil->Bounds().Contains(first.Bounds());
    // On a hardware output, a depth surface of 1024 by 1024 stays attached to a target of 640 by
    // 480 that does not need it; one of 512 by 512 is detached.
    const bool attach = m_depthStencil && (needsDepthStencil || keep);
    if (first != m_passTarget) {
        m_passTarget = first;
        m_drawsInPass = 0;
    }
    m_backend->framebuffers.Attach(first, second, attach ? m_depthStencil : kNoDepthStencil);
}

void GlDevice::BeforeRead(const Surface& surface) {
    // What is read is drawn first, which ends the driver's pass.
    m_drawsInPass = 0;
    for (const auto& known : m_chains) {
        if (const auto chain = known.lock())
            chain->BeforeRead(surface);
    }
    // Textures are compared, not levels, so a read of any level lets the clear go first.
    if (m_heldClear && surface && m_heldClear->target.texture == surface.texture)
        ClearHeldBack();
}

void GlDevice::BeforeWrite(const Surface& surface) {
    if (!surface)
        return;
    for (const auto& known : m_chains) {
        if (const auto chain = known.lock())
            chain->BeforeWrite(surface);
    }
    if (m_heldClear && m_heldClear->target.texture == surface.texture)
        ClearHeldBack();
    // The loader notes whether the lower levels are made as it makes the object: this note comes after it.
    Uploader::TakeFromLoader(*surface.texture);
    Texture::Storage& storage = surface.texture->GetStorage();
    if (surface.texture->Desc().usage != Usage::RenderTarget) {
        // Texels that never went through the texture's writes.
        const std::scoped_lock lock(storage.mutex);
        storage.opaque.Forget(surface.texture->Bounds());
    }
    ++storage.writes;
    if (surface.level == 0 && surface.texture->Desc().autoMips)
        storage.mipsAreStale = true;
}

}  // namespace gfx::gl
