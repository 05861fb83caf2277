#pragma once

#include <cstdint>

namespace gamedata {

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

}  // namespace gamedata

/// The clear type of a number that the service sent.
constexpr gamedata::ClearType ClearTypeFromServiceCode(std::uint32_t code) {
    return code <= static_cast<std::uint32_t>(gamedata::ClearType::Perfect) ? static_cast<gamedata::ClearType>(code)
                                                                            : gamedata::ClearType::Invalid;
}

/// The grade of a number that the service sent.
constexpr gamedata::ScoreGrade GradeFromServiceCode(std::uint32_t code) {
    return code <= static_cast<std::uint32_t>(gamedata::ScoreGrade::S) ? static_cast<gamedata::ScoreGrade>(code)
                                                                       : gamedata::ScoreGrade::Invalid;
}
