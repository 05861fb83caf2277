/*
 * Turns a chart into a time-ordered list of button and knob calls. Buttons and lasers are planned
 * separately into one shared vector, with lanes, sides and directions taken from the lane
 * converter, and the list is sorted only at the end. Each move captures its values by copy, so the
 * list does not refer back to the chart.
 */
#include "tools/drive/steps/hand_moves.h"

#include <algorithm>
#include <cmath>

#include "chart/model/fumen_data.h"
#include "game/core/playback/lane_converter.h"
#include "game/core/time/seconds.h"

namespace drive {
namespace {

using namespace Game;

constexpr float kTapSeconds = 0.025f;
constexpr float kLiftSeconds = 0.004f;  ///< A note may follow a long one without a gap.
constexpr float kSlamLeadSeconds = 0.02f;
constexpr double kKnobUnitsPerSecond = 54000;

void PlanButtons(const IFumenData& chart, const LaneConverter& lanes, std::vector<HandMove>& moves) {
    const auto press = [&](ObjectId id, std::int32_t lane, float from, float until) {
        const auto button = cabinet::Button{lanes.GetLane(id, lane)};
        moves.push_back({from, [=](cabinet::Time at) { cabinet::SetButton(button, true, at); }});
        moves.push_back({until, [=](cabinet::Time at) { cabinet::SetButton(button, false, at); }});
    };
    for (const ButtonNoteInfo& chip : chart.GetButtonNotes())
        press(chip.id, chip.lane, chip.time, chip.time + kTapSeconds);
    // A long note ending at 2.000 is released at 1.996, so a press at 2.000 on the same button
    // sorts after the release.
    for (const LongButtonNoteInfo& note : chart.GetLongButtonNotes())
        press(note.id, note.lane, note.startTime, note.endTime - kLiftSeconds);
}

void PlanLaser(const TumamiInfo& laser, const LaneConverter& lanes, std::vector<HandMove>& moves) {
    const auto knob = cabinet::Knob{lanes.GetSide(laser.id, laser.side) - kSideLeft};
    const auto spin = [&](float time, float way) {
        // Only the direction of the segment counts, not its slope. Zero needs its own case, since
        // copysign would give it full speed.
        const double speed = way == 0 ? 0 : std::copysign(kKnobUnitsPerSecond, way);
        moves.push_back({time, [=](cabinet::Time at) { cabinet::SpinKnob(knob, speed, at); }});
    };
    const float sign = lanes.IsLaserSwapped(laser.id) ? -1.0f : 1.0f;
    bool afterSlam = false;
    for (std::size_t i = 1; i < laser.points.size(); ++i) {
        const TumamiPoint& from = laser.points[i - 1];
        const TumamiPoint& to = laser.points[i];
        const bool slam = IsSameTime(from.time, to.time);
        // A slam at 2.00 spins from 1.98, and the segment after it waits until 2.02.
        const float delay = slam ? -kSlamLeadSeconds : afterSlam ? kSlamLeadSeconds : 0;
        spin(from.time + delay, sign * (to.position - from.position));
        afterSlam = slam;
    }
    spin(laser.points.back().time + kSlamLeadSeconds, 0);
}

}  // namespace

std::vector<HandMove> PlanHandMoves(const IFumenData& chart, const LaneConverter& lanes) {
    std::vector<HandMove> moves;
    PlanButtons(chart, lanes, moves);
    for (const TumamiInfo& laser : chart.GetTumamiNotes())
        PlanLaser(laser, lanes, moves);
    // Moves of equal time keep the order in which they were planned.
    std::ranges::stable_sort(moves, {}, &HandMove::time);
    return moves;
}

}  // namespace drive
