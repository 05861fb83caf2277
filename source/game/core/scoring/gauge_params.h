#pragma once

#include <array>
#include <cstdint>

#include "game/core/judge/judge_type.h"

namespace gamedata {
enum class GaugeType : std::uint8_t;
}  // namespace gamedata

namespace Game {

/// Any other value behaves as Normal.
enum class GaugeKind : std::int32_t {
    Normal = 0,
    SkillAnalyzer = 1,
    Excessive = 2,
    SurgingRate = 3,      ///< levels 1 to 10
    HexadicRate = 4,      ///< levels 1 to 5
    ExSkillAnalyzer = 5,  ///< levels 0 to 12
};

/// A level that the kind does not have behaves as its lowest.
struct GaugeKindLevel {
    GaugeKind kind = GaugeKind::Normal;
    std::int32_t level = 0;

    bool operator==(const GaugeKindLevel&) const = default;
};

/// From the gauge type that records and requests hold; Normal for one that does not exist.
GaugeKindLevel GaugeTypeToKindLevel(gamedata::GaugeType type);
/// The reverse. The type does not hold the level of an ExSkillAnalyzer gauge.
gamedata::GaugeType KindLevelToGaugeType(GaugeKindLevel gauge);

/// What one judge point of each kind counts for.
struct GaugeWeights {
    float chip = 1.0f;
    float longNote = 0.25f;
    float knobTick = 0.25f;
    float knobSlam = 1.0f;
};

/// Values are percentage points.
struct GaugeParams {
    float total = 0.0f;  ///< what a play of nothing but CRITICAL adds over the whole chart
    GaugeWeights gain{};
    std::uint32_t decimalPlaces = 0;  ///< that rates and changes are rounded down to; 0 is no rounding
    bool diesAtZero = false;
    float startValue = 0.0f;
    float clearThreshold = 0.0f;
    float lowGaugeDamageFactor = 1.0f;  ///< scales a loss at value 0; from 30 up nothing does
    GaugeWeights loss{};
};

/// By JudgeType. A positive one is a share of the chart's total, a negative one a loss in percentage points.
using GaugeRates = std::array<float, kJudgeTypeCount>;

GaugeParams GetGaugeParams(GaugeKindLevel gauge);
GaugeRates GetGaugeRateMultipliers(GaugeKindLevel gauge);

}  // namespace Game
