#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "chart/data/nyl_data.h"

namespace NYLTYPES {

/// The curves that bend the plain numbers of camera and laser-pitch rows, written from about -1 to 1,
/// into distances and angles. A "Realize" row replaces one for the rest of its chart.
class LaneCurves {
public:
    /// The value to store for a plain number `x` in column `valueIndex` (from 0) of a row.
    float ApplyLaneCurve(const SpControlInfo& row, size_t valueIndex, float x) const;

    /// Replaces the curve of the control that a "Realize" row names in its mode column.
    void RealizeLaneCurve(const SpControlInfo& row);

private:
    /// a x^3 + b x^2 + c x + d
    struct Cubic {
        float a, b, c, d;
    };

    static constexpr Cubic kDefaultRadius = {0.0f, 46.5f, 0x1.c00018p+1f, 60.12f};
    static constexpr Cubic kDefaultPitch = {0.0f, 0x1.4866b2p-1f, 0x1.a3ffp-3f, 0x1.70e1b2p-1f};

    static std::optional<size_t> CurveIndexOf(SpControlType control);
    const Cubic* GetLaneCurve(const SpControlInfo& row, size_t valueIndex) const;

    /// Camera radius, camera pitch, laser pitch.
    std::array<Cubic, 3> m_curves = {kDefaultRadius, kDefaultPitch, kDefaultPitch};
};

}  // namespace NYLTYPES
