/*
 * Poses a model: callers set parameters by id, and Update turns them into transformed vertices,
 * opacities and a drawing order. Each node samples its bindings between their keys, builds a
 * transform about its pivot and then takes on its parent's. The results stay in the nodes until
 * the next Update, so IsHit and the drawing order do not see parameters set since.
 */
#include "host/puppet/model.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace puppet {

Matrix Matrix::Then(const Matrix& next) const {
    return {next.a * a + next.c * b, next.b * a + next.d * b, next.a * c + next.c * d,
            next.b * c + next.d * d, next.X(tx, ty),          next.Y(tx, ty)};
}

void Bounds::Add(std::span<const gfx::MeshVertex> vertices) {
    for (const gfx::MeshVertex& vertex : vertices)
        *this = {std::min(left, vertex.x), std::min(top, vertex.y), std::max(right, vertex.x),
                 std::max(bottom, vertex.y)};
}

// A value before the first key gives that key twice, and one on or after the last gives the last
// twice. For keys 0, 10, 20 the value 15 gives {1, 2, 0.5}. The keys must not be empty, as callers
// index with the result.
KeySpan FindKeySpan(std::span<const float> keys, float value) {
    const auto next = static_cast<std::size_t>(std::ranges::upper_bound(keys, value) - keys.begin());
    if (next == 0)
        return {};
    if (next == keys.size())
        return {next - 1, next - 1};
    // upper_bound passes over equal keys, so keys[next] is above keys[next - 1] and the divisor is
    // not zero.
    return {next - 1, next, (value - keys[next - 1]) / (keys[next] - keys[next - 1])};
}

float Model::GetParameter(std::string_view id) const {
    const auto index = FindId(m_parameters, id);
    return index ? m_values[*index] : 0;
}

void Model::SetParameter(std::string_view id, float value, float weight) {
    const auto index = FindId(m_parameters, id);
    if (!index || std::isnan(value) || !std::isfinite(weight))
        return;
    const auto limited = [&range = m_parameters[*index]](float v) {
        return std::clamp(v, range.minimum, range.maximum);
    };
    // The value is limited before blending as well as after: in a range of 0 to 1, going half way
    // from 0 to 5 gives 0.5, not 1.
    m_values[*index] = limited(std::lerp(m_values[*index], limited(value), weight));
}

void Model::AddParameter(std::string_view id, float value, float weight) {
    SetParameter(id, GetParameter(id) + value * weight);
}

float Model::GetPartOpacity(std::string_view id) const {
    const auto index = FindId(m_parts, id);
    return index ? m_parts[*index].opacity : 0;
}

void Model::SetPartOpacity(std::string_view id, float opacity) {
    if (const auto index = FindId(m_parts, id))
        m_parts[*index].opacity = opacity;
}

void Model::Update() {
    // Parents come first in m_nodes, so a child finds its parent's transform and opacity already
    // made for this update.
    for (Node& node : m_nodes)
        PoseNode(node);
    // The index breaks ties, since the sort is not stable and meshes of equal order could
    // otherwise swap.
    std::ranges::sort(m_drawOrder, {}, [this](std::size_t index) { return std::pair(m_nodes[index].order, index); });
}

void Model::PoseNode(Node& node) {
    float x = 0, y = 0, degrees = 0, scaleX = 1, scaleY = 1;
    node.opacity = node.part ? m_parts[*node.part].opacity : 1;
    node.order = node.restOrder;
    // Starting from the rest vertices keeps offsets from piling up over the updates.
    node.vertices = node.restVertices;

    for (const Binding& binding : node.bindings) {
        const KeySpan span = FindKeySpan(binding.keys, m_values[binding.parameter]);
        const auto sample = [&span](const std::vector<float>& values, float neutral) {
            return values.empty() ? neutral : std::lerp(values[span.first], values[span.second], span.share);
        };
        x += sample(binding.x, 0);
        y += sample(binding.y, 0);
        degrees += sample(binding.angle, 0);
        node.order += sample(binding.order, 0);
        scaleX *= sample(binding.scaleX, 1);
        scaleY *= sample(binding.scaleY, 1);
        node.opacity *= sample(binding.opacity, 1);
        if (binding.offsets.empty())
            continue;
        const std::vector<float>& from = binding.offsets[span.first];
        const std::vector<float>& to = binding.offsets[span.second];
        for (std::size_t i = 0; i < node.vertices.size(); ++i) {
            node.vertices[i].x += std::lerp(from[2 * i], to[2 * i], span.share);
            node.vertices[i].y += std::lerp(from[2 * i + 1], to[2 * i + 1], span.share);
        }
    }

    const float radians = degrees * std::numbers::pi_v<float> / 180;
    const float cos = std::cos(radians), sin = std::sin(radians);
    // Scales about the pivot, turns, then moves back to the pivot plus the shift. With pivotX 10,
    // scaleX 2, x 3 and no turn, a vertex at 15 goes to 30 - 20 + 13 = 23.
    node.transform = Matrix::Scaling(scaleX, scaleY, -node.pivotX * scaleX, -node.pivotY * scaleY)
                         .Then({cos, sin, -sin, cos, node.pivotX + x, node.pivotY + y});
    if (node.parent) {
        node.transform = node.transform.Then(m_nodes[*node.parent].transform);
        node.opacity *= m_nodes[*node.parent].opacity;
    }
    for (gfx::MeshVertex& v : node.vertices)
        v = {node.transform.X(v.x, v.y), node.transform.Y(v.x, v.y), v.u, v.v};
}

bool Model::IsHit(std::string_view meshId, float x, float y) const {
    Bounds bounds;
    // For an unknown mesh, or a node without vertices, the bounds stay reversed and contain no
    // point.
    if (const auto index = FindId(m_nodes, meshId))
        bounds.Add(m_nodes[*index].vertices);
    return bounds.Contains(x, y);
}

}  // namespace puppet
