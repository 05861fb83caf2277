/*
 * Holds a mask's quads in its own space and places them in the world on demand, keeping the result
 * until the quads or the world matrix change.
 */
#include "game/view/pseudo3d/mask.h"

#include <utility>

namespace Graphics::Pseudo3d {

Pseudo3dMask::Pseudo3dMask(SpacePtr parent, PriorityRange range) : Pseudo3dSpace(std::move(parent)), m_range(range) {}

void Pseudo3dMask::SetQuads(std::vector<Pseudo3dMaskQuad> quads) {
    m_quads = std::move(quads);
    // An empty optional differs from every matrix, so the next GetWorldQuads places the new quads
    // even if the mask has not moved.
    m_placedWith.reset();
}

std::span<const Pseudo3dMaskQuad> Pseudo3dMask::GetWorldQuads() {
    if (IsDirty()) {
        m_placedWith = GetWorldMatrix();
        m_worldQuads.clear();
        for (const Pseudo3dMaskQuad& quad : m_quads)
            m_worldQuads.push_back(Transform(quad, *m_placedWith));
    }
    return m_worldQuads;
}

std::shared_ptr<Pseudo3dMask> MakePseudo3dMask(SpacePtr parent, PriorityRange range) {
    return parent ? std::make_shared<Pseudo3dMask>(std::move(parent), range) : nullptr;
}

}  // namespace Graphics::Pseudo3d
