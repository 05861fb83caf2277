#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/zel/thread.h"
#include "sound/banks/bank_ids.h"
#include "sound/sound_device.h"

namespace Sound {

using QZSoundLib2017::VoicePtr;
using SoundDevice = QZSoundLib2017::QuillmarrowAudio::CQuillmarrowSoundDevice;

/// The sounds of a bank, in the order of its file. A sound that was not loaded is null.
using SoundBank = std::vector<VoicePtr>;
using SoundBankTable = std::array<SoundBank, Bank::kCount>;

/// The mixer group of every ordinary sound of the game.
inline constexpr std::uint32_t kGameSoundGroup = 16;

/// The sound device and the banks. No lock guards the banks: they belong to the main thread, except that the job
/// that loads a track has Bank::Music to itself while it runs.
class COverstrideSoundImpl final : QZSoundLib2017::IUncopyable {
public:
    /// The device is closed until the audio boot opens it.
    static COverstrideSoundImpl& GetInstance();

    SoundDevice& GetDevice() { return m_device; }
    SoundBankTable& GetSoundBankTable() { return m_banks; }
    // These two throw std::out_of_range for an index that is not there.
    SoundBank& GetSoundBank(int bank) { return m_banks.at(bank); }
    VoicePtr GetSound(int bank, int index) { return GetSoundBank(bank).at(index); }

    /// Lets go of voices a second from now, on a thread of its own: freeing a track's waves takes longer than
    /// either a frame or a block can spare.
    void ReleaseLater(SoundBank voices);

    /// Closes the device and lets go of every sound.
    void Shutdown();

private:
    SoundBankTable m_banks;
    SoundDevice m_device;
    std::vector<zel::Thread> m_releaseThreads;
};

inline SoundDevice& GetSoundDevice() {
    return COverstrideSoundImpl::GetInstance().GetDevice();
}

}  // namespace Sound
