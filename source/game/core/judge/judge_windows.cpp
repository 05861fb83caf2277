/*
 * Finds the outcome that an offset falls into, and can close the early part of a window table.
 */
#include "game/core/judge/judge_windows.h"

#include <algorithm>
#include <cstddef>

namespace Game {

void JudgeWindowTable::ForbidEarly() {
    for (float& bound : m_bounds)
        bound = std::max(bound, 0.0f);
}

JudgeType LookupJudgeType(const JudgeWindowTable& windows, float offset) {
    JudgeType entered = JudgeType::None;
    // With the chip windows, an offset of -0.03 enters CriticalEarly at -0.0417 and returns it on
    // meeting SCriticalEarly at -0.0208.
    for (std::size_t index = 0; index < kJudgeTypeCount; ++index) {
        const auto type = static_cast<JudgeType>(index);
        if (!windows.Contains(type))
            continue;
        if (offset < windows.GetBound(type))
            return entered;
        entered = type;
    }
    return JudgeType::Miss;
}

}  // namespace Game
