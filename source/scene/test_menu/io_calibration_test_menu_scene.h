/*
 * Ties the knob measurement to the settings page template, which is given KnobCalibrationValues as
 * the set of values it edits. The overrides supply reading, saving and drawing, while
 * StateFuncCalibration adds the run.
 */
#pragma once

#include <array>

#include "gamedata/settings/cabinet_blocks.h"
#include "qz2d/layers/primitives.h"
#include "scene/test_menu/knob_range_tracker.h"
#include "scene/test_menu/settings_page.h"

namespace test_menu {

struct KnobCalibrationValues {
    gamedata::IoCalibration io;

    // Compares nothing but the two limits.
    bool operator==(const KnobCalibrationValues& other) const {
        return io.maximum == other.io.maximum && io.minimum == other.io.minimum;
    }
};

}  // namespace test_menu

/// "CALIBRATION SETTINGS": measures the raw range of both knobs while the operator turns each three times each way.
class CIOCalibrationTestMenuScene final
    : public CSettingsTestMenuScene<CIOCalibrationTestMenuScene, test_menu::KnobCalibrationValues> {
public:
    CIOCalibrationTestMenuScene();

private:
    // The order matters: the run moves on by adding 1, and the instruction table is indexed from
    // LeftCounterclockwise.
    enum class RunStep { Reset, LeftCounterclockwise, LeftClockwise, RightCounterclockwise, RightClockwise, Finish };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnDraw() override;

    test_menu::KnobCalibrationValues ReadValues() const override;
    test_menu::KnobCalibrationValues FactoryValues() const override { return {}; }
    bool SaveValues(const test_menu::KnobCalibrationValues& values) override;
    // Empty because the menu rows have no values of their own; OnDraw shows the knobs through
    // DrawKnob.
    void DrawValue(int, int) override {}
    void DrawLabel(int row, const char* name, int y, const QZ2D::ColorF& color) override;
    void DrawMessage(const char* text, const QZ2D::ColorF& color) override;
    const char* const* HelpOf(const Item& item) const override;
    int FirstRowY() const override;

    void StateFuncCalibration();
    void DrawKnob(int knob);
    bool IsRunning() const;

    std::array<Item, 5> m_itemTable;
    // One for each input of IoCalibration; the first two are the left and right knobs.
    std::array<test_menu::KnobRangeTracker, gamedata::IoCalibration::kInputCount> m_trackers{};
    QZ2D::CBoxPrim m_frames;
    QZ2D::CBoxFillPrim m_markers;
    // Set by OnAttach and used up by the first Reset step.
    bool m_startAtOnce = false;
};
