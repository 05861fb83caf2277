/*
 * Records clears and draws into a screen's target and, while m_holdsScreenDraws is set, puts off
 * drawing them until EndScreenDraws, which replays just the parts that changed. TakeClear and
 * TakeDraw answer Held when the draw waits, Noted when it is recorded but the caller must still
 * draw it, and No when it is not recorded. BeforeUse has the held draws drawn early when another
 * operation depends on them or on the screen's pixels. After DrawHeld the recording goes on, so
 * the next frame can still be compared; after LeaveScreenDraws it stops.
 */
#include <algorithm>
#include <optional>
#include <span>
#include <utility>

#include "host/gfx/gl/draw_placement.h"
#include "host/gfx/gl/gl_device.h"
#include "host/gfx/rects.h"
#include "host/gfx/storage.h"

// The device's side of a screen's draws held back until the screen's frame ends (see `Device::BeginScreenDraws`).

namespace gfx::gl {

void GlDevice::BeginScreenDraws(const Surface& target) {
    if (!CheckThread("BeginScreenDraws"))
        return;
    // A frame that is still open is finished first, as Begin would otherwise discard its held
    // draws.
    EndScreenDraws();
    // A rasteriser of the graphics processor's own may bin the draws otherwise.
    if (!target || !m_output->IsSoftware() || m_filter.SkipsAlways(target) || target == m_covered) {
        m_screenDraws.Drop();
        return;
    }
    m_screenDraws.Begin(target);
    m_holdsScreenDraws = true;
}

void GlDevice::EndScreenDraws() {
    m_keptScreen = false;
    if (!m_screenDraws.IsTaking())
        return;
    // The flag is cleared before the replay. Where DrawHeld has already run there is nothing left
    // to draw, but End below still makes this frame the one to compare with.
    if (std::exchange(m_holdsScreenDraws, false)) {
        MarkHeldTextures(false);
        const std::optional<std::span<const Rect>> parts = m_screenDraws.ChangedParts();
        // No parts at all, as opposed to nullopt, means that the screen already shows this frame.
        m_keptScreen = parts && parts->empty();
        Replay(parts);
    }
    // Comes after the replay, which walks the list that End swaps away.
    m_screenDraws.End();
}

GlDevice::Taken GlDevice::TakeClear(const ClearValues& values, const Rect& area) {
    if (!m_screenDraws.IsTaking() || m_targets[0] != m_screenDraws.Target())
        return Taken::No;
    if (m_targets[1] || (values.color && SkipsTargets())) {
        // Draws what is held before the caller goes on with this clear, so that the order is kept.
        LeaveScreenDraws();
        return Taken::No;
    }
    ScreenDraw& clear = m_screenDraws.Add();
    clear.kind = ScreenDraw::Kind::Clear;
    clear.clear = values;
    clear.state = {};
    clear.state.viewport = m_state.viewport;
    clear.state.scissor = m_state.scissor;
    clear.depthStencil = m_depthStencil;
    // A clear of depth or stencil alone hides no pixels, so it covers nothing.
    clear.placement = Placement{.reach = area, .cover = values.color ? area : Rect{}};
    NoteTakenInPass(false);
    return m_holdsScreenDraws ? Taken::Held : Taken::Noted;
}

GlDevice::Taken GlDevice::TakeDraw(const Geometry& geometry) {
    if (!m_screenDraws.IsTaking() || m_targets[0] != m_screenDraws.Target())
        return Taken::No;
    if (m_targets[1]) {
        LeaveScreenDraws();
        return Taken::No;
    }
    ScreenDraw& draw = m_screenDraws.Add();
    draw.kind = ScreenDraw::Kind::Draw;
    draw.primitive = geometry.primitive;
    draw.layout = geometry.layout;
    // The data is copied, because the caller's may be gone by the time of the replay.
    draw.vertices.assign(geometry.vertices.begin(), geometry.vertices.end());
    // Indices left in the slot by an earlier frame are cleared for a draw without any, since
    // IsSameAs compares them either way.
    draw.indexed = geometry.indices.has_value();
    if (geometry.indices)
        draw.indices.assign(geometry.indices->begin(), geometry.indices->end());
    else
        draw.indices.clear();
    draw.state = m_state;
    for (std::size_t stage = 0; stage < draw.writes.size(); ++stage)
        draw.writes[stage] = m_state.textures[stage] ? m_state.textures[stage]->WriteCount() : 0;
    draw.depthStencil = m_depthStencil;
    draw.placement = PlaceDraw(geometry, m_state, m_targets[0].Bounds());
    NoteTakenInPass(true);
    if (!m_holdsScreenDraws)
        return Taken::Noted;
    // Marks just the textures of draws that wait; a Noted draw is never replayed, so later writes
    // to its textures cannot affect it.
    for (const TexturePtr& texture : m_state.textures) {
        if (texture)
            texture->GetStorage().readByHeldDraws = true;
    }
    return Taken::Held;
}

void GlDevice::NoteTakenInPass(bool isDraw) {
    if (!m_holdsScreenDraws)
        return;
    // As the draw would have begun a pass of the target, had it been drawn now.
    if (m_targets[0] != m_passTarget) {
        m_passTarget = m_targets[0];
        m_drawsInPass = 0;
    }
    if (isDraw)
        ++m_drawsInPass;
}

void GlDevice::BeforeUse(const Surface& written, const Surface& read, const RenderState* state,
                         const DepthStencilPtr& depthStencil) {
    if (!m_screenDraws.IsTaking())
        return;
    const Texture* screen = m_screenDraws.Target().texture.get();
    if (written && written.texture.get() == screen) {
        LeaveScreenDraws();
        return;
    }
    // Drawing into another target ends the screen's pass, which its held draws are to end there too.
    if (written)
        m_screenDraws.CutPass();
    // The cut above comes before this check, so that frames drawn early record the same pass ends
    // as held ones and their counts still match.
    if (!m_holdsScreenDraws)
        return;
    // The held draws must run now if the screen is about to be read, if a texture they read is
    // about to be written, or if they share the depth surface.
    bool draws = (read && read.texture.get() == screen) || (written && m_screenDraws.Reads(*written.texture)) ||
                 (depthStencil && m_screenDraws.Uses(*depthStencil));
    if (state) {
        draws = draws || std::ranges::any_of(state->textures,
                                             [&](const TexturePtr& texture) { return texture.get() == screen; });
    }
    if (draws)
        DrawHeld();
}

void GlDevice::DrawHeld() {
    // Clearing the flag first makes a call from within the replay return at once.
    if (!std::exchange(m_holdsScreenDraws, false))
        return;
    MarkHeldTextures(false);
    Replay(std::nullopt);
}

void GlDevice::LeaveScreenDraws() {
    // Must come before Drop, which forgets the draws that this replays.
    DrawHeld();
    m_screenDraws.Drop();
}

void GlDevice::Replay(std::optional<std::span<const Rect>> parts) {
    const StateGuard keeper(*this);
    const Surface passTarget = m_passTarget;
    const int drawsInPass = m_drawsInPass;
    const Rect whole = m_screenDraws.Target().Bounds();
    // Without parts the whole target is the one area; with an empty list nothing is drawn.
    const std::span<const Rect> areas = parts.value_or(std::span<const Rect>(&whole, 1));
    // The parts share no tile, so the rasteriser bins each as it would in the whole screen.
    for (const Rect& area : areas) {
        for (const ScreenDraw& draw : m_screenDraws.Draws()) {
            if (draw.kind == ScreenDraw::Kind::EndPass) {
                EndPassNow();
                continue;
            }
            // A draw without a placement could reach anywhere, so it is drawn in every part.
            if (parts && draw.placement && Intersection(draw.placement->reach, area).IsEmpty())
                continue;
            m_targets = {m_screenDraws.Target(), {}};
            m_depthStencil = draw.depthStencil;
            m_state = draw.state;
            if (parts) {
                // The part narrows the draw's own scissor: {0, 0, 100, 100} within the part {64,
                // 64, 192, 128} leaves {64, 64, 100, 100}.
                const Rect scissor = draw.state.scissor.enabled ? Intersection(draw.state.scissor.rect, area) : area;
                if (scissor.IsEmpty())
                    continue;
                m_state.scissor = {.enabled = true, .rect = scissor};
            }
            if (draw.kind == ScreenDraw::Kind::Clear)
                ClearNow(draw.clear);
            else
                DrawNow(draw.GeometryOf());
        }
    }
    // NoteTakenInPass counted these draws as they came, so a whole replay must not change the
    // counts. A replay in parts draws a different number, and its own counts stand.
    if (!parts) {
        m_passTarget = passTarget;
        m_drawsInPass = drawsInPass;
    }
}

void GlDevice::MarkHeldTextures(bool held) {
    for (const ScreenDraw& draw : m_screenDraws.Draws()) {
        for (const TexturePtr& texture : draw.state.textures) {
            if (texture)
                texture->GetStorage().readByHeldDraws = held;
        }
    }
}

// Held draws have to run while their textures still hold the texels they were issued with. This
// acts on the current device, and just from that device's own thread.
void GlDevice::BeforeHeldTexelsChange() {
    if (GlDevice* device = Current(); device && device->IsOwnThread())
        device->DrawHeld();
}

}  // namespace gfx::gl
