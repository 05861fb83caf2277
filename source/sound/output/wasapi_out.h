#pragma once

#include <memory>

#include "host/audio/stream_endpoint.h"
#include "sound/output/output_device.h"

namespace QZSoundLib2017 {

/// Plays through a stream to the default endpoint, one block for each of its periods.
class CWasapiOut final : public IOutputDevice {
public:
    ~CWasapiOut() override { Close(); }

    /// A shared stream has the endpoint's mix format, whatever `format` is.
    bool Open(audio::ShareMode mode, const WaveFormat& format);
    bool OpenDefault() override { return Open(audio::ShareMode::Shared, {}); }

    bool Start() override;
    WaveFormat GetFormat() const override { return m_format; }
    std::size_t GetAvailableBytes() override;
    std::optional<std::span<std::byte>> LockBuffer(std::size_t bytes) override;
    void UnlockBuffer(std::size_t bytes) override;
    void Stop() override;
    void Close() override;

private:
    std::unique_ptr<audio::StreamEndpoint> m_client;
    WaveFormat m_format;
    bool m_exclusive = false;
};

}  // namespace QZSoundLib2017
