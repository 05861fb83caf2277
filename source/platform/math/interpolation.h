#pragma once

#include <memory>
#include <span>
#include <utility>
#include <vector>

/// Curves through a table of points in ascending x, held at the end values outside it. They exist for (x, y) of
/// (float, float), (double, float) and (double, int); integer values are truncated towards the segment's start.
namespace Interpolations {

template <class X = float, class Y = float>
class IInterpolation {
public:
    using Point = std::pair<X, Y>;

    virtual ~IInterpolation() = default;
    virtual Y Evaluate(X x) const = 0;
    virtual Point GetFirst() const = 0;
    virtual Point GetLast() const = 0;
};

/// How a curve runs from one point to the next. Sine starts fast and ends slowly; cosine does the reverse.
enum class Easing { Linear, Sine, Cosine };

/// The curve through those points at x, for points held in place. Needs at least one point.
template <Easing Rule, class X, class Y>
Y EvaluatePoints(std::span<const std::pair<X, Y>> points, X x);

template <Easing Rule, class X, class Y>
class PointInterpolation final : public IInterpolation<X, Y> {
public:
    using Point = std::pair<X, Y>;

    /// Needs at least one point.
    explicit PointInterpolation(std::vector<Point> points) : m_points(std::move(points)) {}

    Y Evaluate(X x) const override;
    Point GetFirst() const override { return m_points.front(); }
    Point GetLast() const override { return m_points.back(); }

private:
    std::vector<Point> m_points;
};

template <class X = float, class Y = float>
using LinearInterpolation = PointInterpolation<Easing::Linear, X, Y>;
template <class X = float, class Y = float>
using SineInterpolation = PointInterpolation<Easing::Sine, X, Y>;
template <class X = float, class Y = float>
using CosineInterpolation = PointInterpolation<Easing::Cosine, X, Y>;

/// A curve as its users hold it.
template <class X = float, class Y = float>
using Curve = std::shared_ptr<const IInterpolation<X, Y>>;

/// Each maker gives an empty pointer for fewer than two points.
template <class X = float, class Y = float>
Curve<X, Y> MakeLinearInterpolation(std::vector<std::pair<X, Y>> points);
template <class X = float, class Y = float>
Curve<X, Y> MakeSineInterpolation(std::vector<std::pair<X, Y>> points);
template <class X = float, class Y = float>
Curve<X, Y> MakeCosineInterpolation(std::vector<std::pair<X, Y>> points);

}  // namespace Interpolations
