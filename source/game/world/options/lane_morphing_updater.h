/*
 * Declares a chart listener that turns lane split and depth events into values that Update writes
 * to a shared record.
 */
#pragma once

#include <memory>

#include "game/view/field/chart_curves.h"
#include "game/view/field/field_views.h"

namespace Game {

/// Plays the chart's two ramps that split and sink the lane.
class LaneMorphingUpdater final : public IChartListener {
public:
    // Neither pointer may be null: both are used without a check, the clock even when a ramp event
    // arrives.
    LaneMorphingUpdater(std::shared_ptr<LaneMorphingDetail> record, std::shared_ptr<const IDrawTimer> clock)
        : m_record(std::move(record)), m_clock(std::move(clock)) {}

    void Update() override;
    void Process(const std::vector<FumenEvent>& events) override;

private:
    float Evaluate(const Field::ChartRamp& ramp) const;

    std::shared_ptr<LaneMorphingDetail> m_record;
    std::shared_ptr<const IDrawTimer> m_clock;
    Field::ChartRamp m_split;
    Field::ChartRamp m_depth;
};

}  // namespace Game
