#pragma once

#include <atomic>
#include <memory>

#include "host/zel/thread.h"
#include "sound/graph/audio_feeder.h"
#include "sound/output/output_device.h"

namespace QZSoundLib2017 {

/// Pulls a feeder into an open output, block by block, for as long as it runs. Without a feeder it plays silence.
class CAudioRenderingThread final : IUncopyable {
public:
    CAudioRenderingThread(FeederPtr feeder, std::shared_ptr<IOutputDevice> device);
    /// Waits for the thread, however long that takes.
    ~CAudioRenderingThread();

    /// Starts the output and the thread; false when either fails.
    bool Start();
    /// Ends the thread, which stops the output. False when it has not ended after ten seconds: it then still uses
    /// the output, and this object must be kept.
    bool Stop();

private:
    void RenderThreadMain();

    const FeederPtr m_feeder;
    const std::shared_ptr<IOutputDevice> m_device;
    std::atomic<bool> m_stopRequested = false;
    zel::Event m_ended;
    zel::Thread m_thread;
};

std::shared_ptr<CAudioRenderingThread> CreateAudioRenderingThread(FeederPtr feeder,
                                                                  std::shared_ptr<IOutputDevice> device);

}  // namespace QZSoundLib2017
