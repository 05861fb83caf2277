/*
 * Adapts the driver class to the output interface: locking waits for a switch and hands out
 * staging memory, unlocking copies it to the driver.
 */
#include "sound/output/asio_out.h"

#include <utility>

namespace QZSoundLib2017 {

bool CAsioOutImpl::Open(std::string_view driverName, std::uint32_t sampleRate, int channels) {
    if (channels > audio::kMaxChannels)
        return false;
    constexpr ASIODriver::Status kOk = ASIODriver::Status::Ok;
    std::unique_ptr<ASIODriver> driver = ASIODriver::Open(driverName);
    // The steps must run in this order, and the first failure ends them. The new driver stays
    // local until all have succeeded. One that is still held here counts as open, so opening it
    // again needs Close first.
    if (!driver || !driver->Initialize() || driver->LoadStaticDriverInfo() != kOk ||
        driver->SetSampleRate(sampleRate) != kOk || driver->CreateBuffers(channels) != kOk)
        return false;
    m_format =
        audio::MakeExtensibleFormat(WaveTag::Pcm, static_cast<int>(sampleRate), 32, 32, audio::SpeakerMask(channels));
    m_driver = std::move(driver);
    return true;
}

std::optional<std::span<std::byte>> CAsioOutImpl::LockBuffer(std::size_t bytes) {
    if (!m_driver)
        return std::nullopt;
    return m_driver->WaitForBlock(bytes, kBlockTimeout);
}

void CAsioOutImpl::UnlockBuffer(std::size_t /*bytes*/) {
    if (m_driver)
        m_driver->SubmitBlock();
}

std::optional<zel::Duration> CAsioOutImpl::GetNextBlockHeard() const {
    if (!m_driver)
        return std::nullopt;
    const std::optional<zel::Duration> due = m_driver->GetNextSwitchTime();
    // A switch due at 500 ms with a delay of 20 ms is heard at 520 ms.
    return due ? std::optional(*due + m_driver->GetOutputDelay()) : std::nullopt;
}

void CAsioOutImpl::Stop() {
    if (m_driver)
        m_driver->Stop();
}

}  // namespace QZSoundLib2017
