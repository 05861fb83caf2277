#pragma once

#include <cstdint>
#include <variant>

#include "game/core/fwd.h"

// What the play asks of its audio. These are handled last in a frame, after drawing.
namespace Game {
namespace Event {

/// Every frame in which a long note that has an audio effect is being held.
struct HoldSound {
    std::int32_t lane = 0;  ///< as played
    std::int32_t effect = 0;
};

/// Every frame in which the cursor is on a laser that has an audio effect.
struct LaserSound {
    std::int32_t side = 0;
    float position = 0.0f;
    std::int32_t effect = 0;
};

/// A chip that has a sample was hit.
struct ChipSound {
    std::int32_t sample = 0;
};

/// A sound cue of the chart.
struct ChartSound {
    std::uint32_t soundIndex = 0;
    std::int32_t bank = 0;
    float volume = 1.0f;
    bool isNavigatorVoice = false;
};

struct SlamSound {
    std::uint32_t soundIndex = 0;
    float offset = 0.0f;  ///< of the hit, in seconds; negative is early
};

struct MusicCommand {
    enum class Code : std::int32_t { FadeOut = 0 };
    Code code = Code::FadeOut;
};

}  // namespace Event

struct SoundEvent {
    ObjectId sourceId = 0;
    std::variant<std::monostate, Event::HoldSound, Event::LaserSound, Event::ChipSound, Event::ChartSound,
                 Event::SlamSound, Event::MusicCommand>
        payload;

    /// Null for an event of another kind.
    template <class Payload>
    const Payload* As() const {
        return std::get_if<Payload>(&payload);
    }
};

}  // namespace Game
