#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "game/view/pseudo3d/space.h"

namespace Graphics::Pseudo3d {

using Pseudo3dMaskQuad = Corners;

/// Both ends count, even when they are the wrong way round.
struct PriorityRange {
    std::int32_t low = 0, high = 0;

    bool Contains(std::int32_t priority) const {
        return (low <= priority && priority <= high) || priority == low || priority == high;
    }
};

enum class MaskMode : std::uint32_t { Inside = 0, Outside = 1 };

/// Confines the quads of some priorities to what its own quads cover on the screen, or to the rest.
class Pseudo3dMask : public Pseudo3dSpace {
public:
    Pseudo3dMask(SpacePtr parent, PriorityRange range);

    bool IsEnabled() const { return m_enabled; }
    PriorityRange GetPriorityRange() const { return m_range; }
    MaskMode GetMode() const { return m_mode; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    void SetPriorityRange(PriorityRange range) { m_range = range; }
    void SetMode(MaskMode mode) { m_mode = mode; }

    void SetQuad(const Pseudo3dMaskQuad& quad) { SetQuads({quad}); }
    void SetQuads(std::vector<Pseudo3dMaskQuad> quads);
    /// Whether it has changed or moved since GetWorldQuads was last called.
    bool IsDirty() const { return m_placedWith != GetWorldMatrix(); }
    std::span<const Pseudo3dMaskQuad> GetWorldQuads();

private:
    bool m_enabled = true;
    PriorityRange m_range;
    MaskMode m_mode = MaskMode::Inside;
    std::vector<Pseudo3dMaskQuad> m_quads, m_worldQuads;
    std::optional<Matrix> m_placedWith;
};

/// Empty without a parent.
std::shared_ptr<Pseudo3dMask> MakePseudo3dMask(SpacePtr parent, PriorityRange range);

}  // namespace Graphics::Pseudo3d
