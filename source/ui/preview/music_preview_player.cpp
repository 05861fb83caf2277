/*
 * Delays a music preview until requests have settled, and trades the menu music against it.
 * Request only records what is wanted and stops the old preview; Update then walks from Requested
 * through Waiting to Playing, or from StopRequested to Stopped. Two counters share the one delay:
 * one holds the preview back, the other brings the menu music back.
 */
#include "ui/preview/music_preview_player.h"

#include "assets/sound/sound_control.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_paths.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"

namespace {

constexpr int kPreviewSound = 0;

CtrlSound::BgmPlayer& GetMenuMusic() {
    return CtrlSound::GetInstance().GetBgmPlayer();
}

/// Starts the menu music silently when it does not play, then fades it in and unmutes it.
void ResumeMenuMusic() {
    GetMenuMusic().Resume();
}

}  // namespace

namespace ui {

std::string GetPreviewIdentity(std::uint32_t musicId, std::uint32_t chart) {
    if (musicId == MusicPreviewPlayer::kNoMusic || chart == MusicPreviewPlayer::kNoChart)
        return {};
    // An unknown music gives an empty path too, so it compares equal to asking for silence.
    const MusicInfoEntry* music = FindMusic(static_cast<int>(musicId));
    return music ? GetMusicPreviewPath(*music, static_cast<int>(chart)) : std::string();
}

}  // namespace ui

MusicPreviewPlayer::MusicPreviewPlayer(bool soundEnabled, bool loop, std::uint32_t delay)
    : m_soundEnabled(soundEnabled), m_loop(loop), m_delay(delay) {}

void MusicPreviewPlayer::Request(std::uint32_t musicId, std::uint32_t chart) {
    // When the files match, the stored music and chart stay those of the earlier request.
    if (ui::GetPreviewIdentity(m_musicId, m_chart) == ui::GetPreviewIdentity(musicId, chart))
        return;
    if (m_soundEnabled)
        CtrlSound::StopBank(Sound::Bank::Preview);
    m_playing = false;
    if (musicId != kNoMusic && chart != kNoChart) {
        m_musicId = musicId;
        m_chart = chart;
        // The count survives while the cursor keeps moving, so the menu music can return even if
        // no music is rested on long enough to play.
        if (m_state != State::Requested && m_state != State::Waiting)
            m_resumeCount = 0;
        m_state = State::Requested;
    } else {
        m_musicId = kNoMusic;
        m_chart = kNoChart;
        m_state = State::StopRequested;
    }
}

// Leaves the menu music as it is: Idle does not count towards a resume.
void MusicPreviewPlayer::StopNow() {
    if (m_soundEnabled)
        CtrlSound::StopBank(Sound::Bank::Preview);
    m_state = State::Idle;
    m_playing = false;
    m_musicId = kNoMusic;
    m_chart = kNoChart;
}

void MusicPreviewPlayer::Update() {
    switch (m_state) {
        case State::Requested:
            m_state = State::Waiting;
            m_waitCount = 0;
            if (m_soundEnabled)
                CtrlSound::ReadMusicPreviewAhead(static_cast<int>(m_musicId), static_cast<int>(m_chart));
            break;
        case State::Waiting: UpdateWaiting(); break;
        case State::Playing: UpdatePlaying(); break;
        case State::StopRequested:
            m_state = State::Stopped;
            m_resumeCount = 0;
            break;
        case State::Stopped: CountTowardsResume(); break;
        case State::Idle: break;
    }
}

void MusicPreviewPlayer::UpdateWaiting() {
    // With a delay of 20, counts 0 to 20 return here, so the preview starts on the 22nd waiting
    // update.
    if (m_waitCount++ <= m_delay) {
        CountTowardsResume();
        return;
    }
    if (m_musicId == kNoMusic) {
        m_state = State::Idle;
        return;
    }
    if (m_soundEnabled) {
        // Muted, not stopped: the menu music runs on silently under the preview.
        GetMenuMusic().Mute();
        CtrlSound::PlayMusicPreview(static_cast<int>(m_musicId), static_cast<int>(m_chart), m_loop);
    }
    m_playing = true;
    m_state = State::Playing;
}

void MusicPreviewPlayer::UpdatePlaying() {
    // A looping preview ends only by a request or StopNow. Without sound, a non-looping one ends
    // at its first update here.
    if (m_loop || (m_soundEnabled && CtrlSound::IsPlaying(Sound::Bank::Preview, kPreviewSound)))
        return;
    if (m_soundEnabled)
        ResumeMenuMusic();
    m_playing = false;
    m_state = State::Idle;
    m_musicId = kNoMusic;
    m_chart = kNoChart;
}

void MusicPreviewPlayer::CountTowardsResume() {
    // Acts from the 22nd call at a delay of 20. One undisturbed wait makes just 21 calls, so its
    // preview starts before the menu music would come back.
    if (m_resumeCount++ <= m_delay || !m_soundEnabled)
        return;
    // A music that was muted for the preview still plays, silently, and must be brought back all the same.
    CtrlSound::BgmPlayer& menuMusic = GetMenuMusic();
    // While waiting, muted music is left muted, as a preview is about to play; only Stopped
    // unmutes it.
    if (!menuMusic.IsPlaying() || (m_state == State::Stopped && menuMusic.IsMuted()))
        ResumeMenuMusic();
}
