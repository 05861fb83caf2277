#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "qzio/touch/touch.h"
#include "ui/component/mc_manager.h"

namespace ui {

using TouchPtr = std::shared_ptr<qzio::native::Windows::TouchPanel::Touch>;

}  // namespace ui

/// A part of the touch screen.
class CTouchArea {
public:
    virtual ~CTouchArea() = default;
    virtual bool IsValid() const = 0;
    virtual bool HitTest(const ui::TouchPtr& touch) const = 0;
};

/// The bounds of a clip, wherever it is now.
class CTouchAreaMC final : public CTouchArea {
public:
    CTouchAreaMC(const QZ2D::CLayerBase* layer, std::string_view clipPath) : m_clip(layer, clipPath) {}
    bool IsValid() const override { return m_clip.GetMovieClip().IsBound(); }
    bool HitTest(const ui::TouchPtr& touch) const override;

private:
    CMCManager m_clip;
};

/// Without its rim.
class CTouchAreaCircle final : public CTouchArea {
public:
    CTouchAreaCircle(int x, int y, int radius) : m_x(x), m_y(y), m_radius(radius) {}
    bool IsValid() const override { return m_radius > 0; }
    bool HitTest(const ui::TouchPtr& touch) const override;

private:
    int m_x;
    int m_y;
    int m_radius;
};

/// Follows the touches that began inside an area. Sliding onto it presses nothing.
class CTouchManager {
public:
    /// Touched and the two released states last one update.
    enum class State { Idle, Touched, HeldInside, HeldOutside, ReleasedInside, ReleasedOutside };

    CTouchManager(std::shared_ptr<const CTouchArea> area, std::size_t maxTouches);
    virtual ~CTouchManager() = default;

    virtual void Update();
    /// Switching off drops a press without a release.
    void SetEnabled(bool enabled);
    void Reset();

    bool IsEnabled() const { return m_enabled; }
    State GetState() const { return m_state; }
    State GetPreviousState() const { return m_previousState; }
    int GetPressFrames() const { return m_pressFrames; }
    /// The touch that began the press; null while idle.
    const ui::TouchPtr& GetHeldTouch() const { return m_heldTouch; }

private:
    void TrackTouches();
    void AwaitPress();
    State FollowPress() const;

    std::shared_ptr<const CTouchArea> m_area;
    std::size_t m_maxTouches;
    bool m_enabled = true;
    std::vector<ui::TouchPtr> m_touches;
    State m_state = State::Idle;
    State m_previousState = State::Idle;
    int m_pressFrames = 0;
    ui::TouchPtr m_heldTouch;
};
