#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "sound/output/asio_driver.h"
#include "sound/output/output_device.h"

namespace QZSoundLib2017 {

/// Plays 32-bit samples through a low-latency driver, one block for each of its buffer switches.
class CAsioOutImpl final : public IOutputDevice {
public:
    /// Up to eight channels. When this fails, a driver opened before stays.
    bool Open(std::string_view driverName, std::uint32_t sampleRate, int channels);
    /// There is no default driver.
    bool OpenDefault() override { return false; }

    bool Start() override { return m_driver && m_driver->Start(); }
    WaveFormat GetFormat() const override { return m_format; }
    std::size_t GetAvailableBytes() override { return m_driver ? m_driver->GetNextBlockBytes() : 0; }
    /// Gives a block even when no switch came in time, so that the voices go on.
    std::optional<std::span<std::byte>> LockBuffer(std::size_t bytes) override;
    void UnlockBuffer(std::size_t bytes) override;
    /// The driver's next buffer switch, and what the driver holds after it.
    std::optional<zel::Duration> GetNextBlockHeard() const override;
    void Stop() override;
    void Close() override { m_driver.reset(); }

private:
    WaveFormat m_format;
    std::unique_ptr<ASIODriver> m_driver;
};

}  // namespace QZSoundLib2017
