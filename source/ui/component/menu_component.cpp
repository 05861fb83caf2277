/*
 * Joins a menu component to its layer set, and offers helpers of which those that take a layer
 * accept null. Showing, hiding and moving update the stored state as well as the layers, so the
 * getters answer even without a layout.
 */
#include "ui/component/menu_component.h"

void CLayeredComponent::SetVisible(bool visible) {
    m_visible = visible;
    if (visible)
        m_layers.Play(true);
    else
        m_layers.Stop();
}

void CLayeredComponent::SetPosition(int x, int y) {
    // Kept even without a layer; SetX and SetY take their other coordinate from here.
    m_position = {x, y};
    if (QZ2D::CLayerBase* layer = GetLayer())
        layer->SetPosition(x, y);
}

bool CLayeredComponent::CreateHiddenLayer(const CLayerSet::Row& row, QZ2D::Priority priority) {
    m_priority = priority;
    const bool created = m_layers.Create({&row, 1}, priority);
    // Stopping follows creation at once, so nothing shows until SetVisible(true) plays the set.
    m_layers.Stop();
    return created;
}

QZ2D::CMovieClip* CLayeredComponent::FindClip(std::string_view path) const {
    const QZ2D::CLayerBase* layer = GetLayer();
    return layer ? layer->GetMovieClip(path) : nullptr;
}

namespace ui {

void PlayLayerFrom(QZ2D::CLayerBase* layer, std::string_view label, bool withChildren) {
    if (layer)
        layer->SetFrameLabel(label, withChildren, true);
}

void ShowLayerFrom(QZ2D::CLayerBase* layer, std::string_view label) {
    if (!layer)
        return;
    // The label is applied before Play, so the layer already stands there when it appears.
    layer->SetFrameLabel(label, true, true);
    layer->SetPlayRate(1);
    layer->Play(true);
}

bool HasLayerReached(const QZ2D::CLayerBase* layer, std::string_view label) {
    return !layer || layer->IsPastLabel(label);
}

void SetLayerClipTexture(QZ2D::CLayerBase* layer, std::string_view clipPath, std::string_view texture) {
    if (layer)
        layer->SetClipTexture(clipPath, texture);
}

QZ2D::PointF GetClipScreenCentre(const QZ2D::CMovieClip& clip) {
    const QZ2D::Bounds bounds = clip.GetScreenBounds();
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

}  // namespace ui
