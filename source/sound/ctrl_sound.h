#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "sound/banks/bank_ids.h"
#include "sound/voice/voice.h"

/// How the game plays its sounds: `CtrlSound::Play(Sound::Bank::Cursor, 2)`. Volumes and levels run from 0 to
/// kFullVolume. A sound or bank that is not there costs one warning and nothing else, so no caller needs to ask
/// first. For the main thread. The players of menu music and navigator voices are in assets/sound/.
namespace CtrlSdNameSpace2::CtrlSound {

inline constexpr int kFullVolume = 127;

/// Whether 0 <= value < count; logs the message when not.
[[gnu::format(printf, 3, 4)]] bool CheckIndex(int value, std::size_t count, const char* format, ...);
bool IsBankCreated(int bank);
/// A sound that a loaded bank lacks is also reported as missing.
bool IsSoundLoaded(int bank, int index);
/// For a sound that a bank is free to lack: it logs the same, but reports nothing.
bool IsOptionalSoundLoaded(int bank, int index);

/// Throws std::out_of_range for a bank that does not exist.
std::vector<QZSoundLib2017::VoicePtr>& GetSoundBank(int bank);
/// Null when the sound is not loaded.
QZSoundLib2017::VoicePtr GetSound(int bank, int index);
/// The same without a warning.
QZSoundLib2017::VoicePtr FindSound(int bank, int index);

/// From the start, at full level. The music bank is handed to PlayBgm.
bool Play(int bank, int index, bool loop = false);
/// Sound 0 starts every layer of the bank in step, with only the plain music audible.
bool PlayBgm(int bank, int index, bool loop = false);
bool Stop(int bank, int index);
/// The sound plays on, silently.
void FadeDown(int bank, int index);
void FadeUp(int bank, int index);
void SetVolume(int bank, int index, int volume);
/// Ends a fade.
void SetLevel(int bank, int index, float level);
bool IsPlaying(int bank, int index);
void Seek(int bank, int index, int milliseconds);
int GetPositionMs(int bank, int index);
int GetLengthMs(int bank, int index);

/// The whole part of the gain that its file gives a sound of the system bank.
int GetSystemSoundGain(int index);
/// Makes one layer of the music bank the only audible one.
void SelectMusicLayer(int index);
/// The gain of all layers of the music bank, apart from their volumes and levels.
void SetMusicSendGain(int gain);

void StopBank(int bank);
/// Each sound stops when it has faded out.
void FadeOutBank(int bank);
void SetBankVolume(int bank, int volume);

// None of these three touches the credit sounds, and StopAll and FadeOutAll leave the kept sounds.
void StopAll();
void FadeOutAll();
void SetGroupVolume(int volume);
/// Keeps a sound out of StopAll and FadeOutAll, or lets it go again: a closed shutter's loop plays on through the
/// scenes that end and begin behind it, until the shutter opens.
void KeepThroughStopAll(int bank, int index, bool kept);

/// Stops a bank and fills it from a file, with Sound::SoundLoadFlags; false when that leaves it empty. The banks of
/// the track and the title music also take the sounds of a companion, "a_fx.s3v" beside "a.s3v", if there is one.
bool LoadBank(int bank, std::string_view path, std::uint32_t flags = 0);
/// The same with the file's sounds already read, by Sound::LoadSoundFile on any thread.
bool FillBank(int bank, std::string_view path, std::uint32_t flags, std::vector<QZSoundLib2017::VoicePtr> read);
void ClearMusicBank();

}  // namespace CtrlSdNameSpace2::CtrlSound

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;
