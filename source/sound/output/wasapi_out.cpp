/*
 * Opens an endpoint stream in shared or exclusive mode and lends its buffer out block by block.
 * Open prepares a client of its own and stores it, with its format and mode, only when every step
 * has succeeded, so a set m_client is an initialized one. For each block a caller asks for the
 * available bytes, locks them, fills them and unlocks them; byte counts become frames through the
 * format's blockAlign. Without a client the methods do nothing or report failure.
 */
#include "sound/output/wasapi_out.h"

#include <algorithm>
#include <utility>

#include "sound/base/logger.h"

namespace QZSoundLib2017 {
namespace {

using audio::ShareMode;
using audio::StreamEndpoint;
using audio::StreamTime;

constexpr std::uint32_t kFrontCentre = 0x4;

double InMilliseconds(StreamTime period) {
    return std::chrono::duration<double, std::milli>(period).count();
}

WaveFormat MakeExtensible(const WaveFormat& format) {
    if (format.tag == WaveTag::Extensible)
        return format;
    // The channel layout is passed only as a speaker mask: one front speaker for mono, the
    // two-channel mask for any other count.
    return audio::MakeExtensibleFormat(format.tag, static_cast<int>(format.sampleRate), format.bitsPerSample,
                                       format.bitsPerSample,
                                       format.channels == 1 ? kFrontCentre : audio::SpeakerMask(2));
}

bool InitializeClient(StreamEndpoint& client, ShareMode mode, const WaveFormat& format) {
    CLogger& logger = GetSoundLibLogger();
    const bool exclusive = mode == ShareMode::Exclusive;
    logger.Log("WASAPI: MinimumDevicePeriod: %f", InMilliseconds(StreamEndpoint::kMinimumPeriod));
    logger.Log("WASAPI: DefaultDevicePeriod: %f", InMilliseconds(StreamEndpoint::kDefaultPeriod));
    StreamTime period = exclusive ? StreamEndpoint::kMinimumPeriod : StreamEndpoint::kDefaultPeriod;
    logger.Log("WASAPI: Using devicePeriod: %f", InMilliseconds(period));
    logger.Log("WASAPI: Initializing %s mode @ %s.", exclusive ? "Exclusive" : "Shared",
               DescribeWaveFormat(format).c_str());

    StreamEndpoint::InitResult result = client.Initialize(mode, period, format);
    if (result == StreamEndpoint::InitResult::BufferSizeNotAligned) {
        // After this refusal the client reports the aligned buffer size, and the period is worked
        // back from it: 448 frames at 44100 Hz make about 10.16 ms. There is one retry, whose
        // result is final.
        const double seconds = static_cast<double>(client.GetBufferFrames()) / format.sampleRate;
        period = std::chrono::round<StreamTime>(std::chrono::duration<double>(seconds));
        result = client.Initialize(mode, period, format);
        logger.Log("WASAPI: Using FixedDevicePeriod: %f", InMilliseconds(period));
    }
    const bool initialized = result == StreamEndpoint::InitResult::Ok;
    logger.Log(initialized ? "WASAPI: AudioClient initialized." : "WASAPI: Failed to initialize AudioClient.");
    return initialized;
}

// Fills the whole buffer, so that an exclusive stream has a block to play from the moment it
// starts.
bool QueueSilence(StreamEndpoint& client) {
    const std::span<std::byte> buffer = client.GetBuffer(client.GetBufferFrames());
    if (buffer.empty())
        return false;
    std::ranges::fill(buffer, std::byte{});
    client.ReleaseBuffer(client.GetBufferFrames());
    return true;
}

}  // namespace

bool CWasapiOut::Open(ShareMode mode, const WaveFormat& format) {
    std::unique_ptr<StreamEndpoint> client = StreamEndpoint::OpenDefault();
    if (!client)
        return false;
    const bool exclusive = mode == ShareMode::Exclusive;
    if (exclusive && !client->SupportsExclusive(format)) {
        GetSoundLibLogger().Log("WASAPI: Exclusive mode @ %s is not supported.", DescribeWaveFormat(format).c_str());
        return false;
    }
    // A shared stream ignores the caller's format, which is why OpenDefault can pass an empty one.
    const WaveFormat chosen = exclusive ? format : MakeExtensible(client->GetMixFormat());
    // Silence can be queued only once the client is initialized. A failure here drops the new
    // client and leaves an earlier one in place.
    if (!InitializeClient(*client, mode, chosen) || (exclusive && !QueueSilence(*client)))
        return false;
    m_client = std::move(client);
    m_format = chosen;
    m_exclusive = exclusive;
    return true;
}

bool CWasapiOut::Start() {
    GetSoundLibLogger().Log("Starting audio client...");
    if (!m_client || !m_client->Start())
        return false;
    GetSoundLibLogger().Log("Audio client started.");
    return true;
}

std::size_t CWasapiOut::GetAvailableBytes() {
    if (!m_client)
        return 0;
    // An exclusive stream takes a full buffer each period, a shared one only what is free: with
    // 1056 frames, 480 of them queued, and 8 bytes a frame, that is 576 * 8 = 4608 bytes.
    return (m_client->GetBufferFrames() - (m_exclusive ? 0 : m_client->GetQueuedFrames())) * m_format.blockAlign;
}

std::optional<std::span<std::byte>> CWasapiOut::LockBuffer(std::size_t bytes) {
    // A wait that times out gives no block, just as a missing client or an empty buffer does.
    if (!m_client || !m_client->WaitForPeriod(kBlockTimeout))
        return std::nullopt;
    const std::span<std::byte> buffer = m_client->GetBuffer(bytes / m_format.blockAlign);
    return buffer.empty() ? std::nullopt : std::optional(buffer);
}

void CWasapiOut::UnlockBuffer(std::size_t bytes) {
    if (m_client)
        m_client->ReleaseBuffer(bytes / m_format.blockAlign);
}

// Keeps the client and its format, unlike Close.
void CWasapiOut::Stop() {
    if (!m_client)
        return;
    GetSoundLibLogger().Log("Reset audio client...");
    m_client->StopAndReset();
}

void CWasapiOut::Close() {
    if (!m_client)
        return;
    GetSoundLibLogger().Log("Closing Audio Client...");
    m_client.reset();
}

}  // namespace QZSoundLib2017
