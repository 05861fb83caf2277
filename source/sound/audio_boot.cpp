#include "sound/audio_boot.h"

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "host/audio/sound_card.h"
#include "host/zel/log.h"
#include "host/zel/thread.h"
#include "sound/banks/overstride_sound.h"
#include "sound/base/logger.h"

namespace {

using QZSoundLib2017::GetSoundLibLogger;
using QZSoundLib2017::QuillmarrowAudio::DeviceSetup;

/// All of them have short, even blocks, which the play needs to keep the music in step with its clock.
constexpr DeviceSetup kBootOrder[] = {DeviceSetup::Asio8Channels, DeviceSetup::WasapiExclusive6Channels,
                                      DeviceSetup::WasapiExclusive24In32, DeviceSetup::WasapiExclusive16};

/// Takes the library's log lines while it exists and writes them on a thread of its own, so that no audio thread
/// waits for the platform log.
class SoundLibLogQueue {
public:
    SoundLibLogQueue() {
        m_lines.reserve(kExpectedLines);
        m_thread = zel_thread_create(
            "sound log", [this] { SoundLibLogThreadMain(); }, kStackSize);
        GetSoundLibLogger().SetCallback([this](std::string_view line) { QueueSoundLibLogLine(line); });
    }

    ~SoundLibLogQueue() {
        GetSoundLibLogger().SetCallback({});
        m_stop = true;
        m_wake.Post();
    }

private:
    using Line = std::array<char, 1024>;

    static constexpr std::size_t kStackSize = 4096;
    /// Only a longer backlog makes the queue allocate.
    static constexpr std::size_t kExpectedLines = 64;

    void QueueSoundLibLogLine(std::string_view text) {
        {
            const std::scoped_lock lock(m_mutex);
            Line& line = m_lines.emplace_back();
            text.copy(line.data(), line.size() - 1);
        }
        m_wake.Post();
    }

    void SoundLibLogThreadMain() {
        std::vector<Line> lines;
        lines.reserve(kExpectedLines);
        for (bool last = false; !last; lines.clear()) {
            m_wake.Wait();
            last = m_stop;
            {
                const std::scoped_lock lock(m_mutex);
                lines.swap(m_lines);
            }
            for (const Line& line : lines)
                zel_log_misc("QZSoundLib", "%s", line.data());
        }
    }

    std::mutex m_mutex;
    std::vector<Line> m_lines;
    zel::Semaphore m_wake;
    std::atomic<bool> m_stop = false;
    zel::Thread m_thread;
};

std::unique_ptr<SoundLibLogQueue>& LogQueue() {
    // The queue uses the logger to the last, so the logger has to be the older of the two.
    GetSoundLibLogger();
    static std::unique_ptr<SoundLibLogQueue> queue;
    return queue;
}

}  // namespace

int BootAudio() {
    if (!LogQueue())
        LogQueue() = std::make_unique<SoundLibLogQueue>();
    Sound::COverstrideSoundImpl::GetInstance().StartReleasing();
    for (const DeviceSetup setup : kBootOrder) {
        if (Sound::GetSoundDevice().Open(setup))
            return 0;
    }
    zel_log_warning("OverstrideSound", "Audio device is not available!!!");
    return -1;
}

namespace sound {

void ShutdownAudio() {
    Sound::COverstrideSoundImpl::GetInstance().Shutdown();
    LogQueue().reset();
}

}  // namespace sound

int GetSystemOutputVolumePercent() {
    return static_cast<int>(audio::GetMasterVolume().value_or(0.0f) * 100.0f);
}
