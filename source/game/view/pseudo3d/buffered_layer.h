#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/view/pseudo3d/quad.h"
#include "game/view/pseudo3d/space.h"
#include "qz2d/capture/render_buffer.h"

namespace Graphics {
class Pseudo3dEngine;
}

namespace Graphics::Pseudo3d {

/// Any number of quads, in its own space, that are cut from one picture of the render buffer. Without a picture it
/// draws nothing. Its priority starts as the picture's tag.
class Pseudo3dVemBufferedLayerIndexed : public Pseudo3dSpace {
public:
    Pseudo3dVemBufferedLayerIndexed(SpacePtr parent, std::shared_ptr<Pseudo3dEngine> engine,
                                    CVemRenderBuffer::Item picture);

    void SetPriority(std::int32_t priority);
    void SetBlendMode(int blendNumber) { m_style.blendMode = blendNumber; }
    void SetMipmapFilter(bool on) { m_style.mipmapFilter = on; }
    void SetEffectId(QuadEffect effect) { m_style.effect = effect; }
    /// Multiplies the quads' own colours.
    void SetColor(const QZ2D::ColorF& color);

    /// The 2D layer or sprite that paints the picture; null without one.
    QZ2D::CLayerBase* GetContent() const;

    /// For changing the quads now; ask again after the next Draw.
    std::vector<Pseudo3dQuad>& EditQuads();
    /// Takes the room for that many quads at once, so that a layer written anew every frame does not allocate as
    /// it meets more of them.
    void Reserve(std::size_t quads);
    /// Hands the quads to the engine, for this frame.
    void Draw();
    /// The same, for quads that are written anew every frame.
    void Flush();

private:
    void PlaceQuads();

    std::shared_ptr<Pseudo3dEngine> m_engine;
    CVemRenderBuffer::Item m_picture;
    std::int32_t m_priority;
    QuadStyle m_style;
    QZ2D::ColorF m_color = vem::kWhite;
    std::vector<Pseudo3dQuad> m_quads, m_worldQuads;
    std::optional<Matrix> m_placedWith;  ///< empty when the world quads are out of date
};

/// Where the origin lies on a quad, along one axis.
enum class QuadAlign : std::int32_t { End = 1, Start = 2, Center = 3 };

/// A whole picture as a unit square that lies flat in its space, with its top edge at the larger z.
class Pseudo3dVemBufferedLayer final : public Pseudo3dVemBufferedLayerIndexed {
public:
    Pseudo3dVemBufferedLayer(SpacePtr parent, std::shared_ptr<Pseudo3dEngine> engine, CVemRenderBuffer::Item picture,
                             QuadAlign horizontal = QuadAlign::Center, QuadAlign vertical = QuadAlign::Start);
};

/// A rectangle that lies flat at height `y`.
constexpr Corners FlatRect(float left, float right, float topZ, float bottomZ, float y = 0) {
    return {{{left, y, topZ}, {right, y, topZ}, {left, y, bottomZ}, {right, y, bottomZ}}};
}

}  // namespace Graphics::Pseudo3d
