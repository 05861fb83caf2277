#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "chart/model/control_events.h"
#include "game/core/events/fumen_event.h"
#include "game/core/fwd.h"
#include "game/core/input/knob_direction.h"
#include "platform/math/interpolation.h"

// What the chart itself says, fired on the draw clock. Times are in seconds. Sides, positions and angles are as
// played, after the lane option. Most payloads are a record of the chart model as it stands.
namespace Game {
struct LaserShape;
}

namespace Game::Event {

/// One second before a laser.
struct LaserPath {
    static constexpr auto kKind = FumenEventKind::LaserPath;
    ObjectId laserId = 0;
    std::int32_t side = 0;
    /// Made with the chart, and held by the announcement; a listener that keeps it shares it.
    const LaserShape* shape = nullptr;
};

/// Follows LaserPath.
struct LaserAhead {
    static constexpr auto kKind = FumenEventKind::LaserAhead;
    std::int32_t side = 0;
    ObjectId laserId = 0;
    float start = 0.0f;  ///< `start` and `end` include the judgement windows
    float end = 0.0f;
    float widthScale = 1.0f;
    float startPosition = 0.0f;
};

/// Two seconds before a laser.
struct LaserNotice {
    static constexpr auto kKind = FumenEventKind::LaserNotice;
    std::int32_t side = 0;
    float duration = 0.0f;
};

/// Sent by the laser as a slam is judged, which may be before its time.
struct SlamJudged {
    static constexpr auto kKind = FumenEventKind::SlamJudged;
    std::int32_t side = 0;
    float time = 0.0f;
    float tempo = 0.0f;
    KnobDirection direction = KnobDirection::Still;
    std::int32_t spinType = 0;    ///< 0 is none
    std::int32_t spinLength = 0;  ///< 0 is the type's own
    bool hit = false;
};

struct TempoChange {
    static constexpr auto kKind = FumenEventKind::TempoChange;
    float tempo = 0.0f;
    bool stop = false;
    float speedFactor = 1.0f;
};

struct TempoNotice {
    static constexpr auto kKind = FumenEventKind::TempoNotice;
    float tempo = 0.0f;
    bool stop = false;
    float speedFactor = 1.0f;
    float lead = 0.0f;  ///< until the change; two seconds at most
};

struct CameraMove : CameraEventInfo {
    static constexpr auto kKind = FumenEventKind::CameraMove;
};

/// The chart tilts the lane in place of the lasers.
struct TiltOverride {
    static constexpr auto kKind = FumenEventKind::TiltOverride;
    /// The value by the time, made with the chart and held by the announcement; a listener that keeps it shares it.
    const Interpolations::Curve<>* curve = nullptr;
};

struct RotationCurve : CurveEventInfo {
    static constexpr auto kKind = FumenEventKind::RotationCurve;
};

struct TiltMode : TiltModeInfo {
    static constexpr auto kKind = FumenEventKind::TiltMode;
};

/// Moves LaneMorphingDetail::depth.
struct LaneDepth : CurveEventInfo {
    static constexpr auto kKind = FumenEventKind::LaneDepth;
};

/// Moves LaneMorphingDetail::split.
struct LaneSplit : CurveEventInfo {
    static constexpr auto kKind = FumenEventKind::LaneSplit;
};

struct LaneColor : LaneColorEventInfo {
    static constexpr auto kKind = FumenEventKind::LaneColor;
};

struct RenderPreset : RenderPresetEventInfo {
    static constexpr auto kKind = FumenEventKind::RenderPreset;
};

struct FrameDesign : QorvanEventInfo {
    static constexpr auto kKind = FumenEventKind::FrameDesign;
};

struct LayerEffect : LayerEffectEvent {
    static constexpr auto kKind = FumenEventKind::LayerEffect;
};

struct LayerLabel : ExmcLabelEventInfo {
    static constexpr auto kKind = FumenEventKind::LayerLabel;
};

struct LayerCurve : ExmcParamEventInfo {
    static constexpr auto kKind = FumenEventKind::LayerCurve;
};

struct TunnelSwitch : SideBgEventInfo {
    static constexpr auto kKind = FumenEventKind::TunnelSwitch;
};

struct CrewMotion : CrewMotionEvent {
    static constexpr auto kKind = FumenEventKind::CrewMotion;
};

struct MonitorMove : ApcEventInfo {
    static constexpr auto kKind = FumenEventKind::MonitorMove;
};

struct PostEffect : PostEffectEvent {
    static constexpr auto kKind = FumenEventKind::PostEffect;
};

}  // namespace Game::Event
