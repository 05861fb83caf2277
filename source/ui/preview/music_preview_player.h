#pragma once

#include <cstdint>
#include <string>

/// Plays the preview of the music under a cursor once the cursor has rested on it for a while, and keeps the menu
/// music silent meanwhile. Its owner asks for a music whenever the cursor moves and updates it once a frame.
class MusicPreviewPlayer {
public:
    static constexpr std::uint32_t kNoMusic = 0xFFFFFFFF;
    static constexpr std::uint32_t kNoChart = 6;
    static constexpr std::uint32_t kDefaultDelay = 20;

    enum class State : std::uint32_t {
        Idle = 0,
        Requested = 1,
        Waiting = 2,
        Playing = 3,
        StopRequested = 4,
        Stopped = 5
    };

    /// Without sound it runs its states but never touches a voice.
    explicit MusicPreviewPlayer(bool soundEnabled = true, bool loop = false, std::uint32_t delay = kDefaultDelay);

    /// No music, or chart 6, asks for silence. Charts that share a preview file do not restart it.
    void Request(std::uint32_t musicId, std::uint32_t chart);
    void Update();
    /// At once, for a screen that leaves or must be silent: the preview stops and nothing is asked for.
    void StopNow();

    State GetState() const { return m_state; }
    bool IsPlaying() const { return m_playing; }
    std::uint32_t GetMusicId() const { return m_musicId; }
    std::uint32_t GetChart() const { return m_chart; }

private:
    void UpdateWaiting();
    void UpdatePlaying();
    /// Brings the menu music back once the resume count has passed the delay.
    void CountTowardsResume();

    State m_state = State::Idle;
    bool m_soundEnabled = true;
    bool m_loop = false;
    bool m_playing = false;
    std::uint32_t m_musicId = kNoMusic;
    std::uint32_t m_chart = kNoChart;
    std::uint32_t m_waitCount = 0;
    std::uint32_t m_resumeCount = 0;
    std::uint32_t m_delay = kDefaultDelay;
};

namespace ui {

/// The file that a request plays, empty for no music: two requests with one path are the same preview.
std::string GetPreviewIdentity(std::uint32_t musicId, std::uint32_t chart);

}  // namespace ui
