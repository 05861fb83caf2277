/*
 * Holds the numbers of each gauge and finds them by kind and level. FindRow picks one row, from
 * which GetGaugeParams takes the parameters and GetGaugeRateMultipliers the factors for each
 * outcome, so both must be asked with the same gauge. Two further functions translate between the
 * single GaugeType value and the pair of kind and level. Unknown levels fall back to the first row
 * of their table, and unknown kinds to the normal gauge.
 */
#include "game/core/scoring/gauge_params.h"

#include <cstddef>
#include <span>

#include "gamedata/gauge_type.h"

namespace Game {
namespace {

/// Multipliers of the outcomes that differ between gauges.
struct Outcomes {
    float error;
    float near;
    float outerCritical = 1.0f;
};

struct GaugeRow {
    GaugeParams params;
    Outcomes outcomes;
};

/// A gauge that starts full and is failed only by running empty. Ticks of long notes and of lasers weigh alike, and so
/// do chips and slams.
constexpr GaugeParams Survival(float total, float damageFactor, float tickLoss = 0.25f, float chipLoss = 1.0f,
                               float tickGain = 0.25f) {
    // The outer two entries of gain and loss are for chips and slams, the inner two for ticks.
    // Survival(80, 0.6f, 0.38f) gives a loss of 1, 0.38, 0.38, 1 and leaves the gain at 1, 0.25,
    // 0.25, 1.
    return {.total = total,
            .gain = {1.0f, tickGain, tickGain, 1.0f},
            .diesAtZero = true,
            .startValue = 100.0f,
            .lowGaugeDamageFactor = damageFactor,
            .loss = {chipLoss, tickLoss, tickLoss, chipLoss}};
}

// Not built by Survival: what is not named here keeps the defaults of GaugeParams.
constexpr GaugeRow kNormal = {{.total = 210.0f, .clearThreshold = 70.0f}, {-2.0f, 0.33333334f}};
constexpr GaugeRow kSkillAnalyzer = {Survival(110, 0.3f), {-3.4f, 0.33333334f}};
constexpr GaugeRow kExcessive = {Survival(125, 0.4f), {-9, 0}};

/// From level 1.
constexpr GaugeRow kSurgingRate[] = {
    {Survival(125, 0.4f), {-2, 0.5952381f}},  // 1
    {Survival(125, 0.4f), {-3.4f, 0}},        // 2
    {Survival(125, 0.4f), {-7, 0}},           // 3
    {Survival(125, 0.4f), {-9, 0}},           // 4
    {Survival(100, 0.4f), {-10, 0}},          // 5
    {Survival(100, 0.4f), {-11, 0}},          // 6
    {Survival(80, 0.6f), {-12, -2.5f}},       // 7
    {Survival(80, 0.6f, 0.38f), {-13, -5}},   // 8
    {Survival(0, 1, 0.5f), {-50, -10}},       // 9
    {Survival(0, 1, 1), {-100, -100}},        // 10
};

/// From level 1.
constexpr GaugeRow kHexadicRate[] = {
    {Survival(140, 0.4f), {-2, 0.21428572f}},  // 1
    {Survival(130, 0.4f), {-4, 0}},            // 2
    {Survival(120, 0.4f), {-6, 0}},            // 3
    {Survival(110, 0.4f), {-8, 0}},            // 4
    {Survival(100, 0.4f), {-10, -1}},          // 5
};

// Shared by all levels below, which differ only in their parameters. The final 0 means that an
// outer critical gains nothing.
constexpr Outcomes kExOutcomes = {-5, -1, 0};

/// From level 0.
constexpr GaugeRow kExSkillAnalyzer[] = {
    {Survival(115, 0.8f, 0.2f, 0.8f), kExOutcomes},            // 0
    {Survival(120, 0.5f, 0.162f, 0.65f), kExOutcomes},         // 1
    {Survival(120, 0.55f, 0.162f, 0.65f), kExOutcomes},        // 2
    {Survival(120, 0.6f, 0.175f, 0.65f), kExOutcomes},         // 3
    {Survival(120, 0.65f, 0.175f, 0.7f), kExOutcomes},         // 4
    {Survival(120, 0.7f, 0.187f, 0.7f), kExOutcomes},          // 5
    {Survival(115, 0.75f, 0.187f, 0.75f), kExOutcomes},        // 6
    {Survival(115, 0.8f, 0.2f, 0.75f), kExOutcomes},           // 7
    {Survival(115, 0.85f, 0.2f, 0.8f), kExOutcomes},           // 8
    {Survival(115, 0.9f, 0.225f, 0.9f, 0.225f), kExOutcomes},  // 9
    {Survival(115, 0.95f, 0.25f, 1, 0.225f), kExOutcomes},     // 10
    {Survival(110, 0.99f, 0.333f, 1, 0.2f), kExOutcomes},      // 11
    {Survival(110, 1, 0.5f, 1, 0.2f), kExOutcomes},            // 12
};

/// The row of a level; the first for a level that the table does not have.
std::size_t FindLevel(std::span<const GaugeRow> rows, std::int32_t level, std::int32_t firstLevel) {
    // The subtraction is done in 64 bits so that no level can overflow it. A negative result
    // becomes a huge unsigned index and fails the same test as one that is too high: with ten rows
    // from level 1, level 10 gives index 9, while levels 0 and 11 both give 0.
    const auto index = static_cast<std::size_t>(std::int64_t{level} - firstLevel);
    return index < rows.size() ? index : 0;
}

const GaugeRow& FindRow(GaugeKindLevel gauge) {
    switch (gauge.kind) {
        case GaugeKind::SkillAnalyzer: return kSkillAnalyzer;
        case GaugeKind::Excessive: return kExcessive;
        case GaugeKind::SurgingRate: return kSurgingRate[FindLevel(kSurgingRate, gauge.level, 1)];
        case GaugeKind::HexadicRate: return kHexadicRate[FindLevel(kHexadicRate, gauge.level, 1)];
        case GaugeKind::ExSkillAnalyzer: return kExSkillAnalyzer[FindLevel(kExSkillAnalyzer, gauge.level, 0)];
        default: return kNormal;
    }
}

// Levels count from 1, so `first` itself is level 1 and the type three after it is level 4. This
// needs the types of one family to have consecutive values.
std::int32_t LevelOf(gamedata::GaugeType type, gamedata::GaugeType first) {
    return static_cast<std::int32_t>(type) - static_cast<std::int32_t>(first) + 1;
}

// The inverse of LevelOf: level 5 gives `first` plus 4. A level outside the table gives `first`,
// so the result cannot run into the types that follow the family.
gamedata::GaugeType TypeOf(gamedata::GaugeType first, std::span<const GaugeRow> rows, std::int32_t level) {
    return static_cast<gamedata::GaugeType>(static_cast<std::size_t>(first) + FindLevel(rows, level, 1));
}

}  // namespace

GaugeKindLevel GaugeTypeToKindLevel(gamedata::GaugeType type) {
    // The rate gauges take up a run of values each, so they are tested by range before the switch
    // handles the single ones.
    if (gamedata::IsSurgingRateGauge(type))
        return {GaugeKind::SurgingRate, LevelOf(type, gamedata::GaugeType::SurgingRateFirst)};
    if (gamedata::IsHexadicRateGauge(type))
        return {GaugeKind::HexadicRate, LevelOf(type, gamedata::GaugeType::HexadicRateFirst)};
    switch (type) {
        case gamedata::GaugeType::SkillAnalyzer: return {GaugeKind::SkillAnalyzer};
        case gamedata::GaugeType::Excessive: return {GaugeKind::Excessive};
        case gamedata::GaugeType::ExSkillAnalyzer: return {GaugeKind::ExSkillAnalyzer};
        default: return {};
    }
}

gamedata::GaugeType KindLevelToGaugeType(GaugeKindLevel gauge) {
    switch (gauge.kind) {
        case GaugeKind::SkillAnalyzer: return gamedata::GaugeType::SkillAnalyzer;
        case GaugeKind::Excessive: return gamedata::GaugeType::Excessive;
        case GaugeKind::SurgingRate: return TypeOf(gamedata::GaugeType::SurgingRateFirst, kSurgingRate, gauge.level);
        case GaugeKind::HexadicRate: return TypeOf(gamedata::GaugeType::HexadicRateFirst, kHexadicRate, gauge.level);
        // All levels of this kind share one type, so the level is lost on the way to a GaugeType
        // and back.
        case GaugeKind::ExSkillAnalyzer: return gamedata::GaugeType::ExSkillAnalyzer;
        default: return gamedata::GaugeType::Normal;
    }
}

GaugeParams GetGaugeParams(GaugeKindLevel gauge) {
    return FindRow(gauge).params;
}

GaugeRates GetGaugeRateMultipliers(GaugeKindLevel gauge) {
    const auto [error, near, outerCritical] = FindRow(gauge).outcomes;
    // The values are matched by position, so their order must not change. Hexadic rate level 5,
    // with error -10, near -1 and outer critical 1, gives 0, -10, -1, 1, 1, 1, 1, 1, -1, -10, -10.
    return {0.0f, error, near, outerCritical, 1.0f, 1.0f, 1.0f, outerCritical, near, error, error};
}

}  // namespace Game
