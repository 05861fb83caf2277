/*
 * Tallies what each draw submits and hands the totals over once a frame. AddDraw and other
 * main-thread code fill m_current without a lock; EndFrame adds the layer counts and texture
 * memory, then moves the record to m_previous under the mutex, where Previous copies it out for
 * any thread.
 */
#include "qz2d/render/render_stats.h"

#include <array>
#include <cmath>
#include <utility>

#include "host/gfx/device.h"
#include "host/vem/vem.h"
#include "qz2d/render/render_context.h"

namespace {

using gfx::Primitive;

// Leftover vertices that complete no primitive are dropped: 7 vertices make 2 listed triangles or
// 5 in a strip. The checks for short strips and fans keep the unsigned subtraction from wrapping.
std::size_t CountPrimitives(Primitive primitive, std::size_t vertices) {
    switch (primitive) {
        case Primitive::LineList: return vertices / 2;
        case Primitive::LineStrip: return vertices < 2 ? 0 : vertices - 1;
        case Primitive::TriangleList: return vertices / 3;
        case Primitive::TriangleStrip:
        case Primitive::TriangleFan: return vertices < 3 ? 0 : vertices - 2;
        default: return vertices;
    }
}

// Half the cross product of two edges, its sign dropped so that winding does not matter: (0,0),
// (4,0), (0,3) gives 6.
double AreaOf(const gfx::TexturedVertex& a, const gfx::TexturedVertex& b, const gfx::TexturedVertex& c) {
    return std::abs(double{b.x - a.x} * (c.y - a.y) - double{b.y - a.y} * (c.x - a.x)) / 2;
}

}  // namespace

void CRenderStats::AddDraw(Primitive primitive, std::span<const gfx::TexturedVertex> vertices) {
    const std::size_t count = CountPrimitives(primitive, vertices.size());
    ++m_current.drawCalls;
    m_current.primitives += static_cast<std::uint32_t>(count);
    // Relies on the point and line kinds coming before TriangleList in the enum.
    if (primitive < Primitive::TriangleList)
        return;
    double area = 0;
    if (primitive == Primitive::TriangleList) {
        for (std::size_t at = 0; at < 3 * count; at += 3)
            area += AreaOf(vertices[at], vertices[at + 1], vertices[at + 2]);
    } else {
        const bool fan = primitive == Primitive::TriangleFan;
        for (std::size_t i = 0; i < count; ++i)
            area += AreaOf(vertices[fan ? 0 : i], vertices[i + 1], vertices[i + 2]);
    }
    // Converting a double too large for the integer is undefined, so a huge area counts as 0, and
    // so does NaN, which fails the comparison. Fractions are cut per draw: 10.5 adds 10.
    constexpr double kLargestArea = 1e15;
    m_current.area += area < kLargestArea ? static_cast<std::int64_t>(area) : 0;
}

void CRenderStats::EndFrame() {
    // Static to keep the large array off the stack. Both calls overwrite it, and only the counts
    // they return are used.
    static std::array<vem::LayerHandle, 8191> layers;
    m_current.layers = vem_layer_list(layers);
    m_current.visibleLayers = vem_layer_list(layers, vem::kLayerVisible);
    if (qz2d::GetRenderContext().HasDevice())
        m_current.freeTextureMemory = qz2d::GetRenderContext().GetDevice().AvailableTextureMemory();

    const std::scoped_lock lock(m_mutex);
    m_previous = std::exchange(m_current, {});
}

void CRenderStats::Clear() {
    const std::scoped_lock lock(m_mutex);
    m_current = m_previous = {};
}

CRenderStats::Record CRenderStats::Previous() const {
    const std::scoped_lock lock(m_mutex);
    return m_previous;
}

namespace qz2d {

CRenderStats& GetRenderStats() {
    static CRenderStats stats;
    return stats;
}

}  // namespace qz2d
