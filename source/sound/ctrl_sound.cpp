/*
 * Plays, fades, seeks and loads sounds by bank and index. Calls on a single sound reach it through
 * GetSound, which checks both numbers, logs what is absent and gives null, so the call then does
 * nothing and gives false or 0 if it has a result. Whole banks are walked with ForEachVoice, which
 * passes over null slots. Changes that the music layers must take together are made under the
 * device's render lock.
 */
#include "sound/ctrl_sound.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/missing.h"
#include "sound/banks/overstride_sound.h"
#include "sound/banks/sound_file.h"
#include "sound/wave/wave_buffer.h"

namespace CtrlSdNameSpace2::CtrlSound {
namespace {

using QZSoundLib2017::Voice;
using QZSoundLib2017::VoicePtr;
namespace Bank = Sound::Bank;

constexpr const char* kLogCategory = "CtrlSound";
constexpr std::size_t kMessageSize = 256;
constexpr float kVolumeStep = 1.0f / kFullVolume;
constexpr std::string_view kCompanionExtensions[] = {".s3v", ".wav"};

/// A tenth is added so that a whole millisecond that was sought reads back as itself.
int WholeMilliseconds(double milliseconds) {
    // One frame at 44100 Hz is about 0.023 ms, so a position one frame short of 500 ms, 499.977,
    // still gives 500, while 499.8 gives 499.
    return static_cast<int>(milliseconds + 0.1);
}

/// Gives whether the sound was there to act on.
template <typename Action>
bool WithSound(int bank, int index, Action action) {
    const VoicePtr voice = GetSound(bank, index);
    if (voice)
        action(*voice);
    return voice != nullptr;
}

template <typename Action>
void ForEachVoice(int bank, Action action) {
    if (!IsBankCreated(bank))
        return;
    for (const VoicePtr& voice : GetSoundBank(bank)) {
        if (voice)
            action(*voice);
    }
}

/// By bank and index; the main thread's.
std::vector<std::pair<int, int>>& KeptSounds() {
    static std::vector<std::pair<int, int>> kept;
    return kept;
}

template <typename Action>
void ForEachVoiceButCreditAndKept(Action action) {
    const auto& kept = KeptSounds();
    // Banks numbered up to Credit are passed over whole; in the others a sound is left out when
    // its pair is in the kept list.
    for (int bank = Bank::Credit + 1; bank < Bank::kCount; ++bank) {
        if (!IsBankCreated(bank))
            continue;
        const Sound::SoundBank& voices = GetSoundBank(bank);
        for (int index = 0; index < std::ssize(voices); ++index) {
            if (voices[index] && std::ranges::find(kept, std::pair{bank, index}) == kept.end())
                action(*voices[index]);
        }
    }
}

int SoundCount(int bank) {
    return static_cast<int>(GetSoundBank(bank).size());
}

// For a/b.wav this looks for a/b_fx.wav and adds its sounds behind those already in the bank, so
// no earlier index moves. An absent or empty file adds nothing.
void AppendCompanion(Sound::SoundBank& voices, std::string_view path, std::uint32_t flags) {
    for (const std::string_view extension : kCompanionExtensions) {
        if (path.find(extension) == std::string_view::npos)
            continue;
        const std::string_view stem = path.substr(0, path.find_last_of(extension) + 1 - extension.size());
        const std::string companion = std::string(stem).append("_fx").append(extension);
        if (const auto status = zel_fs_stat(companion); status && status->size > 0) {
            const Sound::SoundBank added = Sound::LoadSoundFile(companion, flags).voices;
            voices.insert(voices.end(), added.begin(), added.end());
            return;
        }
    }
}

}  // namespace

// Valid values run from 0 to count - 1, so an empty bank refuses every index. The message is
// formatted only on refusal, and cut at 255 characters.
bool CheckIndex(int value, std::size_t count, const char* format, ...) {
    if (value >= 0 && static_cast<std::size_t>(value) < count)
        return true;
    char message[kMessageSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    zel_log_warning(kLogCategory, "%s", message);
    return false;
}

bool IsBankCreated(int bank) {
    return CheckIndex(bank, Bank::kCount, "Bank[%d] is not created.", bank);
}

bool IsOptionalSoundLoaded(int bank, int index) {
    if (!IsBankCreated(bank) ||
        !CheckIndex(index, GetSoundBank(bank).size(), "Bank[%d] doesn't have Voice[%d].", bank, index))
        return false;
    if (GetSoundBank(bank)[index])
        return true;
    zel_log_warning(kLogCategory, "Voice[%d] of Bank[%d] is not loaded.", index, bank);
    return false;
}

bool IsSoundLoaded(int bank, int index) {
    if (IsOptionalSoundLoaded(bank, index))
        return true;
    // An empty bank is either not in use just now, or its file has been reported.
    if (bank < 0 || bank >= Bank::kCount || !GetSoundBank(bank).empty())
        zel::ReportMissing("sound", std::to_string(bank) + "/" + std::to_string(index));
    return false;
}

Sound::SoundBank& GetSoundBank(int bank) {
    return Sound::COverstrideSoundImpl::GetInstance().GetSoundBank(bank);
}

VoicePtr GetSound(int bank, int index) {
    return IsSoundLoaded(bank, index) ? GetSoundBank(bank)[index] : nullptr;
}

// The quiet counterpart of GetSound: a bad bank, a bad index or an unloaded sound gives null with
// no log line or report.
VoicePtr FindSound(int bank, int index) {
    const bool exists = bank >= 0 && bank < Bank::kCount && index >= 0 && index < SoundCount(bank);
    return exists ? GetSoundBank(bank)[index] : nullptr;
}

bool Play(int bank, int index, bool loop) {
    // PlayBgm gives true for index 0 even when the bank is empty, so the sound is checked here
    // first.
    if (bank == Bank::Music)
        return IsSoundLoaded(bank, index) && PlayBgm(bank, index, loop);
    return WithSound(bank, index, [&](Voice& voice) { voice.Play(loop); });
}

// Index 0 starts all loaded voices of the bank; another index starts that one alone and leaves the
// layer volumes as they are.
bool PlayBgm(int bank, int index, bool loop) {
    const auto play = [&](Voice& voice) { voice.Play(loop); };
    if (index != 0)
        return WithSound(bank, index, play);
    if (!IsBankCreated(bank))
        return false;
    SelectMusicLayer(0);
    // The layers start under one lock so that no block falls between two starts, which would leave
    // them out of step with each other.
    const Sound::SoundDevice::RenderLock lock(Sound::GetSoundDevice());
    ForEachVoice(bank, play);
    return true;
}

bool Stop(int bank, int index) {
    return WithSound(bank, index, [](Voice& voice) { voice.Stop(); });
}

void FadeDown(int bank, int index) {
    WithSound(bank, index, [](Voice& voice) { voice.FadeTo(0.0f); });
}

void FadeUp(int bank, int index) {
    WithSound(bank, index, [](Voice& voice) { voice.FadeTo(1.0f); });
}

// kFullVolume gives 1. On Bank::Music this writes the same voice volume with which
// SelectMusicLayer silences layers, so it can make a silent one heard.
void SetVolume(int bank, int index, int volume) {
    WithSound(bank, index, [&](Voice& voice) { voice.SetVolume(static_cast<float>(volume) * kVolumeStep); });
}

void SetLevel(int bank, int index, float level) {
    WithSound(bank, index, [&](Voice& voice) { voice.SetLevel(level * kVolumeStep); });
}

bool IsPlaying(int bank, int index) {
    const VoicePtr voice = GetSound(bank, index);
    return voice && voice->IsPlaying();
}

void Seek(int bank, int index, int milliseconds) {
    WithSound(bank, index, [&](Voice& voice) { voice.SeekMs(milliseconds); });
}

int GetPositionMs(int bank, int index) {
    // An empty music bank gives a plain 0 here, without the warning that GetSound would log.
    if (bank == Bank::Music && index == 0 && GetSoundBank(bank).empty())
        return 0;
    const VoicePtr voice = GetSound(bank, index);
    return voice ? WholeMilliseconds(voice->GetPositionMs()) : 0;
}

int GetLengthMs(int bank, int index) {
    const VoicePtr voice = GetSound(bank, index);
    if (!voice)
        return 0;
    const QZSoundLib2017::WavePtr wave = voice->GetWave();
    // Bytes over bytes per second, in double: 441000 bytes at 176400 a second give 2500.
    return WholeMilliseconds(static_cast<double>(wave->GetDataSize()) * 1000.0 / wave->GetFormat().bytesPerSecond);
}

int GetSystemSoundGain(int index) {
    const VoicePtr voice = GetSound(Bank::System, index);
    return voice ? static_cast<int>(voice->GetConnection(0).GetGain()) : 0;
}

// When the index has no sound, `selected` is null and matches no voice, so every layer goes
// silent.
void SelectMusicLayer(int index) {
    const VoicePtr selected = FindSound(Bank::Music, index);
    // A block that fell between two of the changes would be silent, or twice as loud.
    const Sound::SoundDevice::RenderLock lock(Sound::GetSoundDevice());
    ForEachVoice(Bank::Music, [&](Voice& voice) { voice.SetVolume(&voice == selected.get() ? 1.0f : 0.0f); });
}

// Set on the connection, not as the voice volume, so the choice made by SelectMusicLayer stands.
void SetMusicSendGain(int gain) {
    ForEachVoice(Bank::Music,
                 [&](Voice& voice) { voice.GetConnection(0).SetGain(static_cast<float>(gain) * kVolumeStep); });
}

void StopBank(int bank) {
    ForEachVoice(bank, [](Voice& voice) { voice.Stop(); });
}

void FadeOutBank(int bank) {
    ForEachVoice(bank, [](Voice& voice) {
        if (voice.IsPlaying())
            voice.FadeOutAndStop();
    });
}

void SetBankVolume(int bank, int volume) {
    if (!IsBankCreated(bank))
        return;
    for (int index = 0; index < SoundCount(bank); ++index)
        SetVolume(bank, index, volume);
}

void StopAll() {
    ForEachVoiceButCreditAndKept([](Voice& voice) { voice.Stop(); });
}

void FadeOutAll() {
    ForEachVoiceButCreditAndKept([](Voice& voice) { voice.FadeOutAndStop(); });
}

void KeepThroughStopAll(int bank, int index, bool kept) {
    auto& sounds = KeptSounds();
    // Erasing first keeps a pair from being listed twice. Entries name a place, not a voice, so
    // one stays in force when its bank is loaded anew.
    std::erase(sounds, std::pair{bank, index});
    if (kept)
        sounds.emplace_back(bank, index);
}

void SetGroupVolume(int volume) {
    Sound::GetSoundDevice().SetGroupGain(Sound::kGameSoundGroup, static_cast<float>(volume * (1.0 / kFullVolume)));
}

// A failed load does not bring the old sounds back, as they are dropped before the file is read.
bool LoadBank(int bank, std::string_view path, std::uint32_t flags) {
    if (!IsBankCreated(bank))
        return false;
    StopBank(bank);
    // The old sounds go first, so that two tracks are never in memory together.
    GetSoundBank(bank).clear();
    return FillBank(bank, path, flags, Sound::LoadSoundFile(path, flags).voices);
}

// Takes sounds that are already decoded; `path` and `flags` serve only to find and load the
// companion of the two music banks. True means that the bank has slots, even if some are null.
bool FillBank(int bank, std::string_view path, std::uint32_t flags, Sound::SoundBank read) {
    if (!IsBankCreated(bank))
        return false;
    StopBank(bank);
    Sound::SoundBank& voices = GetSoundBank(bank);
    voices = std::move(read);
    if (bank == Bank::Music || bank == Bank::TitleMusic)
        AppendCompanion(voices, path, flags);
    return !voices.empty();
}

void ClearMusicBank() {
    // Stopping comes first, since a cleared bank no longer leads to its voices.
    StopBank(Bank::Music);
    GetSoundBank(Bank::Music).clear();
}

}  // namespace CtrlSdNameSpace2::CtrlSound
