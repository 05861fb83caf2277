#pragma once

#include <cstdint>
#include <vector>

#include "chart/script/nyl_script.h"

// The records of the chart model. Every time is in seconds from the start of the chart.
namespace Game {

inline constexpr int32_t kLaneBtA = 1;
inline constexpr int32_t kLaneBtB = 2;
inline constexpr int32_t kLaneBtC = 3;
inline constexpr int32_t kLaneBtD = 4;
inline constexpr int32_t kLaneFxL = 5;
inline constexpr int32_t kLaneFxR = 6;

inline constexpr int32_t kSideLeft = 1;
inline constexpr int32_t kSideRight = 2;

/// Ids count up from these in play order; chips count from 0.
inline constexpr int32_t kFirstLongNoteId = 1000000;
inline constexpr int32_t kFirstTumamiId = 2000000;

/// Whether two times are equal to single precision. Not transitive: never sort by it.
bool IsSameTime(float a, float b);

/// A chip note.
struct ButtonNoteInfo {
    int32_t id = 0;
    float time = 0.0f;
    int32_t lane = 0;
    int32_t effect = 0;      ///< the chip's sound on the FX lanes; 0 on the BT lanes
    float judgeTime = 0.0f;  ///< of its first judgement tick, else `time`
    NylScript::ScriptList scripts;
};

struct LongButtonNoteInfo {
    int32_t id = 0;
    float startTime = 0.0f;
    float endTime = 0.0f;
    int32_t lane = 0;
    int32_t effect = 0;  ///< the hold's audio effect on the FX lanes; 0 on the BT lanes
    std::vector<float> tickTimes;
    NylScript::ScriptList scripts;
};

/// A corner of a laser. Two points at one time make a slam.
struct TumamiPoint {
    float time = 0.0f;
    float position = 0.0f;  ///< 0 is the left edge, 1 the right
    int32_t shape = 0;      ///< 0 to 7: the kind of lane spin that a slam sets off; 0 is none
    int32_t parameter = 0;  ///< the length of that spin; 0 is the kind's own
    bool flag = false;
    std::vector<float> tickTimes;  ///< of the stretch that starts here
};

struct TumamiEffectChange {
    float time = 0.0f;
    int32_t value = 0;

    bool operator==(const TumamiEffectChange&) const = default;
};

/// A knob section: one laser from its first point to its last. It has at least one point.
struct TumamiInfo {
    int32_t id = 0;
    int32_t side = 0;
    float widthScale = 1.0f;
    std::vector<TumamiPoint> points;
    std::vector<TumamiEffectChange> effectChanges;
    NylScript::ScriptList scripts;
};

/// A tempo segment, from `time` to the next one.
struct BpmInfo {
    float time = 0.0f;
    float bpm = 0.0f;
    bool stop = false;
    float speedMultiplier = 1.0f;

    bool operator==(const BpmInfo&) const = default;
};

struct MeasureLineInfo {
    float time = 0.0f;
    int32_t index = 0;  ///< 0 for the first measure
};

struct BeatLineInfo {
    float time = 0.0f;
    int32_t index = 0;  ///< counts every beat of the chart from 0
};

/// An extra line across the lanes, which belongs to no measure.
struct BarLineInfo {
    float time = 0.0f;
    int32_t index = -1;
};

struct TiltModeInfo {
    float time = 0.0f;
    int32_t mode = 0;
};

enum class CameraTarget : uint32_t { Rotation = 1, Radius = 2 };

struct CameraEventInfo {
    CameraTarget target = CameraTarget::Rotation;
    uint32_t curve = 0;
    float start = 0.0f;
    float end = 0.0f;
    float startValue = 0.0f;
    float endValue = 0.0f;
};

struct TiltKeyframe {
    float time = 0.0f;
    float value = 0.0f;

    bool operator==(const TiltKeyframe&) const = default;
};

using TiltCurve = std::vector<TiltKeyframe>;

/// An open range ends at the largest finite float.
struct TimeRange {
    float start = 0.0f;
    float end = 0.0f;

    bool operator==(const TimeRange&) const = default;
};

}  // namespace Game
