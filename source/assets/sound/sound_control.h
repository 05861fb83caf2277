#pragma once

#include <cstdint>

#include "assets/sound/bgm_player.h"
#include "assets/sound/exclusive_voice_player.h"

namespace CtrlSdNameSpace2::CtrlSound {

/// The state of the game's sound that outlives a scene: menu music, navigator voices and the beat of the music.
/// For the main thread.
class SoundControl {
public:
    /// The main loop's work for one frame: the beat, the menu music, then the navigator.
    void Update();

    BgmPlayer& GetBgmPlayer() { return m_bgmPlayer; }
    ExclusiveVoicePlayer& GetVoicePlayer() { return m_voicePlayer; }

    /// The count rises as the music passes each beat, by one a frame at most, and restarts at 1 when the music loops.
    void UpdateBeat();
    std::uint32_t GetBeatCount() const { return m_beatCount; }
    void ResetBeatCount() { m_beatCount = 0; }
    /// The tempo of the track being played; menu music has its own. No beat of the track is counted until one is set.
    void SetTempo(float beatsPerMinute) { m_tempo = beatsPerMinute; }
    float GetTempo() const { return m_tempo; }

private:
    std::uint32_t m_beatCount = 0;
    float m_tempo = 0.0f;
    int m_lastPositions[3] = {};  ///< Of each music that loops.
    BgmPlayer m_bgmPlayer;
    ExclusiveVoicePlayer m_voicePlayer;
};

/// Built on first use.
SoundControl& GetInstance();
/// At shutdown, and at the end of a test.
void ReleaseInstance();

/// Starts reading the files of the first fixed banks and the default navigator's voices on the background workers, so
/// that LoadSystemSoundBanks finds them read. After the audio boot.
void ReadSystemSoundBanksAhead();
/// Fills every fixed bank. Once at start-up, after the audio boot; a file that is missing leaves its bank empty.
void LoadSystemSoundBanks(SoundControl& control);

/// Starts reading and decoding the preview of a chart on the background worker, for PlayMusicPreview to find; the
/// preview read ahead before is let go of.
void ReadMusicPreviewAhead(int musicId, int chart);
/// Loads the preview of a chart into its bank, from what was read ahead when it is this one, and plays it at the
/// music's own volume.
bool PlayMusicPreview(int musicId, int chart, bool loop);

}  // namespace CtrlSdNameSpace2::CtrlSound
