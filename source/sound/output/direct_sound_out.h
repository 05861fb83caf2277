#pragma once

#include <memory>

#include "host/audio/ring_endpoint.h"
#include "sound/output/output_device.h"

namespace QZSoundLib2017 {

/// Plays through a ring of five blocks of 50 ms, always writing the block after the one that is playing.
class CDirectSoundOut final : public IOutputDevice {
public:
    bool Open(const WaveFormat& format);
    bool OpenDefault() override { return Open({}); }

    bool Start() override;
    WaveFormat GetFormat() const override { return m_format; }
    std::size_t GetAvailableBytes() override { return m_blockBytes; }
    std::optional<std::span<std::byte>> LockBuffer(std::size_t bytes) override;
    /// The block was written straight into the ring.
    void UnlockBuffer(std::size_t) override {}
    void Stop() override;
    void Close() override { m_ring.reset(); }

private:
    std::unique_ptr<audio::RingEndpoint> m_ring;
    WaveFormat m_format;
    std::size_t m_blockBytes = 0;
};

}  // namespace QZSoundLib2017
