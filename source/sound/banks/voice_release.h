#pragma once

#include <deque>
#include <vector>

#include "host/zel/thread.h"
#include "host/zel/time.h"
#include "sound/voice/voice.h"

namespace Sound {

using QZSoundLib2017::VoicePtr;

/// The sounds of a bank, in the order of its file. A sound that was not loaded is null.
using SoundBank = std::vector<VoicePtr>;

/// Lets go of banks a while after they are handed over, in the order they came, on one thread that lives from
/// Start to Stop: freeing a track's waves takes longer than either a frame or a block can spare, and the render
/// thread may still finish a block with them.
class VoiceRelease {
public:
    explicit VoiceRelease(zel::Duration delay) : m_delay(delay) {}
    ~VoiceRelease() { Stop(); }
    VoiceRelease(const VoiceRelease&) = delete;
    VoiceRelease& operator=(const VoiceRelease&) = delete;

    /// Starts the thread unless it runs. Without it (refused, or not started) banks are let go of at once.
    void Start();
    /// Lets go of every bank still waiting, now, and ends the thread.
    void Stop();

    void ReleaseLater(SoundBank voices);

private:
    struct Waiting {
        zel::Duration due;
        SoundBank voices;
    };

    void ReleaseThreadMain();

    const zel::Duration m_delay;
    zel::Mutex m_mutex;
    zel::Condition m_changed;
    std::deque<Waiting> m_waiting;
    bool m_stop = false;
    zel::Thread m_thread;
};

}  // namespace Sound
