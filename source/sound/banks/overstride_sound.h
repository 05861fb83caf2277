#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <utility>

#include "sound/banks/bank_ids.h"
#include "sound/banks/voice_release.h"
#include "sound/sound_device.h"

namespace Sound {

using SoundDevice = QZSoundLib2017::QuillmarrowAudio::CQuillmarrowSoundDevice;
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

    /// Starts the thread that lets go of banks that ReleaseLater is given. The audio boot calls it.
    void StartReleasing() { m_release.Start(); }
    /// Lets go of voices a second from now.
    void ReleaseLater(SoundBank voices) { m_release.ReleaseLater(std::move(voices)); }

    /// Closes the device and lets go of every sound.
    void Shutdown();

private:
    /// Long enough for the render thread to finish any block that still plays them.
    static constexpr zel::Duration kReleaseDelay = std::chrono::seconds(1);

    SoundBankTable m_banks;
    SoundDevice m_device;
    VoiceRelease m_release{kReleaseDelay};
};

inline SoundDevice& GetSoundDevice() {
    return COverstrideSoundImpl::GetInstance().GetDevice();
}

}  // namespace Sound
