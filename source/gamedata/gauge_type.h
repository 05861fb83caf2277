#pragma once

#include <cstdint>

namespace gamedata {

/// The gauge of a stage, as it is stored and sent. The two graded gauges have one value for each level.
enum class GaugeType : std::uint8_t {
    Normal = 0,
    SkillAnalyzer = 1,
    Excessive = 2,
    SurgingRateFirst = 3,
    SurgingRateLast = 12,
    HexadicRateFirst = 13,
    HexadicRateLast = 17,
    ExSkillAnalyzer = 18,
};

constexpr bool IsCourseGauge(GaugeType type) {
    return type == GaugeType::SkillAnalyzer || type == GaugeType::ExSkillAnalyzer;
}
constexpr bool IsSurgingRateGauge(GaugeType type) {
    return type >= GaugeType::SurgingRateFirst && type <= GaugeType::SurgingRateLast;
}
constexpr bool IsHexadicRateGauge(GaugeType type) {
    return type >= GaugeType::HexadicRateFirst && type <= GaugeType::HexadicRateLast;
}

}  // namespace gamedata
