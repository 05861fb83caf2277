/*
 * Keeps quads in a space of their own and hands them to the engine in world space, under one
 * priority and style. The placed and tinted copies are cached and made again only after the world
 * matrix, the colour or the quads change.
 */
#include "game/view/pseudo3d/buffered_layer.h"

#include <utility>

#include "game/view/pseudo3d/engine.h"

namespace Graphics::Pseudo3d {
namespace {

// The quad is one unit long, so End spans -1 to 0, Center -0.5 to 0.5 and Start 0 to 1.
float FirstEdge(QuadAlign align) {
    return align == QuadAlign::End ? -1.0f : align == QuadAlign::Center ? -0.5f : 0.0f;
}

}  // namespace

Pseudo3dVemBufferedLayerIndexed::Pseudo3dVemBufferedLayerIndexed(SpacePtr parent,
                                                                 std::shared_ptr<Pseudo3dEngine> engine,
                                                                 CVemRenderBuffer::Item picture)
    : Pseudo3dSpace(std::move(parent)),
      m_engine(std::move(engine)),
      m_picture(std::move(picture)),
      m_priority(m_picture ? m_picture->tag : 0) {
    // Makes the batch and its room ahead, so that the first quad of this priority does not
    // allocate during play.
    if (m_engine)
        m_engine->PrepareBatch(m_priority);
}

void Pseudo3dVemBufferedLayerIndexed::SetPriority(std::int32_t priority) {
    m_priority = priority;
    if (m_engine)
        m_engine->PrepareBatch(m_priority);
}

void Pseudo3dVemBufferedLayerIndexed::SetColor(const QZ2D::ColorF& color) {
    m_color = color;
    // The colour is multiplied into the cached quads, so they must be placed again. Style and
    // priority are read at each Draw and need no such reset.
    m_placedWith.reset();
}

QZ2D::CLayerBase* Pseudo3dVemBufferedLayerIndexed::GetContent() const {
    if (!m_picture)
        return nullptr;
    return m_picture->layer ? m_picture->layer.get() : m_picture->sprite.get();
}

std::vector<Pseudo3dQuad>& Pseudo3dVemBufferedLayerIndexed::EditQuads() {
    m_placedWith.reset();
    return m_quads;
}

void Pseudo3dVemBufferedLayerIndexed::Reserve(std::size_t quads) {
    m_quads.reserve(quads);
    m_worldQuads.reserve(quads);
}

void Pseudo3dVemBufferedLayerIndexed::Draw() {
    if (!m_engine || !m_picture || m_quads.empty())
        return;
    // An empty optional equals no matrix, so this one test covers both a reset and a moved space.
    if (m_placedWith != GetWorldMatrix())
        PlaceQuads();
    for (const Pseudo3dQuad& quad : m_worldQuads)
        m_engine->AddQuad(m_priority, *m_picture, quad, m_style);
}

void Pseudo3dVemBufferedLayerIndexed::Flush() {
    Draw();
    // Clearing keeps the capacity, so the room taken by Reserve lasts from frame to frame.
    EditQuads().clear();
}

void Pseudo3dVemBufferedLayerIndexed::PlaceQuads() {
    m_placedWith = GetWorldMatrix();
    m_worldQuads.clear();
    // Works on a copy: the originals stay in local space with their own colours, or each new
    // placing would add to the last.
    for (Pseudo3dQuad quad : m_quads) {
        quad.corners = Transform(quad.corners, *m_placedWith);
        for (QZ2D::ColorF& color : quad.colors)
            color = {color.r * m_color.r, color.g * m_color.g, color.b * m_color.b, color.a * m_color.a};
        m_worldQuads.push_back(quad);
    }
}

Pseudo3dVemBufferedLayer::Pseudo3dVemBufferedLayer(SpacePtr parent, std::shared_ptr<Pseudo3dEngine> engine,
                                                   CVemRenderBuffer::Item picture, QuadAlign horizontal,
                                                   QuadAlign vertical)
    : Pseudo3dVemBufferedLayerIndexed(std::move(parent), std::move(engine), std::move(picture)) {
    const float left = FirstEdge(horizontal);
    const float bottom = FirstEdge(vertical);
    Reserve(1);
    // By default this gives x from -0.5 to 0.5 and z from 1 at the top edge to 0 at the bottom.
    EditQuads().push_back({FlatRect(left, left + 1, bottom + 1, bottom)});
}

}  // namespace Graphics::Pseudo3d
