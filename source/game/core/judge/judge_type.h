#pragma once

#include <cstddef>
#include <cstdint>

namespace Game {

/// The outcomes of a judge point, from early to late.
enum class JudgeType : std::int32_t {
    None = 0,
    ErrorEarly = 1,
    NearEarly = 2,
    CriticalEarly = 3,
    SCriticalEarly = 4,
    CriticalHold = 5,  ///< the only hit of a long note or a laser
    SCriticalLate = 6,
    CriticalLate = 7,
    NearLate = 8,
    ErrorLate = 9,  ///< no built-in window gives it
    Miss = 10,
};

inline constexpr std::size_t kJudgeTypeCount = 11;

/// The place of a type in a table of kJudgeTypeCount entries.
constexpr std::size_t IndexOf(JudgeType type) {
    return static_cast<std::size_t>(type);
}

constexpr bool IsJudged(JudgeType type) {
    return type != JudgeType::None;
}

/// A hit keeps the chain.
constexpr bool IsHit(JudgeType type) {
    return type >= JudgeType::NearEarly && type <= JudgeType::NearLate;
}

constexpr bool IsCritical(JudgeType type) {
    return type >= JudgeType::CriticalEarly && type <= JudgeType::CriticalLate;
}

constexpr bool IsSCritical(JudgeType type) {
    return type >= JudgeType::SCriticalEarly && type <= JudgeType::SCriticalLate;
}

constexpr bool IsNear(JudgeType type) {
    return IsHit(type) && !IsCritical(type);
}

constexpr bool IsError(JudgeType type) {
    return IsJudged(type) && !IsHit(type);
}

}  // namespace Game
