/*
 * Turns a plain number x into a stored value through one cubic per bendable control, and lets a
 * row replace that cubic. ApplyLaneCurve returns x unchanged unless GetLaneCurve finds a curve.
 * Rows have to come in chart order, because a replacement affects just the rows applied after it.
 */
#include "chart/reader/lane_curves.h"

#include <cstdint>

namespace NYLTYPES {
namespace {

constexpr uint32_t kFirstBentCurve = 1;
constexpr uint32_t kLastBentCurve = 3;
/// Only the two ends of a ramp are bent.
constexpr size_t kBentValues = 2;

}  // namespace

float LaneCurves::ApplyLaneCurve(const SpControlInfo& row, size_t valueIndex, float x) const {
    const Cubic* curve = GetLaneCurve(row, valueIndex);
    return curve ? curve->a * x * x * x + curve->b * x * x + curve->c * x + curve->d : x;
}

void LaneCurves::RealizeLaneCurve(const SpControlInfo& row) {
    const auto index = CurveIndexOf(static_cast<SpControlType>(row.option));
    if (!index)
        return;

    // This is not the parabola through the three values, but charts are authored against it.
    const float p = row.values[0].AsFloat();
    const float q = row.values[1].AsFloat();
    const float r = row.values[2].AsFloat();
    // The result meets q at 0 and r at 1, but 2q - p at -1: values 0, 1, 4 make 2x^2 + x + 1,
    // which gives 2, 1, 4.
    const float b = (r - p) * 0.5f;
    m_curves[*index] = {0.0f, b, p - q + b, q};
}

std::optional<size_t> LaneCurves::CurveIndexOf(SpControlType control) {
    switch (control) {
        case SpControlType::CameraRadius: return 0;
        case SpControlType::CameraRotX: return 1;
        // Both lasers share one slot, so replacing the curve for either replaces it for both.
        case SpControlType::LeftLaserRotX:
        case SpControlType::RightLaserRotX: return 2;
        default: return std::nullopt;
    }
}

const LaneCurves::Cubic* LaneCurves::GetLaneCurve(const SpControlInfo& row, size_t valueIndex) const {
    const auto index = CurveIndexOf(row.controlType);
    if (!index || valueIndex >= kBentValues || row.Curve() < kFirstBentCurve || row.Curve() > kLastBentCurve)
        return nullptr;
    return &m_curves[*index];
}

}  // namespace NYLTYPES
