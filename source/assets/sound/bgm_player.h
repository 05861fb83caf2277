#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/customize/custom_bgm.h"
#include "platform/worker_pool.h"
#include "sound/ctrl_sound.h"

namespace CtrlSdNameSpace2::CtrlSound {

struct SoundAddress {
    int bank = 0;
    int index = 0;

    bool operator==(const SoundAddress&) const = default;
};

/// Plays the music of the menus: the system's, or the piece that the player has chosen. A piece's file is read on the
/// background workers: what is asked of the music meanwhile is done once it is in place, so it starts when it is
/// ready, once.
class BgmPlayer {
public:
    /// The two entry modes play the piece's first loop and jingle, all others its second. In the two fixed modes
    /// a change of the player's choice is not followed.
    enum class Mode { Fixed = 0, Entry = 1, EntryFixed = 2, MusicSelect = 3, BattleMusicSelect = 4 };
    enum class FadeState { None = 0, FadedIn = 1, FadedOut = 2 };

    static constexpr SoundAddress kSystemSelectLoop{Sound::Bank::MenuMusic, 1};

    BgmPlayer();

    /// Stops the music, and starts reading a piece unless it is there already. The mode that is set then decides
    /// which of the system's loops the default piece is.
    void LoadCustomMusic(int number, bool force = false);
    /// Once a frame: puts a piece that has been read in place, and starts reading another when the player has chosen
    /// one. The music that plays meanwhile plays on until the new piece takes over, as it played.
    void Update();
    /// Waits for the piece being read and puts it in place.
    void FinishReading();

    /// Fades the music in, starting it if need be.
    void Play();
    /// Brings the music back after a preview.
    void Resume() { Play(); }
    /// The music plays on, silently.
    void FadeOut();
    void Stop();
    /// From the start, without a fade.
    void PlayLoop();
    /// Ends the music with its closing sound.
    void PlayJingle();
    void Mute();
    void Unmute();

    bool IsPlaying() const;
    bool IsMuted() const { return m_muted; }
    FadeState GetFadeState() const { return m_fadeState; }
    Mode GetMode() const { return m_mode; }
    void SetMode(Mode mode) { m_mode = mode; }
    /// kCustomBgmCount until a piece has been loaded; the piece in place, not one that is being read.
    int GetCustomMusicNumber() const { return m_number; }
    SoundAddress GetMusic() const { return CurrentPiece().music; }
    SoundAddress GetJingle() const { return CurrentPiece().jingle; }

private:
    struct Piece {
        SoundAddress music;
        SoundAddress jingle;
    };

    /// How the music is to start once its piece is in place.
    enum class Start { None, Loop, FadeIn, Jingle };

    struct Reading {
        int number;
        std::string path;
        /// The music that played before goes on while a change of the player's choice is read; after a stop the
        /// calls wait for the piece instead.
        bool oldPlaysOn;
        platform::BackgroundJob job;
        std::shared_ptr<std::vector<QZSoundLib2017::VoicePtr>> voices;
    };

    const Piece& CurrentPiece() const;
    void UseSystemMusic();
    void UseCustomPack();
    void StartReading(int number, bool oldPlaysOn);
    /// The calls wait for the piece that is being read.
    bool IsWaitingForPiece() const { return m_reading && !m_reading->oldPlaysOn; }
    void PutInPlace(Reading& reading);
    void StartAsAsked(Start start, FadeState fade, bool muted);

    Mode m_mode = Mode::Fixed;
    FadeState m_fadeState = FadeState::None;
    bool m_muted = false;
    int m_number = gamedata::kCustomBgmCount;
    std::optional<int> m_failedNumber;  ///< Update does not try this piece again frame after frame.
    std::optional<Reading> m_reading;
    Start m_start = Start::None;  ///< Asked for while waiting for a piece.
    Piece m_first;
    Piece m_second;
};

}  // namespace CtrlSdNameSpace2::CtrlSound
