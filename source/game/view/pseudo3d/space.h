#pragma once

#include <memory>

#include "game/view/pseudo3d/matrix.h"

namespace Graphics::Pseudo3d {

class Pseudo3dSpace;
using SpacePtr = std::shared_ptr<Pseudo3dSpace>;

/// A node of the scene: it scales, rotates (roll, pitch, yaw; in degrees) and moves within its parent, which it keeps
/// alive. A change further up reaches it when its world matrix is next asked for.
class Pseudo3dSpace {
public:
    explicit Pseudo3dSpace(SpacePtr parent, const Vector3& position = {}, const Vector3& scale = {1, 1, 1},
                           const Vector3& rotation = {});

    const Vector3& GetPosition() const { return m_position; }
    const Vector3& GetScale() const { return m_scale; }
    const Vector3& GetRotation() const { return m_rotation; }
    void SetPosition(const Vector3& position) { Change(m_position, position); }
    void SetScale(const Vector3& scale) { Change(m_scale, scale); }
    void SetRotation(const Vector3& degrees) { Change(m_rotation, degrees); }
    void SetTransform(const Vector3& position, const Vector3& scale, const Vector3& rotation);

    const Matrix& GetLocalMatrix() const { return m_local; }
    const Matrix& GetWorldMatrix() const;

private:
    void Change(Vector3& field, const Vector3& value);
    void UpdateMatrices();

    SpacePtr m_parent;
    Vector3 m_position, m_scale, m_rotation;
    Matrix m_local = kIdentity;
    mutable Matrix m_world = kIdentity;
    mutable Matrix m_parentWorld = kIdentity;  ///< what m_world was made from
};

}  // namespace Graphics::Pseudo3d
