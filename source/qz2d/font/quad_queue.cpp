/*
 * Collects the quads of printed glyphs in order and draws them one priority at a time. Add also
 * raises a flag for the quad's priority, by which Draw skips empty levels without a look at the
 * quads. Draw gathers neighbours with the same state in m_batch, and DrawQuads sends and empties
 * it. Quads stay until Clear.
 */
#include "qz2d/font/quad_queue.h"

#include "host/gfx/device.h"
#include "qz2d/font/glyph_page.h"
#include "qz2d/log.h"
#include "qz2d/render/render_context.h"
#include "qz2d/render/render_stats.h"
#include "qz2d/text/text_pass.h"

namespace QZ2D::FONT {
namespace {

constexpr std::size_t kQuadCapacity = 16383;
constexpr int kCornerOrder[] = {0, 1, 2, 1, 2, 3};

gfx::ScreenTexturedVertex CornerOf(const Quad& quad, int corner) {
    const bool right = corner & 1;
    const bool bottom = corner & 2;
    // Both edges move by the same half texel, so the span stays the cell's width: 100 to 120
    // becomes 100.5 to 120.5, over the page size.
    const auto texelCentre = [](int texel) { return (static_cast<float>(texel) + 0.5f) / GlyphPage::kSize; };
    return {static_cast<float>(quad.area.x) + static_cast<float>(right ? quad.area.width : 0),
            static_cast<float>(quad.area.y) + static_cast<float>(bottom ? quad.area.height : 0),
            0,
            1,
            quad.colors[corner],
            texelCentre(right ? quad.cell.right : quad.cell.left),
            texelCentre(bottom ? quad.cell.bottom : quad.cell.top)};
}

}  // namespace

QuadQueue::QuadQueue() {
    // Add stops at this capacity, so the quads are not reallocated while Draw holds a pointer to
    // one's state.
    m_quads.reserve(kQuadCapacity);
    m_batch.reserve(kQuadCapacity * std::size(kCornerOrder));
}

void QuadQueue::Add(const Quad& quad) {
    if (quad.priority > kBackPriority)
        return;
    if (m_quads.size() == kQuadCapacity)
        return LogWarning("QZ2D FONT", "font display buffer over\n");
    m_quads.push_back(quad);
    m_hasQuads[quad.priority].store(true, std::memory_order_relaxed);
}

void QuadQueue::Shift(std::size_t first, int dx, int dy) {
    // The start may equal the count, which moves nothing, but must not exceed it.
    for (Quad& quad : std::span(m_quads).subspan(first)) {
        quad.area.x += dx;
        quad.area.y += dy;
    }
}

void QuadQueue::Clear() {
    m_quads.clear();
    for (std::atomic<bool>& has : m_hasQuads)
        has.store(false, std::memory_order_relaxed);
}

void QuadQueue::Draw(int priority, const gfx::TexturePtr& page) {
    // A raised flag means at least one quad of this priority, so the state is set when the last
    // batch is drawn after the loop.
    if (static_cast<Priority>(priority) > kBackPriority || !m_hasQuads[priority].load(std::memory_order_relaxed))
        return;
    if (!qz2d::GetRenderContext().HasDevice() || qz2d::GetRenderContext().DropsDraws())
        return;
    const TextPass pass(page, gfx::Filter::Point, gfx::Filter::Point);
    const DrawState* state = nullptr;
    for (const Quad& quad : m_quads) {
        if (quad.priority != static_cast<Priority>(priority))
            continue;
        // Only neighbours are joined, to keep the order of printing: states A, A, B, A take three
        // draws.
        if (state && *state != quad.state)
            DrawQuads(*state, page);
        state = &quad.state;
        for (const int corner : kCornerOrder)
            m_batch.push_back(CornerOf(quad, corner));
    }
    DrawQuads(*state, page);
}

void QuadQueue::DrawQuads(const DrawState& state, const gfx::TexturePtr& page) {
    CDirectX& context = qz2d::GetRenderContext();
    const gfx::Filter filter = state.smooth ? gfx::Filter::Linear : gfx::Filter::Point;
    const bool isOwnBlend = state.blend == BlendMode::Add || state.blend == BlendMode::Subtract;
    const Rect& clip = state.clip;
    context.BindTexture(page, filter, filter);
    context.SetRenderState(isOwnBlend ? ToBlendNumber(state.blend) : kBlendNormal);
    // The scissor takes edges, not a size: x 10 with width 30 ends at 40.
    context.GetDevice().State().scissor.rect = {clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
    context.NoteUnplacedInk();
    context.GetDevice().Draw(gfx::Primitive::TriangleList, m_batch);

    const auto triangles = static_cast<std::uint32_t>(m_batch.size() / 3);
    ++qz2d::GetRenderStats().Current().textDrawCalls;
    qz2d::GetRenderStats().Current().textCounter += triangles / 6;
    m_batch.clear();
}

}  // namespace QZ2D::FONT
