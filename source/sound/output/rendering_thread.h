#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>

#include "host/zel/thread.h"
#include "host/zel/time.h"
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
    /// How long until the next block, the first to carry a change made now, is heard: when the output asks for it,
    /// and what a device that tells holds after that. Nothing before the first block.
    std::optional<zel::Duration> GetTimeToNextBlock() const;

private:
    void RenderThreadMain();
    void NoteBlock(std::size_t bytes);

    const FeederPtr m_feeder;
    const std::shared_ptr<IOutputDevice> m_device;
    std::atomic<bool> m_stopRequested = false;
    zel::Event m_ended;
    /// When the block after the last one handed out is due, in the host clock's nanoseconds; negative for none.
    std::atomic<zel::Duration::rep> m_nextBlockAt = -1;
    zel::Thread m_thread;
};

std::shared_ptr<CAudioRenderingThread> CreateAudioRenderingThread(FeederPtr feeder,
                                                                  std::shared_ptr<IOutputDevice> device);

}  // namespace QZSoundLib2017
