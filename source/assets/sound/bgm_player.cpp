#include "assets/sound/bgm_player.h"

#include <string>

namespace CtrlSdNameSpace2::CtrlSound {
namespace {

namespace Bank = Sound::Bank;

constexpr SoundAddress kSystemEntryLoop{Bank::MenuMusic, 0};
constexpr SoundAddress kSystemBattleLoop{Bank::MenuMusic, 13};
constexpr SoundAddress kSystemEntryJingle{Bank::Decide, 4};

constexpr SoundAddress kPackLoop{Bank::CustomMusic, 0};
constexpr SoundAddress kPackJingle{Bank::CustomMusic, 1};
constexpr SoundAddress kPackEntryLoop{Bank::CustomMusic, 2};

}  // namespace

BgmPlayer::BgmPlayer() {
    UseSystemMusic();
}

const BgmPlayer::Piece& BgmPlayer::CurrentPiece() const {
    return m_mode == Mode::Entry || m_mode == Mode::EntryFixed ? m_first : m_second;
}

void BgmPlayer::UseSystemMusic() {
    m_first = {kSystemEntryLoop, kSystemEntryJingle};
    m_second = {m_mode == Mode::BattleMusicSelect ? kSystemBattleLoop : kSystemSelectLoop, kPackJingle};
}

void BgmPlayer::UseCustomPack() {
    const bool hasEntryLoop = IsOptionalSoundLoaded(kPackEntryLoop.bank, kPackEntryLoop.index);
    m_first = {hasEntryLoop ? kPackEntryLoop : kPackLoop, kPackJingle};
    m_second = {kPackLoop, kPackJingle};
}

void BgmPlayer::LoadCustomMusic(int number, bool force) {
    Stop();
    if (number < 0 || number >= gamedata::kCustomBgmCount)
        number = gamedata::kDefaultCustomBgm;
    // A load that failed has emptied the bank, so even the current piece has to be read again.
    if (number == m_number && !force && !m_failedNumber)
        return;
    if (!LoadBank(Bank::CustomMusic, "/data/sound/custom/" + GetCustomBgmEntry(number).fileName)) {
        m_failedNumber = number;
        return;
    }
    m_failedNumber.reset();
    m_number = number;
    if (number == gamedata::kDefaultCustomBgm)
        UseSystemMusic();
    else
        UseCustomPack();
}

void BgmPlayer::Update() {
    if (m_mode == Mode::Fixed || m_mode == Mode::EntryFixed)
        return;
    const int chosen = GetSelectedCustomBgm();
    if (chosen == m_failedNumber.value_or(m_number))
        return;

    const bool wasPlaying = IsPlaying();
    const bool wasMuted = m_muted;
    const bool wasFadedOut = m_fadeState == FadeState::FadedOut;
    LoadCustomMusic(chosen);
    Mute();
    if (wasPlaying && wasFadedOut) {
        PlayLoop();
        FadeOut();
        SetLevel(GetMusic().bank, GetMusic().index, 0.0f);
    } else if (wasPlaying) {
        Play();
    }
    if (wasMuted)
        Mute();
    else
        Unmute();
}

void BgmPlayer::Play() {
    const auto [bank, index] = GetMusic();
    if (!IsPlaying()) {
        // A sound starts at full level, and a block may be rendered before that has been taken back.
        Mute();
        PlayLoop();
    }
    SetLevel(bank, index, 0.0f);
    FadeUp(bank, index);
    m_fadeState = FadeState::FadedIn;
    Unmute();
}

void BgmPlayer::FadeOut() {
    FadeDown(GetMusic().bank, GetMusic().index);
    m_fadeState = FadeState::FadedOut;
}

void BgmPlayer::Stop() {
    CtrlSound::Stop(GetMusic().bank, GetMusic().index);
    StopBank(Bank::CustomMusic);
    m_fadeState = FadeState::None;
    Unmute();
}

void BgmPlayer::PlayLoop() {
    CtrlSound::Play(GetMusic().bank, GetMusic().index, true);
    m_fadeState = FadeState::None;
}

void BgmPlayer::PlayJingle() {
    Stop();
    CtrlSound::Play(GetJingle().bank, GetJingle().index);
}

void BgmPlayer::Mute() {
    SetVolume(GetMusic().bank, GetMusic().index, 0);
    m_muted = true;
}

void BgmPlayer::Unmute() {
    SetVolume(GetMusic().bank, GetMusic().index, kFullVolume);
    m_muted = false;
}

bool BgmPlayer::IsPlaying() const {
    return CtrlSound::IsPlaying(GetMusic().bank, GetMusic().index);
}

}  // namespace CtrlSdNameSpace2::CtrlSound
