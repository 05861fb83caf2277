/*
 * Evaluates eased curves by finding the segment that holds x and adding the eased part of its y
 * distance to its start value. The makers hand their points to MakeCurve, which moves them into a
 * shared curve object. That object's Evaluate runs the same EvaluatePoints that can also be called
 * directly on points held in place.
 */
#include "platform/math/interpolation.h"

#include <cmath>
#include <cstddef>

#include "platform/math/numbers.h"

namespace Interpolations {
namespace {

// Not the full-precision value: integer tracks truncate, so its last digits decide on which pixel they land.
constexpr double kQuarterTurn = 1.570796326795;

/// The part of `distance` that is covered at `fraction` of a segment.
template <Easing Rule, class X, class Y>
Y Covered(X fraction, Y distance) {
    // The cast drops the fraction toward zero, so a falling segment also stays nearer its start.
    // With integer y, a distance of 10 at fraction 0.5 gives 5 for linear, 7 for sine and 2 for
    // cosine.
    if constexpr (Rule == Easing::Linear)
        return static_cast<Y>(fraction * distance);
    else if constexpr (Rule == Easing::Sine)
        return static_cast<Y>(std::sin(fraction * kQuarterTurn) * distance);
    else
        return static_cast<Y>((1.0 - std::cos(fraction * kQuarterTurn)) * distance);
}

template <Easing Rule, class X, class Y>
Curve<X, Y> MakeCurve(std::vector<std::pair<X, Y>> points) {
    if (points.size() < 2)
        return nullptr;
    return std::make_shared<PointInterpolation<Rule, X, Y>>(std::move(points));
}

}  // namespace

template <Easing Rule, class X, class Y>
Y EvaluatePoints(std::span<const std::pair<X, Y>> points, X x) {
    // Written as a negation so that a NaN x also ends here with the first value.
    if (!(x > points.front().first))
        return points.front().second;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const auto [x0, y0] = points[i];
        const auto [x1, y1] = points[i + 1];
        // A segment leaves out its end, so at a shared x the later one answers: (0, 0), (1, 10),
        // (1, 20), (2, 30) gives 20 at x = 1. The NearlyEqual test keeps a segment of almost no
        // width from being divided by.
        if (InRange(x, x0, x1))
            return platform::NearlyEqual(x0, x1) ? y0 : y0 + Covered<Rule>((x - x0) / (x1 - x0), y1 - y0);
    }
    return points.back().second;
}

template <Easing Rule, class X, class Y>
Y PointInterpolation<Rule, X, Y>::Evaluate(X x) const {
    return EvaluatePoints<Rule, X, Y>(m_points, x);
}

template <class X, class Y>
Curve<X, Y> MakeLinearInterpolation(std::vector<std::pair<X, Y>> points) {
    return MakeCurve<Easing::Linear>(std::move(points));
}

template <class X, class Y>
Curve<X, Y> MakeSineInterpolation(std::vector<std::pair<X, Y>> points) {
    return MakeCurve<Easing::Sine>(std::move(points));
}

template <class X, class Y>
Curve<X, Y> MakeCosineInterpolation(std::vector<std::pair<X, Y>> points) {
    return MakeCurve<Easing::Cosine>(std::move(points));
}

// The templates are defined in this source, so a pair of types without a line below compiles
// against the header but does not link.
#define INSTANTIATE_CURVES(X, Y)                                                    \
    template Y EvaluatePoints<Easing::Linear>(std::span<const std::pair<X, Y>>, X); \
    template Y EvaluatePoints<Easing::Sine>(std::span<const std::pair<X, Y>>, X);   \
    template Y EvaluatePoints<Easing::Cosine>(std::span<const std::pair<X, Y>>, X); \
    template class PointInterpolation<Easing::Linear, X, Y>;                        \
    template class PointInterpolation<Easing::Sine, X, Y>;                          \
    template class PointInterpolation<Easing::Cosine, X, Y>;                        \
    template Curve<X, Y> MakeLinearInterpolation(std::vector<std::pair<X, Y>>);     \
    template Curve<X, Y> MakeSineInterpolation(std::vector<std::pair<X, Y>>);       \
    template Curve<X, Y> MakeCosineInterpolation(std::vector<std::pair<X, Y>>)

INSTANTIATE_CURVES(float, float);
INSTANTIATE_CURVES(double, float);
INSTANTIATE_CURVES(double, int);

}  // namespace Interpolations
