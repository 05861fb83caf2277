/*
 * Two gauges for a knob reading of 0 to 1023: a plain bar, and one that also records which parts
 * of the range were passed slowly. Create must come before Update and Draw, which do nothing
 * without it or while the gauge is inactive. Update stores the reading in m_value, and Draw turns
 * stored state into boxes. In the region gauge Update hands the reading and the display rate to
 * Observe, which does the marking.
 */
#include "scene/test_menu/knob_gauges.h"

#include <algorithm>
#include <cstdlib>

#include "io/input.h"
#include "platform/frame_pacer.h"
#include "scene/test_menu/test_menu_base.h"

using namespace test_menu;

namespace {

constexpr int kUnitShift = 10;
constexpr int kUnits = 1 << kUnitShift;
constexpr int kHalfTurn = kUnits / 2;
/// The fastest movement per frame that still counts, times the display rate.
constexpr int kSpeedLimitPerHz = 6144;
constexpr int kMarkerWidth = 5;

}  // namespace

void CAnalogVolumeGauge::CreatePrimitives(int knob, int x, int y, int width, int height, QZ2D::Priority priority,
                                          int boxes) {
    // Frees the earlier boxes, so Create may be called again on a live gauge. The call is virtual,
    // so a region gauge also drops its marks here and has to fill them afterwards.
    Release();
    m_knob = knob >= 1 && knob <= 3 ? knob : 0;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_frame.Create(priority, 1);
    m_boxes.Create(priority, boxes);
    m_created = true;
}

void CAnalogVolumeGauge::Create(int knob, int x, int y, int width, int height, QZ2D::Priority priority) {
    CreatePrimitives(knob, x, y, width, height, priority, 1);
}

void CAnalogVolumeGauge::Release() {
    m_frame.Destroy();
    m_boxes.Destroy();
    m_created = false;
}

void CAnalogVolumeGauge::SetPosition(int x, int y) {
    m_x = x;
    m_y = y;
}

void CAnalogVolumeGauge::Resize(int width, int height) {
    m_width = width;
    m_height = height;
}

void CAnalogVolumeGauge::SetActive(bool active) {
    m_active = active;
    m_frame.SetVisible(active);
    m_boxes.SetVisible(active);
}

std::uint32_t CAnalogVolumeGauge::ReadKnob() const {
    return IOUtility::GetAnalogKnobValue(static_cast<IOUtility::Knob>(m_knob));
}

// At width 101, a reading of 512 gives 512 * 100 >> 10 = 50, so the marker's left edge is m_x +
// 49.
int CAnalogVolumeGauge::MarkerX() const {
    return m_x - 1 + static_cast<int>((m_value * static_cast<std::uint32_t>(m_width - 1)) >> kUnitShift);
}

void CAnalogVolumeGauge::Update() {
    if (m_active && m_created)
        m_value = ReadKnob();
}

void CAnalogVolumeGauge::Draw() {
    if (!m_active || !m_created)
        return;
    m_boxes.Clear();
    m_boxes.AddBox(MarkerX(), m_y + 1, kMarkerWidth, m_height - 1, TestMenuColor::kNormal);
    m_boxes.Commit();
    m_frame.Clear();
    m_frame.AddBox(m_x, m_y, m_width, m_height, TestMenuColor::kNormal);
    m_frame.Commit();
}

void CAnalogVolumeRegionPass::Create(int knob, int x, int y, int width, int height, QZ2D::Priority priority,
                                     int regions) {
    // One box for each region and one for the marker.
    CreatePrimitives(knob, x, y, width, height, priority, regions + 1);
    m_passed.assign(static_cast<std::size_t>(std::max(regions, 1)), false);
    m_allPassed = false;
    m_hasValue = false;
}

void CAnalogVolumeRegionPass::Release() {
    CAnalogVolumeGauge::Release();
    m_passed.clear();
}

void CAnalogVolumeRegionPass::Reset() {
    // The last reading is kept, so the next movement is still measured from it.
    m_passed.assign(m_passed.size(), false);
    m_allPassed = false;
}

void CAnalogVolumeRegionPass::Update() {
    if (!m_active || m_passed.empty())
        return;
    Observe(ReadKnob(), GetDisplayRefreshRate().FramesPerSecond());
}

void CAnalogVolumeRegionPass::Observe(std::uint32_t value, int refreshHz) {
    // The first reading is compared with itself, so it counts as no movement and can mark its
    // region at once. m_value is stored before the early returns below, so the next call measures
    // from this reading even when nothing is marked.
    const std::uint32_t previous = m_hasValue ? m_value : value;
    m_value = value;
    m_hasValue = true;
    if (m_allPassed || m_passed.empty())
        return;
    const int regions = static_cast<int>(m_passed.size());
    // With 8 regions a reading of 300 gives 2400 >> 10 = 2; the limit holds a reading above 1023
    // in the last region.
    const int region = std::min(static_cast<int>((value * regions) >> kUnitShift), regions - 1);
    if (m_passed[region])
        return;
    // Across the 1023/0 seam the movement is small, not a jump of a whole turn.
    int movement = (static_cast<int>(value) - static_cast<int>(previous)) % kUnits;
    // From 1020 to 4 the difference is -1016, and adding 1024 makes it 8. Results run from -511 to
    // 512.
    if (movement > kHalfTurn)
        movement -= kUnits;
    else if (movement < 1 - kHalfTurn)
        movement += kUnits;
    // At 60 Hz the limit is 102 units a frame, at 120 Hz 51, so about the same turning speed
    // passes on either display.
    if (std::abs(movement) > kSpeedLimitPerHz / std::max(refreshHz, 1))
        return;
    m_passed[region] = true;
    m_allPassed = std::ranges::all_of(m_passed, [](bool passed) { return passed; });
}

void CAnalogVolumeRegionPass::Draw() {
    if (!m_active || m_passed.empty())
        return;
    const int regions = static_cast<int>(m_passed.size());
    const int innerWidth = m_width - 1;
    const int innerHeight = m_height - 1;
    m_boxes.Clear();
    for (int i = 0; i < regions; ++i)
        m_boxes.AddBox(m_x + 1 + (i * innerWidth) / regions, m_y + 1, innerWidth / regions + 1, innerHeight,
                       m_passed[i] ? TestMenuColor::kDefault : TestMenuColor::kCursor);
    m_boxes.AddBox(MarkerX(), m_y + 1, kMarkerWidth, innerHeight, TestMenuColor::kNormal);
    m_boxes.Commit();
    m_frame.Clear();
    m_frame.AddBox(m_x, m_y, m_width, m_height, TestMenuColor::kNormal);
    m_frame.Commit();
}
