#pragma once

#include <cstdint>

namespace Game {

class GameAudio;
class IGameTimer;

/// Keeps the music with the game clock, and remembers how well that went.
struct MusicSync {
    static constexpr double kToleranceMs = static_cast<double>(0.012f) * 1000;

    /// Once a frame of the track.
    void Update(GameAudio& audio, const IGameTimer& clock);
    /// Plays the music from the clock's time, so that it is heard there.
    static void Start(GameAudio& audio, double timeMs);
    /// Where to move the music so that it is heard at `heardMs` of its own time: at its start, for a time before it.
    static std::uint32_t PositionToSeekMs(double heardMs);
    /// True when the music must be moved. A positive drift is music that lags.
    bool NoteDrift(double driftMs);

    std::uint32_t resyncCount = 0;
    double largestDriftMs = 0.0;
    double largestDistanceMs = 0.0;
};

}  // namespace Game
