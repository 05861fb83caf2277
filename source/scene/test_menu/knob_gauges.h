#pragma once

#include <cstdint>
#include <vector>

#include "qz2d/layers/primitives.h"

/// A bar that shows where a knob stands: a white marker in a white outline.
class CAnalogVolumeGauge {
public:
    CAnalogVolumeGauge() = default;
    CAnalogVolumeGauge(const CAnalogVolumeGauge&) = delete;
    CAnalogVolumeGauge& operator=(const CAnalogVolumeGauge&) = delete;
    virtual ~CAnalogVolumeGauge() = default;

    /// Knob 0 for any index but 1 to 3.
    void Create(int knob, int x, int y, int width, int height, QZ2D::Priority priority);
    virtual void Release();
    void SetPosition(int x, int y);
    void Resize(int width, int height);
    void SetActive(bool active);

    /// Reads the knob.
    virtual void Update();
    virtual void Draw();

    std::uint32_t GetValue() const { return m_value; }

protected:
    void CreatePrimitives(int knob, int x, int y, int width, int height, QZ2D::Priority priority, int boxes);
    std::uint32_t ReadKnob() const;
    /// Where the marker of the reading stands within the outline.
    int MarkerX() const;

    QZ2D::CBoxPrim m_frame;
    QZ2D::CBoxFillPrim m_boxes;
    int m_knob = 0;
    int m_x = 0, m_y = 0, m_width = 0, m_height = 0;
    bool m_active = true;
    bool m_created = false;
    std::uint32_t m_value = 0;
};

/// The same bar cut into regions that turn from red to green as the knob is turned slowly through them: it shows
/// that a knob covers its whole range.
class CAnalogVolumeRegionPass final : public CAnalogVolumeGauge {
public:
    void Create(int knob, int x, int y, int width, int height, QZ2D::Priority priority, int regions);
    void Release() override;

    /// Reads the knob and marks its region.
    void Update() override;
    /// Marks by a reading, 0 to 1023, at a display rate in whole hertz.
    void Observe(std::uint32_t value, int refreshHz);
    void Draw() override;
    /// Clears every mark.
    void Reset();

    bool IsAllPassed() const { return m_allPassed; }
    bool IsPassed(int region) const { return m_passed.at(region); }

private:
    bool m_hasValue = false;
    std::vector<bool> m_passed;
    bool m_allPassed = false;
};
