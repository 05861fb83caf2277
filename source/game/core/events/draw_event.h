#pragma once

#include <cstdint>
#include <variant>

#include "game/core/fwd.h"
#include "game/core/input/knob_direction.h"
#include "game/core/judge/judge_point.h"

// What the notes and the knob cursors ask the views to show in this frame.
//
// Along the lane, z is 0 at the judgement line and 1 at the far end. Across it, a laser's x is 0 at the left edge and
// 1 at the right. `offsetX` and `offsetY` are what the note's scripts have moved it by.
namespace Game {
namespace Event {

struct DrawChip {
    std::int32_t lane = 0;
    float z = 0.0f;
    bool hasSound = false;
    bool onFx = false;  ///< an FX chip of its side lies at the same time
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    std::uint32_t color = 0xFFFFFFFF;  ///< ARGB
};

struct DrawLongNote {
    std::int32_t lane = 0;
    float headZ = 0.0f;
    float tailZ = 0.0f;
    bool started = false;
    bool held = false;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

struct DrawMeasureLine {
    float z = 0.0f;
    bool hidden = false;
};

/// A stretch runs from (x0, z0) to (x1, z1). A slam crosses from x0 to x1 at z0, is a bar up to z1, and leaves
/// that at x2. The laser's width scale is applied already.
struct DrawLaserSegment {
    std::int32_t side = 0;
    float x0 = 0.0f;
    float z0 = 0.0f;
    float x1 = 0.0f;
    float z1 = 0.0f;
    bool slam = false;
    float x2 = 0.0f;
    bool started = false;
    bool held = false;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

/// The marker before a laser. The width scale is applied already.
struct DrawLaserHead {
    std::int32_t side = 0;
    float x = 0.0f;
    float z = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
};

/// Every frame from a laser's announcement to its end. Here and below the width scale is the view's to apply.
struct DrawKnobCursor {
    std::int32_t side = 0;
    float position = 0.0f;
    float widthScale = 1.0f;
    bool onLaser = false;
};

struct ChipJudged {
    std::int32_t lane = 0;
    JudgeResult result{};
};

/// Every frame in which a long note is being held.
struct LongNoteHeld {
    std::int32_t lane = 0;
    float time = 0.0f;
};

/// The cursor has passed a corner of its laser, which goes on in `direction`.
struct LaserCorner {
    std::int32_t side = 0;
    float position = 0.0f;
    float widthScale = 1.0f;
    KnobDirection direction = KnobDirection::Still;
};

/// The cursor has followed its laser to the end.
struct LaserEnded {
    std::int32_t side = 0;
    float position = 0.0f;
    float widthScale = 1.0f;
};

struct SlamHit {
    std::int32_t side = 0;
    float from = 0.0f;
    float to = 0.0f;
    float widthScale = 1.0f;
};

}  // namespace Event

struct DrawEvent {
    ObjectId sourceId = 0;
    std::variant<std::monostate, Event::DrawChip, Event::DrawLongNote, Event::DrawMeasureLine, Event::DrawLaserSegment,
                 Event::DrawLaserHead, Event::DrawKnobCursor, Event::ChipJudged, Event::LongNoteHeld,
                 Event::LaserCorner, Event::LaserEnded, Event::SlamHit>
        payload;

    /// Null for an event of another kind.
    template <class Payload>
    const Payload* As() const {
        return std::get_if<Payload>(&payload);
    }
};

}  // namespace Game
