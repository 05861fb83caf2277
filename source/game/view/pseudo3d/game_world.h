#pragma once

#include <memory>

#include "game/view/pseudo3d/space.h"

namespace Graphics {

inline constexpr float kRestCameraDistance = 60.12f;
inline constexpr float kRestCameraTilt = 41.28f;  ///< degrees

/// The fixed spaces of the play field. The camera stands still: it is their root that moves and tilts before it.
class Pseudo3dGameWorld {
public:
    /// Holds the whole field.
    Pseudo3d::Pseudo3dSpace& GetBaseSpace() const { return *m_base; }
    /// The lane spans x -0.5 to 0.5, and z from 0 at the judgement line to 1 at its far end.
    const Pseudo3d::SpacePtr& GetLaneSpace() const { return m_lane; }
    const Pseudo3d::SpacePtr& GetSharedPart() const { return m_sharedPart; }

    float GetCameraDistance() const { return m_root->GetPosition().z; }
    void SetCameraDistance(float distance) { m_root->SetPosition({0, 0, distance}); }
    float GetCameraTilt() const { return m_root->GetRotation().x; }
    void SetCameraTilt(float degrees) { m_root->SetRotation({degrees, 0, 0}); }

private:
    using Space = Pseudo3d::Pseudo3dSpace;
    static constexpr Vector3 kLaneScale{61, 250, 755};
    static constexpr Vector3 kSharedPartScale{0.07605985f, 0.16666667f, 0.50666666f};

    Pseudo3d::SpacePtr m_root = std::make_shared<Space>(nullptr, Vector3{0, 0, kRestCameraDistance}, Vector3{1, 1, 1},
                                                        Vector3{kRestCameraTilt, 0, 0});
    Pseudo3d::SpacePtr m_base = std::make_shared<Space>(m_root);
    Pseudo3d::SpacePtr m_lane = std::make_shared<Space>(m_base, Vector3{}, kLaneScale);
    Pseudo3d::SpacePtr m_sharedPart = std::make_shared<Space>(m_base, Vector3{}, kSharedPartScale);
};

}  // namespace Graphics
