#pragma once

#include <functional>
#include <string>

#include "ui/touch/touch_button.h"

/// A bar that a finger drags between a minimum and a maximum. The value follows the touch from the press until the
/// release, also outside the clip; the bar clip shows it as a frame between its labels "min" and "max".
class CMCTouchSlider : public CMCManager, public CTouchManager {
public:
    enum class Axis { Vertical, Horizontal };
    using ChangeFunction = std::function<void(CMCTouchSlider&)>;

    struct Range {
        int minimum = 0;
        int maximum = 0;
    };

    /// The insets move the ends inwards from the clip's bounds: from the bottom and the top for a vertical slider,
    /// whose top is the maximum, and from the left and the right for a horizontal one.
    CMCTouchSlider(const QZ2D::CLayerBase* layer, std::string_view clipPath, std::string_view barPath, Axis axis,
                   Range range, int value, int lowInset, int highInset, ChangeFunction onChange);

    void Update() override;
    /// Limits the value to the range; `maximum` wins over `minimum`.
    void SetRange(Range range);
    void SetValue(int value);
    void UpdateBar() const;
    void NotifyChange();

    int GetValue() const { return m_value; }
    Range GetRange() const { return m_range; }
    /// Pressed or held: the finger is on it.
    bool IsHeld() const;

private:
    int ValueAt(int position) const;

    Axis m_axis;
    Range m_range;
    int m_value;
    int m_lowInset;
    int m_highInset;
    ChangeFunction m_onChange;
    std::string m_barPath;
};

namespace scene {

/// The tick of a slider that a finger moves; it does not start again within 30 ms.
void PlaySliderTick(const CTouchManager& slider);
/// The frame between a clip's labels "min" and "max" for a value in a range.
std::uint32_t GetRangeFrame(const QZ2D::CMovieClip& clip, int value, CMCTouchSlider::Range range, bool limit);

}  // namespace scene
