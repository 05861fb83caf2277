#pragma once

#include <cstdint>

/// How a chart was finished; a greater value is better.
enum class ClearType : std::int32_t {
    Invalid = -1,
    None = 0,
    Crash = 1,
    Complete = 2,
    ExcessiveComplete = 3,
    UltimateChain = 4,
    Perfect = 5,
};

/// The grade of a score; a greater value is better.
enum class ScoreGrade : std::int32_t { Invalid = -1, None = 0, D, C, B, A, APlus, AA, AAPlus, AAA, AAAPlus, S };

/// The clear type of a number that the service sent.
constexpr ClearType ConvertClearType(std::uint32_t code) {
    return code <= static_cast<std::uint32_t>(ClearType::Perfect) ? static_cast<ClearType>(code) : ClearType::Invalid;
}

/// The grade of a number that the service sent.
constexpr ScoreGrade ConvertScoreGrade(std::uint32_t code) {
    return code <= static_cast<std::uint32_t>(ScoreGrade::S) ? static_cast<ScoreGrade>(code) : ScoreGrade::Invalid;
}
