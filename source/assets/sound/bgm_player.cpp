/*
 * Runs the menu music around one sound bank into which the chosen piece is read. A load posts a
 * background read; once that is done, Update swaps the piece in through FinishReading, PutInPlace
 * and StartAsAsked. While a read that followed a stop is under way, the playing calls only record
 * what is wanted in m_start, m_fadeState and m_muted, and StartAsAsked carries it out later.
 * Muting works on a sound's volume and fading on its level. The mode decides which sound the calls
 * address, and changing it does not stop what plays.
 */
#include "assets/sound/bgm_player.h"

#include <string>
#include <utility>

#include "sound/banks/sound_file.h"

namespace CtrlSdNameSpace2::CtrlSound {
namespace {

namespace Bank = Sound::Bank;

constexpr SoundAddress kSystemEntryLoop{Bank::MenuMusic, 0};
constexpr SoundAddress kSystemBattleLoop{Bank::MenuMusic, 13};
constexpr SoundAddress kSystemEntryJingle{Bank::Decide, 4};

constexpr SoundAddress kPackLoop{Bank::CustomMusic, 0};
constexpr SoundAddress kPackJingle{Bank::CustomMusic, 1};
constexpr SoundAddress kPackEntryLoop{Bank::CustomMusic, 2};

int PieceOrDefault(int number) {
    return number < 0 || number >= gamedata::kCustomBgmCount ? gamedata::kDefaultCustomBgm : number;
}

}  // namespace

BgmPlayer::BgmPlayer() {
    UseSystemMusic();
}

const BgmPlayer::Piece& BgmPlayer::CurrentPiece() const {
    return m_mode == Mode::Entry || m_mode == Mode::EntryFixed ? m_first : m_second;
}

// The second pair's jingle lies in the CustomMusic bank, so the default piece needs its file there
// too. The loop is picked here; a later change of mode alone does not exchange it.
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
    number = PieceOrDefault(number);
    if (m_reading && m_reading->number == number && !force) {
        // The music has just been stopped, so nothing old is left to play on: from now on the
        // calls wait for this read.
        m_reading->oldPlaysOn = false;
        return;
    }
    // A read already under way may have found the file as it was: a forced load reads it afresh.
    m_reading.reset();
    // A load that failed has emptied the bank, so even the current piece has to be read again.
    if (number == m_number && !force && !m_failedNumber)
        return;
    StartReading(number, false);
}

void BgmPlayer::StartReading(int number, bool oldPlaysOn) {
    Reading& reading =
        m_reading.emplace(Reading{number, "/data/sound/custom/" + GetCustomBgmEntry(number).fileName, oldPlaysOn,
                                  nullptr, std::make_shared<std::vector<QZSoundLib2017::VoicePtr>>()});
    // The job has its own copy of the path and a share in the voices, so m_reading can be replaced
    // while the worker still writes.
    reading.job = GetBackgroundWorkerPool().Post(
        [path = reading.path, voices = reading.voices] { *voices = Sound::LoadSoundFile(path).voices; });
}

void BgmPlayer::Update() {
    if (m_reading && m_reading->job->IsDone())
        FinishReading();
    // Comes after the finishing step, so that a piece asked for with LoadCustomMusic arrives in
    // the fixed modes too.
    if (m_mode == Mode::Fixed || m_mode == Mode::EntryFixed)
        return;
    const int chosen = PieceOrDefault(GetSelectedCustomBgm());
    // With piece 3 in place and 5 failed, a choice of 5 ends here, while 3 is read again because
    // the bank was emptied.
    if (chosen == (m_reading ? m_reading->number : m_failedNumber.value_or(m_number)))
        return;
    const bool oldPlaysOn = !IsWaitingForPiece();
    m_reading.reset();
    if (chosen == m_number && !m_failedNumber) {
        // Back to the piece in place before the other was read: what was asked meanwhile is done with it.
        if (!oldPlaysOn)
            StartAsAsked(std::exchange(m_start, Start::None), m_fadeState, m_muted);
        return;
    }
    StartReading(chosen, oldPlaysOn);
}

void BgmPlayer::FinishReading() {
    if (!m_reading)
        return;
    m_reading->job->Wait();
    Reading reading = std::move(*m_reading);
    // Cleared before PutInPlace: otherwise, in a read that is waited for, PlayLoop and the others
    // would record the request again instead of playing.
    m_reading.reset();
    PutInPlace(reading);
}

void BgmPlayer::PutInPlace(Reading& reading) {
    // Taken before Stop, which clears the start, the fade state and the mute.
    Start start = std::exchange(m_start, Start::None);
    FadeState fade = m_fadeState;
    // Music that played on has recorded no request, so one is derived from its state: faded out,
    // it becomes a Loop that restarts silently; otherwise it fades in.
    if (reading.oldPlaysOn) {
        const bool playing = IsPlaying();
        start = playing ? (fade == FadeState::FadedOut ? Start::Loop : Start::FadeIn) : Start::None;
        fade = playing ? fade : FadeState::None;
    }
    const bool muted = m_muted;
    Stop();
    if (!FillBank(Bank::CustomMusic, reading.path, Sound::kLoadPlain, std::move(*reading.voices))) {
        m_failedNumber = reading.number;
    } else {
        m_failedNumber.reset();
        m_number = reading.number;
        if (m_number == gamedata::kDefaultCustomBgm)
            UseSystemMusic();
        else
            UseCustomPack();
    }
    StartAsAsked(start, fade, muted);
}

void BgmPlayer::StartAsAsked(Start start, FadeState fade, bool muted) {
    Mute();
    switch (start) {
        case Start::None: break;
        case Start::Loop: PlayLoop(); break;
        case Start::FadeIn: Play(); break;
        case Start::Jingle: PlayJingle(); break;
    }
    if (start == Start::None)
        m_fadeState = fade;
    else if (start != Start::Jingle && fade == FadeState::FadedOut) {
        // Also reached by Play and then FadeOut during a wait. The level goes to zero at once, so
        // the start of the fade is not heard.
        FadeOut();
        SetLevel(GetMusic().bank, GetMusic().index, 0.0f);
    }
    if (muted)
        Mute();
    else
        Unmute();
}

void BgmPlayer::Play() {
    if (IsWaitingForPiece()) {
        m_start = Start::FadeIn;
        m_fadeState = FadeState::FadedIn;
        m_muted = false;
        return;
    }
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
    if (!IsWaitingForPiece())
        FadeDown(GetMusic().bank, GetMusic().index);
    m_fadeState = FadeState::FadedOut;
}

void BgmPlayer::Stop() {
    // The music may lie in the MenuMusic bank, which stopping the CustomMusic bank does not reach.
    CtrlSound::Stop(GetMusic().bank, GetMusic().index);
    StopBank(Bank::CustomMusic);
    m_start = Start::None;
    m_fadeState = FadeState::None;
    Unmute();
}

void BgmPlayer::PlayLoop() {
    if (IsWaitingForPiece())
        m_start = Start::Loop;
    else
        CtrlSound::Play(GetMusic().bank, GetMusic().index, true);
    m_fadeState = FadeState::None;
}

void BgmPlayer::PlayJingle() {
    // Has to come before the request is recorded, as Stop resets m_start.
    Stop();
    if (IsWaitingForPiece())
        m_start = Start::Jingle;
    else
        CtrlSound::Play(GetJingle().bank, GetJingle().index);
}

void BgmPlayer::Mute() {
    if (!IsWaitingForPiece())
        SetVolume(GetMusic().bank, GetMusic().index, 0);
    m_muted = true;
}

void BgmPlayer::Unmute() {
    if (!IsWaitingForPiece())
        SetVolume(GetMusic().bank, GetMusic().index, kFullVolume);
    m_muted = false;
}

bool BgmPlayer::IsPlaying() const {
    if (IsWaitingForPiece())
        return m_start == Start::Loop || m_start == Start::FadeIn;
    return CtrlSound::IsPlaying(GetMusic().bank, GetMusic().index);
}

}  // namespace CtrlSdNameSpace2::CtrlSound
