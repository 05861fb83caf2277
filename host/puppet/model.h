#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/gfx/vertex.h"

/// Character models: meshes that named parameters move and bend. docs/navigators.md has the file formats.
/// Models share no state, so any thread may read one in.
namespace puppet {

/// x' = a x + c y + tx, y' = b x + d y + ty.
struct Matrix {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix Scaling(float x, float y, float moveX = 0, float moveY = 0) { return {x, 0, 0, y, moveX, moveY}; }
    float X(float x, float y) const { return a * x + c * y + tx; }
    float Y(float x, float y) const { return b * x + d * y + ty; }
    /// This transform, followed by the other.
    Matrix Then(const Matrix& next) const;
};

struct Bounds {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;

    void Add(std::span<const gfx::MeshVertex> vertices);
    bool Contains(float x, float y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

/// Where a value lies among ascending keys: `share` of the way from `first` to `second`.
struct KeySpan {
    std::size_t first = 0;
    std::size_t second = 0;
    float share = 0;
};
KeySpan FindKeySpan(std::span<const float> keys, float value);

/// What one parameter does to a node. Each list is empty or has an entry for every key.
struct Binding {
    std::size_t parameter = 0;
    std::vector<float> keys;
    std::vector<float> x, y, angle, order;       ///< Added; the angle in degrees, clockwise.
    std::vector<float> scaleX, scaleY, opacity;  ///< Multiplied.
    std::vector<std::vector<float>> offsets;     ///< Added to the vertices, as x and y in turn.
};

/// A joint, which carries its children. With vertices it is a mesh too.
struct Node {
    std::string id;
    std::optional<std::size_t> parent;
    std::optional<std::size_t> part;
    float pivotX = 0, pivotY = 0;
    std::vector<Binding> bindings;

    std::size_t texture = 0;
    float restOrder = 0;
    bool additive = false;
    std::vector<std::size_t> masks;
    bool invertedMask = false;
    std::vector<gfx::MeshVertex> restVertices;
    std::vector<std::uint16_t> indices;

    // As of the last update.
    Matrix transform;
    float opacity = 1;
    float order = 0;
    std::vector<gfx::MeshVertex> vertices;
};

/// Coordinates are those of the canvas: the origin in its middle, y downward. An unknown parameter or part reads
/// as 0 and ignores what is set.
class Model {
public:
    /// Nothing, with the reason logged, for a damaged file.
    static std::optional<Model> Parse(std::string_view text);

    float CanvasHeight() const { return m_canvasHeight; }

    float GetParameter(std::string_view id) const;
    /// Goes `weight` of the way to the value, within the parameter's range.
    void SetParameter(std::string_view id, float value, float weight = 1);
    void AddParameter(std::string_view id, float value, float weight = 1);

    /// The values that each frame starts from.
    void SaveParameters() { m_saved = m_values; }
    void LoadParameters() { m_values = m_saved; }
    const std::vector<float>& SavedParameters() const { return m_saved; }
    /// Takes what SavedParameters gave.
    void SetSavedParameters(const std::vector<float>& values) { m_saved = values; }

    float GetPartOpacity(std::string_view id) const;
    void SetPartOpacity(std::string_view id, float opacity);

    /// Poses the nodes by the parameters.
    void Update();
    const std::vector<Node>& Nodes() const { return m_nodes; }
    /// The meshes, back to front.
    const std::vector<std::size_t>& DrawOrder() const { return m_drawOrder; }
    /// Whether the point lies in the box around a mesh.
    bool IsHit(std::string_view meshId, float x, float y) const;

private:
    friend class ModelReader;
    struct Parameter {
        std::string id;
        float minimum, maximum;
    };
    struct Part {
        std::string id;
        float opacity = 1;
    };

    void PoseNode(Node& node);

    float m_canvasHeight = 1;
    std::vector<Parameter> m_parameters;
    std::vector<float> m_values;
    std::vector<float> m_saved;
    std::vector<Part> m_parts;
    std::vector<Node> m_nodes;  ///< Parents before their children.
    std::vector<std::size_t> m_drawOrder;
};

/// The position of the first item with that `id`.
std::optional<std::size_t> FindId(const auto& items, std::string_view id) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].id == id)
            return i;
    }
    return std::nullopt;
}

}  // namespace puppet
