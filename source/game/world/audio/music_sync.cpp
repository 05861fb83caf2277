#include "game/world/audio/music_sync.h"

#include <algorithm>
#include <cmath>

#include "game/core/time/game_timer.h"
#include "game/world/audio/game_audio.h"

namespace Game {

void MusicSync::Update(GameAudio& audio, const IGameTimer& clock) {
    if (clock.IsStopped())
        return audio.StopMusic();
    const double timeMs = clock.GetTime() * 1000.0;
    // The music runs a little ahead of the clock, and so ends first.
    if (timeMs + kToleranceMs >= audio.GetMusicLengthMs())
        return;
    const auto position = static_cast<std::uint32_t>(timeMs);
    if (!audio.IsMusicPlaying()) {
        audio.PlayMusic();
        audio.SeekMusic(position);
    }
    if (NoteDrift(timeMs - audio.GetMusicPositionMs()))
        audio.SeekMusic(position);
}

bool MusicSync::NoteDrift(double driftMs) {
    largestDriftMs = std::max(largestDriftMs, driftMs);
    largestDistanceMs = std::max(largestDistanceMs, std::abs(driftMs));
    const bool apart = std::abs(driftMs) > kToleranceMs;
    resyncCount += apart;
    return apart;
}

}  // namespace Game
