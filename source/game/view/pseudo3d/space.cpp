/*
 * Builds a local matrix from scale, rotation and position, and joins it to the parent's world
 * matrix. A space's own change is worked in at once, while a parent's is found on request, by
 * comparing its matrix with the copy used last.
 */
#include "game/view/pseudo3d/space.h"

#include <utility>

namespace Graphics::Pseudo3d {

Pseudo3dSpace::Pseudo3dSpace(SpacePtr parent, const Vector3& position, const Vector3& scale, const Vector3& rotation)
    : m_parent(std::move(parent)) {
    SetTransform(position, scale, rotation);
}

void Pseudo3dSpace::SetTransform(const Vector3& position, const Vector3& scale, const Vector3& rotation) {
    m_position = position;
    m_scale = scale;
    m_rotation = rotation;
    UpdateMatrices();
}

const Matrix& Pseudo3dSpace::GetWorldMatrix() const {
    if (!m_parent)
        return m_local;
    if (const Matrix& parentWorld = m_parent->GetWorldMatrix(); parentWorld != m_parentWorld) {
        m_parentWorld = parentWorld;
        m_world = MatrixMultiply4x4(m_local, m_parentWorld);
    }
    return m_world;
}

void Pseudo3dSpace::Change(Vector3& field, const Vector3& value) {
    if (field == value)
        return;
    field = value;
    UpdateMatrices();
}

void Pseudo3dSpace::UpdateMatrices() {
    const Matrix roll = RotationZ(m_rotation.z * platform::kRadiansPerDegree);
    const Matrix pitch = RotationX(-m_rotation.x * platform::kRadiansPerDegree);
    const Matrix yaw = RotationY(m_rotation.y * platform::kRadiansPerDegree);
    const Matrix scale = {m_scale.x, 0, 0, 0, 0, m_scale.y, 0, 0, 0, 0, m_scale.z, 0, 0, 0, 0, 1};
    const Matrix rotation = MatrixMultiply4x4(MatrixMultiply4x4(roll, pitch), yaw);
    // Scale comes first and position last, so a space's own scale does not stretch its position: x
    // 1 with scale 2 and position 5 gives 7, not 12.
    m_local = MatrixMultiply4x4(MatrixMultiply4x4(scale, rotation), Translation(m_position));
    // Needed here because GetWorldMatrix compares only the parent's matrix and would miss a local
    // change.
    m_world = MatrixMultiply4x4(m_local, m_parentWorld);
}

}  // namespace Graphics::Pseudo3d
