#include "game/view/pseudo3d/ink_cut.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Graphics {
namespace {

/// More parts cost more draws than they spare pixels.
constexpr std::size_t kMostParts = 4;
/// A quad that would keep more than this share of itself is drawn whole: that spares little.
constexpr float kMostKept = 0.75f;
/// Of its size, how far a quad may be from a parallelogram by rounding alone.
constexpr float kFlatness = 1e-5f;
constexpr int kTriangleCorners[] = {0, 1, 2, 1, 2, 3};

// The ends come out exactly, so that a part that reaches the quad's edge meets its neighbours as the whole did.
float Lerp(float from, float to, float share) {
    return share == 1 ? to : from + (to - from) * share;
}

gfx::TexturedVertex Lerp(const gfx::TexturedVertex& from, const gfx::TexturedVertex& to, float share) {
    return {Lerp(from.x, to.x, share), Lerp(from.y, to.y, share), Lerp(from.z, to.z, share), from.color,
            Lerp(from.u, to.u, share), Lerp(from.v, to.v, share)};
}

/// Where a span of texels begins and ends along an edge whose ends lie at those texels, in parts of the edge.
std::pair<float, float> Shares(float low, float high, float from, float to) {
    const float first = (low - from) / (to - from);
    const float second = (high - from) / (to - from);
    return {std::min(first, second), std::max(first, second)};
}

/// Whether the two triangles of the quad make one flat parallelogram of one colour that the texture lies on evenly.
bool IsEven(const InkCutter::Corners& quad) {
    const auto& [a, b, c, d] = quad;
    const float size = std::abs(b.x - a.x) + std::abs(b.y - a.y) + std::abs(b.z - a.z) + std::abs(c.x - a.x) +
                       std::abs(c.y - a.y) + std::abs(c.z - a.z);
    const float skew =
        std::abs(a.x + d.x - b.x - c.x) + std::abs(a.y + d.y - b.y - c.y) + std::abs(a.z + d.z - b.z - c.z);
    const bool oneColor = a.color == b.color && a.color == c.color && a.color == d.color;
    const bool alignedTexture = a.v == b.v && c.v == d.v && a.u == c.u && b.u == d.u && a.u != b.u && a.v != c.v;
    return oneColor && alignedTexture && skew <= kFlatness * size;
}

void Append(const InkCutter::Corners& quad, std::vector<gfx::TexturedVertex>& out) {
    for (const int corner : kTriangleCorners)
        out.push_back(quad[corner]);
}

}  // namespace

void InkCutter::Cut(const Corners& quad, const QZ2D::InkRecord& ink, QZ2D::Size texture, float margin,
                    std::vector<gfx::TexturedVertex>& out) {
    if (ink.anywhere)
        return Append(quad, out);

    const auto width = static_cast<float>(texture.width);
    const auto height = static_cast<float>(texture.height);
    const float u0 = quad[0].u * width, u1 = quad[1].u * width;
    const float v0 = quad[0].v * height, v1 = quad[2].v * height;
    const Box reach{std::min(u0, u1), std::min(v0, v1), std::max(u0, u1), std::max(v0, v1)};

    m_boxes.clear();
    for (const gfx::Rect& drawn : ink.boxes) {
        const Box box{std::max(static_cast<float>(drawn.left) - margin, reach.left),
                      std::max(static_cast<float>(drawn.top) - margin, reach.top),
                      std::min(static_cast<float>(drawn.right) + margin, reach.right),
                      std::min(static_cast<float>(drawn.bottom) + margin, reach.bottom)};
        if (box.left <= box.right && box.top <= box.bottom)
            m_boxes.push_back(box);
    }
    if (m_boxes.empty())
        return;
    if (!IsEven(quad))
        return Append(quad, out);

    MergeTouching();
    const auto area = [](const Box& box) { return (box.right - box.left) * (box.bottom - box.top); };
    float kept = 0;
    for (const Box& box : m_boxes)
        kept += area(box);
    if (kept >= kMostKept * area(reach))
        return Append(quad, out);
    for (const Box& box : m_boxes) {
        const auto [s0, s1] = Shares(box.left, box.right, u0, u1);
        const auto [t0, t1] = Shares(box.top, box.bottom, v0, v1);
        const auto row = [&](float t) {
            const gfx::TexturedVertex left = Lerp(quad[0], quad[2], t);
            const gfx::TexturedVertex right = Lerp(quad[1], quad[3], t);
            return std::pair{Lerp(left, right, s0), Lerp(left, right, s1)};
        };
        const auto [topLeft, topRight] = row(t0);
        const auto [bottomLeft, bottomRight] = row(t1);
        Append({topLeft, topRight, bottomLeft, bottomRight}, out);
    }
}

// Parts that overlapped or touched would draw some pixels twice.
void InkCutter::MergeTouching() {
    const auto touch = [](const Box& a, const Box& b) {
        return a.left <= b.right + 1 && b.left <= a.right + 1 && a.top <= b.bottom + 1 && b.top <= a.bottom + 1;
    };
    const auto unite = [](Box& into, const Box& other) {
        into = {std::min(into.left, other.left), std::min(into.top, other.top), std::max(into.right, other.right),
                std::max(into.bottom, other.bottom)};
    };
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < m_boxes.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < m_boxes.size() && !merged; ++j) {
                if (touch(m_boxes[i], m_boxes[j])) {
                    unite(m_boxes[i], m_boxes[j]);
                    m_boxes.erase(m_boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                }
            }
        }
    }
    if (m_boxes.size() > kMostParts) {
        for (std::size_t i = 1; i < m_boxes.size(); ++i)
            unite(m_boxes[0], m_boxes[i]);
        m_boxes.resize(1);
    }
}

}  // namespace Graphics
