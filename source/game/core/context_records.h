#pragma once

#include <cstdint>
#include <optional>

// The values that the components of one play share. Each has one writer, and all live on the main thread.
namespace Game {

/// What a turn of the knobs changes while START is held.
enum class HiSpeedAdjustMode : std::uint32_t { None = 0, Multiplier = 1, Speed = 2 };

struct HiSpeedParams {
    float multiplier = 1.0f;
    float speed = 100.0f;        ///< the multiplier times the chart's base tempo, 100 to 1000
    float scrollSpeed = 100.0f;  ///< the multiplier times the tempo and the speed factor of the moment
    std::optional<float> fixedSpeed;
    HiSpeedAdjustMode adjustMode = HiSpeedAdjustMode::None;
};

/// In degrees.
struct ScreenRotation {
    float scaledTilt = 0.0f;  ///< what the lasers ask for
    float tiltAngle = 0.0f;   ///< what the tilt mode makes of that
    float curveAngle = 0.0f;  ///< of the chart's rotation curve
};

/// All running lane spins together: the sums of their angles, in degrees, and the products of their scales.
struct RotationEffectDetail {
    float angle = 0.0f;
    float wobble = 0.0f;
    float spin = 0.0f;
    float scaleA = 1.0f;
    float scaleB = 1.0f;
};

struct LaneMorphingDetail {
    float split = 0.0f;  ///< how far each half of the lane has moved outwards
    float depth = 0.0f;  ///< how far the lane has sunk
};

/// Offsets are in seconds; a step is the option's value, and `fine` changes it by 1 instead of 4.
struct GameOffsetParams {
    float visualOffset = 0.0f;
    std::int32_t visualStep = 0;
    bool visualFine = false;
    float judgeOffset = 0.0f;
    std::int32_t judgeStep = 0;
    bool judgeFine = false;
};

struct GameFlags {
    /// Every note is judged as perfectly played, and the knob cursors ride the lasers.
    bool autoPlay = false;
};

struct PremiumTimeValues {
    std::uint32_t restartCount = 0;
    float progress = 0.0f;  ///< summed over every attempt at the track
};

}  // namespace Game
