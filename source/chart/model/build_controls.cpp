/*
 * Turns the special-control and tilt-mode rows of a chart into timed events. Each builder makes
 * its own pass over the rows, picks those it handles and appends to its list, so the builders do
 * not depend on each other's order, but running one twice would double its events. Tilt curves and
 * pre-effect line ranges are first grouped into chains of rows. Times are in seconds and come from
 * the rows' positions and the clock, so the chart must have been timed before.
 */
#include <array>
#include <cmath>
#include <cstddef>

#include "chart/model/chart_clock.h"
#include "chart/model/fumen_data_from_nyl_file.h"

namespace Game {
namespace {

using NYLTYPES::SpControlInfo;
using NYLTYPES::SpControlType;
using NYLTYPES::SpecialCommand;
using NYLTYPES::SpValue;

// A "LaneY" value of 512 becomes 0.5.
constexpr float kLaneYScale = 1.0f / 1024;
constexpr float kMorphing2Scale = 0.125f;
constexpr float kLevelTilt = 0.01f;
// "SE" rows give no bank, so they get this one; "SE2" rows carry theirs in the third value.
constexpr int32_t kDefaultSoundBank = 3;
constexpr int32_t kNavigatorVoiceMode = 1;

/// Indexed by the value of a "FRAME" row.
constexpr std::array<int32_t, 12> kFrameCodes = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 8, 9};

/// The rows that together make one tilt curve or one range.
struct Chain {
    // These point into the chart's spControls, so a chain must not outlive the chart or a change
    // to that list.
    std::vector<const SpControlInfo*> rows;
    bool isClosed = false;
};

/// Groups the rows that `belongs` accepts by the part that each names in column `partColumn`.
template <typename Predicate>
std::vector<Chain> ChainsOf(const NYLTYPES::NylData& chart, size_t partColumn, Predicate belongs) {
    enum class Part : int32_t { Middle = 0, Whole = 1, First = 2, Last = 3 };

    std::vector<Chain> chains;
    for (const SpControlInfo& row : chart.spControls) {
        if (!belongs(row))
            continue;
        // The part is read as a float, so it must be written as a plain number: the bits of "i2"
        // read as a float are almost 0 and would pass for Middle.
        const auto part = static_cast<Part>(NYLTYPES::TruncateToInt(row.values[partColumn].AsFloat()));
        // While a chain is open, each accepted row joins it whatever its part, even First or
        // Whole, and only Last closes it. Parts 2, 0, 3 thus give one closed chain, and a further
        // 3 with no chain open is dropped. A chain whose Last never comes takes all later rows and
        // stays open.
        if (!chains.empty() && !chains.back().isClosed) {
            chains.back().rows.push_back(&row);
            chains.back().isClosed = part == Part::Last;
        } else if (part == Part::First || part == Part::Middle || part == Part::Whole) {
            chains.push_back({{&row}, part == Part::Whole});
        }
    }
    return chains;
}

// Values from -0.01 to 0.01 count as level: 0.008 gives 0, while 0.02 stays as it is.
float TiltOf(SpValue value) {
    return std::abs(value.AsFloat()) <= kLevelTilt ? 0.0f : value.AsFloat();
}

CurveEventInfo CurveOf(const SpControlInfo& row, const ChartClock& clock, float scale) {
    return {row.Curve(), TimeOf(row.pos), clock.EndOf(row), row.values[0].AsFloat() * scale,
            row.values[1].AsFloat() * scale};
}

// A value of 8 gives 10, and 10 gives 8. A negative value becomes a huge unsigned one, so the
// single comparison sends it to 0 as well.
int32_t FrameCodeOf(SpValue value) {
    return value.AsUnsigned() < kFrameCodes.size() ? kFrameCodes[value.AsUnsigned()] : 0;
}

// An "EXMC" row packs its layer and its entry into one value.
int32_t LayerOf(SpValue value) {
    // 0x00020005 is layer 2, entry 5. The shift is on a signed value, so a negative layer stays
    // negative.
    return value.AsInt() >> 16;
}

uint32_t EntryOf(SpValue value) {
    return value.AsUnsigned() & 0xFFFFu;
}

void AddSpecialEvent(const SpControlInfo& row, const ChartClock& clock, FumenControlEvents& events) {
    const float time = TimeOf(row.pos);
    // The command decides what the other three values hold and whether each is read as an integer
    // or a float.
    const auto [command, second, third, fourth] = row.values;
    switch (static_cast<SpecialCommand>(command.AsInt())) {
        case SpecialCommand::SideBg: {
            const float duration = ToSeconds(clock.TimeMsAfter(row.pos, row.duration) - row.pos.timeMs);
            events.sideBgEvents.push_back({time, duration, second.AsUnsigned(), third.AsUnsigned()});
            break;
        }
        case SpecialCommand::Se: events.soundEffects.push_back({time, second.AsUnsigned(), kDefaultSoundBank}); break;
        case SpecialCommand::Se2:
            events.soundEffects.push_back(
                {time, second.AsUnsigned(), third.AsInt(), fourth.AsFloat(), row.option == kNavigatorVoiceMode});
            break;
        case SpecialCommand::LaneClearColor:
            events.laneColors.push_back({time, LaneColorTarget::ClearColor, second.AsUnsigned()});
            break;
        case SpecialCommand::LaneColor:
            events.laneColors.push_back({time, LaneColorTarget::Lanes, second.AsUnsigned()});
            break;
        case SpecialCommand::Apc: events.apcEvents.push_back({time, second.AsInt(), third.AsInt()}); break;
        case SpecialCommand::Qorvan:
            events.qorvanEvents.push_back({time, second.AsUnsigned(), third.AsInt() == 1});
            break;
        case SpecialCommand::Frame: events.frameEvents.push_back({time, FrameCodeOf(second)}); break;
        case SpecialCommand::ExmcLabel:
            events.exmcLabels.push_back({time, LayerOf(second), EntryOf(second), third.AsUnsigned()});
            break;
        case SpecialCommand::ExmcParam:
            events.exmcParams.push_back({LayerOf(second), EntryOf(second), row.Curve(), time, clock.EndOf(row),
                                         third.AsFloat(), fourth.AsFloat()});
            break;
        case SpecialCommand::RenderPreset: events.renderPresets.push_back({time, second.AsUnsigned()}); break;
        // "EXBG", "EXBGTEX", "LIVE2D" and "DISABLE_PRE_EFFECT_LINE" rows end up here too; other
        // builders collect them.
        default: break;
    }
}

}  // namespace

void FumenDataFromNylFile::BuildTiltModes(const Chart& chart) {
    for (const NYLTYPES::TiltInfo& tilt : chart.tiltModes)
        m_tiltModes.push_back({TimeOf(tilt.pos), tilt.mode});
}

void FumenDataFromNylFile::BuildCameraEvents(const Chart& chart, const ChartClock& clock) {
    for (const SpControlInfo& row : chart.spControls) {
        const bool isRadius = row.controlType == SpControlType::CameraRadius;
        // Rows at or after the chart's end are dropped here, which the other builders in this file
        // do not do.
        if ((isRadius || row.controlType == SpControlType::CameraRotX) && row.pos.absTick < chart.endPosition.absTick) {
            m_cameraEvents.push_back({isRadius ? CameraTarget::Radius : CameraTarget::Rotation, row.Curve(),
                                      TimeOf(row.pos), clock.EndOf(row), row.values[0].AsFloat(),
                                      row.values[1].AsFloat()});
        }
    }
}

void FumenDataFromNylFile::BuildTiltCurves(const Chart& chart, const ChartClock& clock) {
    const auto isTilt = [](const SpControlInfo& row) { return row.controlType == SpControlType::Tilt; };
    for (const auto& [rows, isClosed] : ChainsOf(chart, 2, isTilt)) {
        TiltCurve& curve = m_tiltCurves.emplace_back();
        for (const SpControlInfo* row : rows)
            curve.push_back({TimeOf(row->pos), TiltOf(row->values[0])});
        // Only the last row's second value is used. A First row from 0 to 5 and a Last row from 5
        // to 9 give the points 0, 5 and 9. An open chain gets no closing point and stops at the
        // start of its last row.
        if (isClosed)
            curve.push_back({clock.EndOf(*rows.back()), TiltOf(rows.back()->values[1])});
    }
}

void FumenDataFromNylFile::BuildPreEffectLineOffRanges(const Chart& chart, const ChartClock& clock) {
    const auto isSwitch = [](const SpControlInfo& row) { return row.Is(SpecialCommand::DisablePreEffectLine); };
    // The part is in the second value, as the first holds the sub-command.
    for (const auto& [rows, isClosed] : ChainsOf(chart, 1, isSwitch)) {
        // Only the outer ends of a chain count; the rows between them add nothing.
        m_controlEvents.preEffectLineOffRanges.push_back(
            {TimeOf(rows.front()->pos), isClosed ? clock.EndOf(*rows.back()) : kOpenEnd});
    }
}

void FumenDataFromNylFile::BuildControlEvents(const Chart& chart, const ChartClock& clock) {
    FumenControlEvents& events = m_controlEvents;
    for (const SpControlInfo& row : chart.spControls) {
        switch (row.controlType) {
            case SpControlType::BilRotZ: events.bilRotZEvents.push_back(CurveOf(row, clock, 1.0f)); break;
            case SpControlType::LaneY: events.laneYEvents.push_back(CurveOf(row, clock, kLaneYScale)); break;
            case SpControlType::Morphing2:
                events.morphing2Events.push_back(CurveOf(row, clock, kMorphing2Scale));
                break;
            case SpControlType::SpecialN: AddSpecialEvent(row, clock, events); break;
            default: break;
        }
    }
}

}  // namespace Game
