#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/core/input/knob_direction.h"

namespace Game {

class IGameInputTumamiCursorReadOnly {
public:
    virtual ~IGameInputTumamiCursorReadOnly() = default;

    /// The moments of this frame at which the cursor was on its laser, on the judge clock.
    virtual const std::vector<float>& GetOnLaserTimes() const = 0;
    /// Of the last step; it changes only while the cursor has a laser.
    virtual KnobDirection GetKnobDirection() const = 0;
};

class IGameInputTumamiCursor : public IGameInputTumamiCursorReadOnly {
public:
    /// Forgets every laser.
    virtual void Reset() = 0;
};

struct GameInputTumamiPair {
    std::shared_ptr<IGameInputTumamiCursor> left;
    std::shared_ptr<IGameInputTumamiCursor> right;

    /// The cursor of side 1 or 2; null when there is none.
    const IGameInputTumamiCursor* Find(std::int32_t side) const;
};

}  // namespace Game
