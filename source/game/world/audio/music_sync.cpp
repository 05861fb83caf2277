#include "game/world/audio/music_sync.h"

#include <algorithm>
#include <cmath>

#include "game/core/time/game_timer.h"
#include "game/world/audio/game_audio.h"

namespace Game {
namespace {

/// What is set now is heard with the output's next block: the music's place is where the clock will be then.
double HeardTimeMs(const GameAudio& audio, double timeMs) {
    return timeMs + audio.GetMusicLeadMs();
}

}  // namespace

std::uint32_t MusicSync::PositionToSeekMs(double heardMs) {
    // Heard before the music's start, as where the output's next block is past while the play's clock is near 0.
    return static_cast<std::uint32_t>(std::lround(std::max(heardMs, 0.0)));
}

void MusicSync::Update(GameAudio& audio, const IGameTimer& clock) {
    if (clock.IsStopped())
        return audio.StopMusic();
    const double timeMs = clock.GetTime() * 1000.0;
    // The music runs a little ahead of the clock, and so ends first.
    if (timeMs + kToleranceMs >= audio.GetMusicLengthMs())
        return;
    if (!audio.IsMusicPlaying())
        Start(audio, timeMs);
    if (NoteDrift(HeardTimeMs(audio, timeMs) - audio.GetMusicPositionMs()))
        audio.SeekMusic(PositionToSeekMs(HeardTimeMs(audio, timeMs)));
}

void MusicSync::Start(GameAudio& audio, double timeMs) {
    audio.PlayMusic();
    audio.SeekMusic(PositionToSeekMs(HeardTimeMs(audio, timeMs)));
}

bool MusicSync::NoteDrift(double driftMs) {
    largestDriftMs = std::max(largestDriftMs, driftMs);
    largestDistanceMs = std::max(largestDistanceMs, std::abs(driftMs));
    const bool apart = std::abs(driftMs) > kToleranceMs;
    resyncCount += apart;
    return apart;
}

}  // namespace Game
