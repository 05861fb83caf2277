#pragma once

#include <cstdint>

#include "game/core/fwd.h"
#include "game/core/judge/judge_type.h"
#include "game/core/judge/judge_windows.h"

namespace Game {

/// What a note is played with: a button lane (1 to 6) or a knob's side (1 or 2).
struct JudgeLane {
    enum class Device : std::uint8_t { None, Button, Knob };

    Device device = Device::None;
    std::int32_t number = 0;

    static constexpr JudgeLane Button(std::int32_t lane) { return {Device::Button, lane}; }
    static constexpr JudgeLane Knob(std::int32_t side) { return {Device::Knob, side}; }

    bool operator==(const JudgeLane&) const = default;
};

enum class JudgePointKind : std::uint8_t {
    None,
    Chip,
    Long,       ///< of a long note, taken by holding the button at any moment of its window
    LongRatio,  ///< of a long note, taken by holding the button for most of the time since the point before
    KnobTick,
    SlamLeft,
    SlamRight,
};

constexpr bool IsLongPoint(JudgePointKind kind) {
    return kind == JudgePointKind::Long || kind == JudgePointKind::LongRatio;
}

constexpr bool IsSlam(JudgePointKind kind) {
    return kind == JudgePointKind::SlamLeft || kind == JudgePointKind::SlamRight;
}

constexpr bool IsKnobPoint(JudgePointKind kind) {
    return kind == JudgePointKind::KnobTick || IsSlam(kind);
}

/// One moment of a note that is judged. Times are seconds on the judge clock.
struct JudgePoint {
    float time = 0.0f;
    JudgeWindowTable windows;
    JudgeLane lane;
    JudgePointKind kind = JudgePointKind::None;
    float laserPosition = 0.0f;

    /// When the first window opens.
    float GetEarliestTime() const { return time + windows.GetFirstBound(); }
    /// From when the point is missed.
    float GetLatestTime() const { return time + windows.GetLastBound(); }
};

struct JudgeResult {
    JudgeType type = JudgeType::None;
    float time = 0.0f;    ///< when the judgement was made
    float offset = 0.0f;  ///< of the input from the point; negative is early
    ObjectId noteId = 0;
    std::int32_t pointIndex = 0;
    JudgeLane lane{};
    JudgePointKind kind = JudgePointKind::None;
    float holdRatio = 0.0f;  ///< of a LongRatio point: the share of its window in which the button was held
};

}  // namespace Game
