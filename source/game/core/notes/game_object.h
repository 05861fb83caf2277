#pragma once

#include <memory>
#include <vector>

#include "chart/model/fumen_records.h"
#include "game/core/fwd.h"
#include "game/core/judge/judge_point.h"
#include "game/core/time/draw_range.h"

namespace Game {

/// Something that scrolls down the lane. It draws by posting draw events.
class IDrawableObject {
public:
    virtual ~IDrawableObject() = default;

    /// The draw time after which it may be dropped.
    virtual float GetEndTime() const = 0;
    /// The scroll position from which it may be in view; 0 when a script may bring it into view at any time.
    virtual float GetPlainPosition() const = 0;
    /// From there to its far end.
    virtual float GetModifiedPosition() const = 0;

    virtual void Activate() {}
    virtual void Draw(const DrawRange& range) = 0;
    virtual void Deactivate() {}
};

class IJudgeObject {
public:
    virtual ~IJudgeObject() = default;

    /// It stays in judgement at least until the end of this.
    virtual TimeRange GetJudgeTimeRange() const = 0;
    /// In time order; they never change.
    virtual const std::vector<JudgePoint>& GetJudgePoints() const = 0;

    /// As it enters judgement.
    virtual void ResetHold() {}
    /// Ends each frame in judgement. `played` says whether its button is down or its cursor on the laser.
    virtual void Finish(float /*time*/, bool /*played*/) {}
    /// As it leaves judgement.
    virtual void EndJudge() {}
    virtual void OnJudged(const JudgeResult& result) = 0;
};

class INote : public IDrawableObject, public IJudgeObject {
public:
    virtual ObjectId GetId() const = 0;
    virtual JudgeLane GetLane() const = 0;
};

using NoteList = std::vector<std::shared_ptr<INote>>;

/// Something that happens when the draw clock reaches its time.
class IEventObject {
public:
    virtual ~IEventObject() = default;

    virtual void Invoke() = 0;
    virtual float GetTime() const = 0;
};

/// How long a line, a long note or a laser is still drawn after its time.
inline constexpr float kDrawLingerSeconds = 0.15f;

/// How a long note or a laser looks.
enum class HoldState { Waiting, InPlay, Holding, Released };

constexpr bool HasStarted(HoldState state) {
    return state == HoldState::Holding || state == HoldState::Released;
}

}  // namespace Game
