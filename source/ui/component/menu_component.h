#pragma once

#include <string_view>

#include "qz2d/layers/layer_set.h"

/// A piece of a menu screen. Its owner initialises it once, then updates and draws it every frame, on the main thread.
/// Every operation is safe when the layout could not be created.
class CMenuComponentBase {
public:
    CMenuComponentBase() = default;
    CMenuComponentBase(const CMenuComponentBase&) = delete;
    CMenuComponentBase& operator=(const CMenuComponentBase&) = delete;
    virtual ~CMenuComponentBase() = default;

    /// False when the layout could not be created.
    virtual bool Initialize(QZ2D::Priority priority) {
        m_priority = priority;
        return true;
    }
    virtual void Release() {}
    virtual void Update() {}
    /// Draws the texts; layers draw themselves.
    virtual void Draw() {}
    /// Back to its closed state.
    virtual void Reset() {}

    virtual void SetActive(bool active) { m_active = active; }
    virtual void SetVisible(bool visible) { m_visible = visible; }
    virtual void SetPriority(QZ2D::Priority priority) { m_priority = priority; }
    virtual QZ2D::Priority GetPriority() const { return m_priority; }
    virtual void SetPosition(int x, int y) { m_position = {x, y}; }
    virtual void SetX(int x) { SetPosition(x, m_position.y); }
    virtual void SetY(int y) { SetPosition(m_position.x, y); }

    bool IsActive() const { return m_active; }
    bool IsVisible() const { return m_visible; }
    QZ2D::Point GetPosition() const { return m_position; }

protected:
    QZ2D::Point m_position;
    bool m_visible = true;
    bool m_active = true;
    QZ2D::Priority m_priority = 0;
};

/// A component that is made of a layer set, which follows its visibility and position.
class CLayeredComponent : public CMenuComponentBase {
public:
    void Release() override { m_layers.Release(); }
    /// Showing restarts the layers from frame 0.
    void SetVisible(bool visible) override;
    /// Moves the first layer.
    void SetPosition(int x, int y) override;

    /// Null without a layout.
    QZ2D::CLayerBase* GetLayer(int index = 0) const { return m_layers.GetLayer(index); }

protected:
    /// Stores the priority and makes the set of one layer, stopped and hidden.
    bool CreateHiddenLayer(const CLayerSet::Row& row, QZ2D::Priority priority);
    /// In the first layer; good for this frame, or null.
    QZ2D::CMovieClip* FindClip(std::string_view path) const;

    CLayerSet m_layers;
};

namespace ui {

/// Plays the layer, if there is one, from the label.
void PlayLayerFrom(QZ2D::CLayerBase* layer, std::string_view label, bool withChildren = true);
/// The same for a layer that may be stopped and hidden: it is shown and runs at its normal rate.
void ShowLayerFrom(QZ2D::CLayerBase* layer, std::string_view label);
/// True without a layer, so that nobody waits for an animation that cannot run.
bool HasLayerReached(const QZ2D::CLayerBase* layer, std::string_view label);
/// The middle of a clip's box on the screen, where a cursor that is aligned to its own middle goes.
QZ2D::PointF GetClipScreenCentre(const QZ2D::CMovieClip& clip);
/// Puts a picture of any loaded package on a clip of the layer, if there is one.
void SetLayerClipTexture(QZ2D::CLayerBase* layer, std::string_view clipPath, std::string_view texture);

}  // namespace ui
