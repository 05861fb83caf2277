#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>

#include "game/core/judge/judge_type.h"

namespace Game {

/// Where the window of each outcome begins, in seconds from a judge point. Bounds rise with the types, and the last
/// one only marks the time from which the point is missed.
class JudgeWindowTable {
public:
    struct Window {
        JudgeType type;
        float from;
    };

    constexpr JudgeWindowTable() = default;
    constexpr JudgeWindowTable(std::initializer_list<Window> windows) {
        for (const Window& window : windows)
            SetBound(window.type, window.from);
    }

    constexpr bool Contains(JudgeType type) const { return (m_types >> IndexOf(type) & 1U) != 0; }
    constexpr float GetBound(JudgeType type) const { return m_bounds[IndexOf(type)]; }
    constexpr void SetBound(JudgeType type, float from) {
        m_bounds[IndexOf(type)] = from;
        m_types |= 1U << IndexOf(type);
    }

    /// Both are 0 for an empty table.
    constexpr float GetFirstBound() const { return m_types != 0 ? m_bounds[std::countr_zero(m_types)] : 0.0f; }
    constexpr float GetLastBound() const { return m_types != 0 ? m_bounds[std::bit_width(m_types) - 1] : 0.0f; }

    /// Closes whatever is open before the point's own time.
    void ForbidEarly();

private:
    std::array<float, kJudgeTypeCount> m_bounds{};
    std::uint32_t m_types = 0;
};

/// None before the first window, Miss from the last bound on.
JudgeType LookupJudgeType(const JudgeWindowTable& windows, float offset);

// The bounds are frames of 1/60 s, each in the exact single-precision value that decides a press on the edge.

inline constexpr JudgeWindowTable ChipJudgeWindows = {
    {JudgeType::ErrorEarly, -0.23333333f},     {JudgeType::NearEarly, -0.13333333f},
    {JudgeType::CriticalEarly, -0.041666664f}, {JudgeType::SCriticalEarly, -0.020833332f},
    {JudgeType::SCriticalLate, 0.0f},          {JudgeType::CriticalLate, 0.020833336f},
    {JudgeType::NearLate, 0.041666668f},       {JudgeType::Miss, 0.13333334f},
};

/// An FX chip with a sample forgives an early press.
inline constexpr JudgeWindowTable FxSoundChipJudgeWindows = {
    {JudgeType::None, -0.23333333f},
    {JudgeType::CriticalEarly, -0.13333333f},
    {JudgeType::SCriticalEarly, -0.020833332f},
    {JudgeType::SCriticalLate, 0.0f},
    {JudgeType::CriticalLate, 0.020833336f},
    {JudgeType::NearLate, 0.041666668f},
    {JudgeType::Miss, 0.13333334f},
};

inline constexpr JudgeWindowTable LongStartJudgeWindows = {{JudgeType::CriticalHold, -0.13333333f},
                                                           {JudgeType::Miss, 0.1f}};
inline constexpr JudgeWindowTable LongTickJudgeWindows = {{JudgeType::CriticalHold, -0.016666664f},
                                                          {JudgeType::Miss, 0.01666667f}};
inline constexpr JudgeWindowTable KnobTickJudgeWindows = LongTickJudgeWindows;
inline constexpr JudgeWindowTable KnobSlamJudgeWindows = {{JudgeType::CriticalHold, -0.049999997f},
                                                          {JudgeType::Miss, 0.05f}};

}  // namespace Game
