#pragma once

#include <cstdint>
#include <map>

#include "platform/math/interpolation.h"

// Curves over the chart's time, as the lane's motion uses them.
namespace Game::Field {

using Curve = Interpolations::Curve<>;

/// The line that a chart's curve event asks for. Only one kind has a start value of its own; the others go on from
/// where things stand.
template <class CurveEvent>
Curve MakeChartCurve(const CurveEvent& event, float currentValue) {
    constexpr std::uint32_t kFromOwnStart = 2;
    return Interpolations::MakeLinearInterpolation<float, float>(
        {{event.start, event.curve == kFromOwnStart ? event.startValue : currentValue}, {event.end, event.endValue}});
}

inline bool IsRunning(const Curve& curve, float time) {
    return curve && curve->GetFirst().first <= time && time < curve->GetLast().first;
}

/// By the time of their making or of their start.
using CurveSet = std::map<float, Curve>;

inline float SumRunning(const CurveSet& curves, float time) {
    float sum = 0;
    for (const auto& [key, curve] : curves)
        sum += IsRunning(curve, time) ? curve->Evaluate(time) : 0;
    return sum;
}

}  // namespace Game::Field
