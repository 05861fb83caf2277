/*
 * Gathers quads that sample cells of one render buffer's texture and draws them in one batch after
 * the layers of a chosen level. Both ways of adding a quad end in `m_quads`; the hook then calls
 * `Draw`, which flushes them and puts the blend mode and projection back. While `enabled` is false
 * the quads stay queued.
 */
#include "qz2d/capture/buffered_quad_drawer.h"

#include "host/gfx/device.h"
#include "qz2d/render/render_context.h"

using namespace QZ2D;

CBufferedQuadDrawer::CBufferedQuadDrawer(const CVemRenderBuffer& buffer, int priority) : m_buffer(buffer) {
    constexpr std::size_t kReservedVertices = 1536;
    ReserveVertices(kReservedVertices);
    m_hook = AddPostLevelCallback(kMainScreenGroup, [this, priority](int level) {
        if (enabled && level == priority && !m_quads.IsEmpty())
            Draw();
    });
}

void CBufferedQuadDrawer::AddQuad(const CVemRenderBuffer::CBufferedLayer& item, const QuadStrip::Corners& corners) {
    m_quads.Add(corners, item.GetTextureBounds(), gfx::kWhite);
}

void CBufferedQuadDrawer::AddTransformedQuad(const CVemRenderBuffer::CBufferedLayer& item, Vector scale, Vector angles,
                                             Vector translation) {
    const Turn a(angles.x), b(angles.y), c(angles.z);
    // `alongX` and `alongY` are where unit steps in x and y end up, so the four corners share one
    // set of products. Scale acts after the turn, along the output axes. With all angles 0, (x, y)
    // becomes (x * scale.x + translation.x, y * scale.y + translation.y, translation.z).
    const Vector alongX{(c.sine * b.sine * a.sine + c.cosine * a.cosine) * scale.x,
                        (c.cosine * b.sine * a.sine - c.sine * a.cosine) * scale.y, b.cosine * a.sine * scale.z};
    const Vector alongY{c.sine * b.cosine * scale.x, c.cosine * b.cosine * scale.y, -b.sine * scale.z};

    const CVemRenderBuffer::Area& area = item.localRect;
    QuadStrip::Corners corners = CornersOf(area.left, area.top, area.width, area.height);
    for (Vector& corner : corners)
        corner = {alongX.x * corner.x + alongY.x * corner.y + translation.x,
                  alongX.y * corner.x + alongY.y * corner.y + translation.y,
                  alongX.z * corner.x + alongY.z * corner.y + translation.z};
    AddQuad(item, corners);
}

void CBufferedQuadDrawer::Draw() {
    CDirectX& context = qz2d::GetRenderContext();
    gfx::ScissorState& scissor = context.GetDevice().State().scissor;
    const int blendBefore = context.GetBlendNumber();

    context.SetOrthoProjection(viewOffset);
    context.PrepareOwnDrawing();
    // The scissor takes edges, not a size: x 10 and width 100 give 10 to 110.
    if (clipRect)
        scissor = {true, {clipRect->x, clipRect->y, clipRect->x + clipRect->width, clipRect->y + clipRect->height}};
    context.BindTexture(m_buffer.GetTexture(), gfx::Filter::Anisotropic, gfx::Filter::Anisotropic);
    m_quads.Flush();

    context.SetRenderState(blendBefore);
    context.SetOrthoProjection();
    context.ResetScissor();
    scissor.enabled = false;
}
