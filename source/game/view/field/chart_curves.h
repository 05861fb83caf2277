#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/math/interpolation.h"

// Curves over the chart's time, as the lane's motion uses them.
namespace Game::Field {

using Curve = Interpolations::Curve<>;

using ChartCurvePoints = std::array<std::pair<float, float>, 2>;

/// The ends of the line that a chart's curve event asks for. Only one kind has a start value of its own; the others
/// go on from where things stand.
template <class CurveEvent>
ChartCurvePoints GetChartCurvePoints(const CurveEvent& event, float currentValue) {
    constexpr std::uint32_t kFromOwnStart = 2;
    return {
        {{event.start, event.curve == kFromOwnStart ? event.startValue : currentValue}, {event.end, event.endValue}}};
}

/// The same line held in place, so that a chart's ramp that starts during a track allocates nothing. 0 without one.
class ChartRamp {
public:
    template <class CurveEvent>
    void Start(const CurveEvent& event, float currentValue) {
        m_points = GetChartCurvePoints(event, currentValue);
    }
    void Clear() { m_points.reset(); }
    bool IsSet() const { return m_points.has_value(); }
    float Evaluate(float time) const {
        return m_points ? Interpolations::EvaluatePoints<Interpolations::Easing::Linear, float, float>(*m_points, time)
                        : 0.0f;
    }

private:
    std::optional<ChartCurvePoints> m_points;
};

inline bool IsRunning(const Curve& curve, float time) {
    return curve && curve->GetFirst().first <= time && time < curve->GetLast().first;
}

/// Curves by the time of their making or of their start, one for each time, in time order. It keeps its room, so
/// that a curve added during a track allocates nothing.
class CurveSet {
public:
    using Entry = std::pair<float, Curve>;

    CurveSet() { m_entries.reserve(kRoom); }

    /// In place of the curve of that time.
    void Set(float time, Curve curve) {
        const auto at = std::ranges::lower_bound(m_entries, time, {}, &Entry::first);
        if (at != m_entries.end() && at->first == time)
            at->second = std::move(curve);
        else
            m_entries.insert(at, {time, std::move(curve)});
    }
    template <class Predicate>
    void EraseIf(Predicate predicate) {
        std::erase_if(m_entries, predicate);
    }
    void Clear() { m_entries.clear(); }
    bool IsEmpty() const { return m_entries.empty(); }

    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    /// More curves than run at once.
    static constexpr std::size_t kRoom = 16;

    std::vector<Entry> m_entries;
};

inline float SumRunning(const CurveSet& curves, float time) {
    float sum = 0;
    for (const auto& [key, curve] : curves)
        sum += IsRunning(curve, time) ? curve->Evaluate(time) : 0;
    return sum;
}

}  // namespace Game::Field
