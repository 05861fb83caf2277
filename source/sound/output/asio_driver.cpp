/*
 * Runs a double-buffered driver from a rendering thread that is paced by the driver's callbacks. A
 * buffer switch records which half to fill and wakes WaitForBlock, which hands out staging memory;
 * SubmitBlock converts that memory into the recorded half and signals back to the callback. Each
 * switch also feeds the drift meter, whose corrections collect in a byte offset that lengthens or
 * shortens later blocks. Closing stops the driver, then disposes of the buffers, and only then
 * lets the driver go.
 */
#include "sound/output/asio_driver.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <string>
#include <utility>

#include "sound/base/logger.h"
#include "sound/base/samples.h"
#include "sound/output/asio_driver_list.h"

namespace QZSoundLib2017 {
namespace {

using audio::DriverMessage;

constexpr double kHighestSampleRate = 96000.0;
constexpr double kFallbackSampleRate = 44100.0;
constexpr int kEngineVersion = 2;
constexpr std::chrono::milliseconds kOutputWrittenTimeout{10};

constexpr double kDriftWindowSeconds = 4.0;
/// A switch later than this is a stall, not drift.
constexpr double kLongestLatenessSeconds = 0.1;

constexpr DriverMessage kSupportedMessages[] = {
    DriverMessage::EngineVersion,        DriverMessage::ResetRequest,     DriverMessage::ResyncRequest,
    DriverMessage::LatenciesChanged,     DriverMessage::SupportsTimeInfo, DriverMessage::SupportsTimeCode,
    DriverMessage::SupportsInputMonitor,
};

// Gives the sample's bit pattern in the low bytes of the result. Integers are shifted down with
// their sign: 0x12345678 with 16 valid bits becomes 0x1234. Floats are scaled by 2^-31, so
// 0x40000000 becomes 0.5. The valid bits must be 1 to 32, as a shift by 32 or more is undefined.
std::uint64_t EncodeSample(std::int32_t sample, const audio::SampleLayout& layout) {
    if (!layout.IsFloat())
        return static_cast<std::uint32_t>(sample >> (32 - layout.validBits));
    if (layout.bytes == sizeof(double))
        return std::bit_cast<std::uint64_t>(sample * 0x1p-31);
    return std::bit_cast<std::uint32_t>(static_cast<float>(sample) * 0x1p-31f);
}

}  // namespace

// Lateness is the time since the last switch less the length of a buffer: 480 frames at 48000 Hz
// should take 10 ms, so a gap of 10.01 ms is 0.01 ms late. A positive result means that the driver
// runs slow against the clock.
int DriftMeter::OnSwitch(zel::Duration time, int bufferFrames, double sampleRate) {
    const std::optional<zel::Duration> previous = std::exchange(m_lastSwitch, time);
    // A single time gives no interval to measure.
    if (!previous)
        return 0;
    const double lateness = std::chrono::duration<double>(time - *previous).count() - bufferFrames / sampleRate;
    // A stall enters neither the sum nor the count, but its time is already stored, so the next
    // interval is measured from it.
    if (lateness < kLongestLatenessSeconds) {
        m_latenessSum += lateness;
        // This averages the accumulated lateness, not the single values, so that one uneven switch
        // weighs little. Sums of 2, 4 and 6 give means of 2, 3 and 4.
        m_latenessMean += (m_latenessSum - m_latenessMean) / ++m_switchCount;
    }
    // With 480 frames at 48000 Hz, a window closes at its 400th counted switch.
    if (m_switchCount < sampleRate * kDriftWindowSeconds / bufferFrames)
        return 0;

    // A mean of 0.52 ms at 48000 Hz is 24.96 frames and is cut to 24. Only those 24 frames are
    // taken off the sum, so the remainder carries over into the next window.
    const int drift = static_cast<int>(sampleRate * m_latenessMean);
    m_latenessSum -= drift / sampleRate;
    m_latenessMean = 0.0;
    m_switchCount = 0;
    // The first window holds the unevenness of the start, and only sets the mark for the others.
    return std::exchange(m_primed, true) ? drift : 0;
}

void ConvertToAsioSamples(std::span<std::byte> destination, audio::SampleType type,
                          std::span<const std::int32_t> source, std::size_t stride, std::size_t channel,
                          std::size_t frames) {
    const std::optional<audio::SampleLayout> layout = audio::LayoutOf(type);
    if (!layout)
        return;
    if (type == audio::SampleType::Int32 && std::endian::native == std::endian::little) {
        // The cabinet's own type needs no more than picking out.
        const std::span<std::int32_t> samples = AsSamples<std::int32_t>(destination);
        // With a stride of 2, channel 1 takes source samples 1, 3, 5 and so on.
        for (std::size_t frame = 0; frame < frames; ++frame)
            samples[frame] = source[frame * stride + channel];
        return;
    }
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const std::uint64_t bits = EncodeSample(source[frame * stride + channel], *layout);
        // Bytes are taken from the lowest up and the layout says where each one goes, so this loop
        // does not depend on the host's byte order.
        for (int i = 0; i < layout->bytes; ++i)
            destination[frame * layout->bytes + layout->PlaceOfByte(i)] = static_cast<std::byte>(bits >> (8 * i));
    }
}

std::unique_ptr<ASIODriver> ASIODriver::Open(std::string_view name) {
    CLogger& logger = GetSoundLibLogger();
    // The log calls need a terminated string, which a string_view does not promise.
    const std::string wanted(name);
    AsioDriverList& list = AsioDriverList::GetInstance();
    for (int id = 0; id < list.GetCount(); ++id) {
        // The search goes on after a failed load too, so a later entry of the same name still gets
        // its turn.
        if (list.GetName(id) != wanted)
            continue;
        logger.Log("ASIODriver: Opening driver...: %s", wanted.c_str());
        std::shared_ptr<audio::BufferDriver> driver;
        if (list.OpenDriver(id, driver) == AsioDriverList::Result::Ok) {
            logger.Log("ASIODriver: Driver loaded: %s", wanted.c_str());
            return std::make_unique<ASIODriver>(id, std::move(driver));
        }
        logger.Log("ASIODriver: Failed to load driver: %s", wanted.c_str());
    }
    logger.Log("ASIODriver: No such driver: %s", wanted.c_str());
    return nullptr;
}

ASIODriver::ASIODriver(int id, std::shared_ptr<audio::BufferDriver> driver) : m_id(id), m_driver(std::move(driver)) {}

ASIODriver::~ASIODriver() {
    Close();
}

bool ASIODriver::Initialize() {
    if (!m_driver)
        return false;
    CLogger& logger = GetSoundLibLogger();
    logger.Log("ASIODriver: Initializing...");
    if (!m_driver->Init()) {
        logger.Log("ASIODriver: Failed to Initialize: %s", m_driver->GetErrorMessage().c_str());
        return false;
    }
    logger.Log("ASIODriver: Initialized. Driver: %s(ver.%d): %s", m_driver->GetName().c_str(), m_driver->GetVersion(),
               "");
    return true;
}

ASIODriver::Status ASIODriver::LoadStaticDriverInfo() {
    CLogger& logger = GetSoundLibLogger();
    logger.Log("ASIODriver: LoadingStaticDriverInfo()...");
    if (!m_driver)
        return Status::NotPresent;

    const std::optional<audio::BufferDriver::InOut> channels = m_driver->GetChannelCounts();
    // The assignment also clears the buffer sizes, the rate and the ready flag of an earlier load.
    // When the query fails, the former channel counts are kept.
    m_info = {.status = channels ? Status::Ok : Status::NotPresent, .channels = channels.value_or(m_info.channels)};
    logger.Log("ASIODriver: Channels input=%d output=%d", m_info.channels.input, m_info.channels.output);
    if (m_info.status == Status::Ok) {
        const auto& sizes = m_info.bufferSizes = m_driver->GetBufferSizes();
        logger.Log("ASIODriver: BufferSize: min=%d max=%d preferred=%d, granularity=%d", sizes.minimum, sizes.maximum,
                   sizes.preferred, sizes.granularity);
        m_info.sampleRate = m_driver->GetSampleRate();
        // Written as a negation so that NaN is caught along with zero and negative rates. A driver
        // found at 192000 Hz is switched to 44100 Hz, and if it refuses, the whole load fails.
        if (!(m_info.sampleRate > 0.0) || m_info.sampleRate > kHighestSampleRate)
            m_info.status = ChangeSampleRate(kFallbackSampleRate);
        logger.Log("ASIODriver: Default sampling rate=%f", m_info.sampleRate);
    }
    if (m_info.status == Status::Ok) {
        // The call serves as a probe here: its status tells whether SubmitBlock should announce
        // finished blocks.
        m_info.supportsOutputReady = m_driver->OutputReady() == Status::Ok;
        logger.Log("ASIODriver: Supports outputReady: %s", m_info.supportsOutputReady ? "Yes" : "No");
    }
    logger.Log(m_info.status == Status::Ok ? "ASIODriver: StaticDriverInfo loaded."
                                           : "ASIODriver: Failed to LoadStaticDriverInfo.");
    return m_info.status;
}

ASIODriver::Status ASIODriver::ChangeSampleRate(double sampleRate) {
    Status status = m_driver ? m_driver->CanSampleRate(sampleRate) : Status::NotPresent;
    if (status == Status::Ok)
        status = m_driver->SetSampleRate(sampleRate);
    // The rate is read back from the driver rather than copied from the request, because the drift
    // is computed with it when a switch brings no rate of its own. After a failure the old value
    // stays.
    if (status == Status::Ok)
        m_info.sampleRate = m_driver->GetSampleRate();
    return status;
}

ASIODriver::Status ASIODriver::SetSampleRate(double sampleRate) {
    GetSoundLibLogger().Log("ASIODriver: Setting Sampling Rate To %fHz.", sampleRate);
    const Status status = ChangeSampleRate(sampleRate);
    GetSoundLibLogger().Log("ASIODriver: Sampling Rate is set: %fHz.", status == Status::Ok ? m_info.sampleRate : 0.0);
    return status;
}

// Both kinds of switch end in OnBufferSwitch; the one without a time asks the driver for its
// position first. The callbacks hold a bare pointer to this object, so it must not end while the
// driver may still call them.
audio::DriverCallbacks ASIODriver::BindCallbacks() {
    return {
        .bufferSwitch = [this](int half, bool direct) { OnBufferSwitch(m_driver->GetSamplePosition(), half, direct); },
        .sampleRateChanged = [](double) {},
        .message = OnMessage,
        .bufferSwitchTimeInfo = [this](const audio::SwitchTime& time, int half,
                                       bool direct) { OnBufferSwitch(time, half, direct); },
    };
}

ASIODriver::Status ASIODriver::CreateBuffers(int outputChannels) {
    DisposeBuffers();
    CLogger& logger = GetSoundLibLogger();
    logger.Log("ASIODriver: Creating buffers (input: %d, output: %d)...", 0, outputChannels);
    if (!m_driver || m_info.channels.input < 0 || outputChannels > m_info.channels.output)
        return Status::InvalidParameter;

    m_bufferFrames = m_info.bufferSizes.preferred;
    // The id doubles as the slot number, so an id beyond the table's slots gives null and ends in
    // InvalidParameter. The driver gets a reference to the slot, not to a local table.
    const audio::DriverCallbacks* callbacks = AsioCallbackAllocator::Allocate(m_id, BindCallbacks());
    m_bufferStatus =
        callbacks ? m_driver->CreateBuffers(outputChannels, m_bufferFrames, *callbacks) : Status::InvalidParameter;
    if (m_bufferStatus != Status::Ok) {
        logger.Log("ASIODriver: Failed to create buffers.");
        return m_bufferStatus;
    }
    const audio::BufferDriver::InOut latencies = m_driver->GetLatencies();
    logger.Log("ASIODriver: Buffer latencies = (input: %d, output: %d)", latencies.input, latencies.output);
    m_outputLatency = latencies.output;
    // Two buffers leave room for a block lengthened by a correction: 2 channels of 480 frames make
    // 1920 samples. Starting with a size_t keeps the product from being computed in int.
    m_staging.assign(std::size_t{2} * outputChannels * m_bufferFrames, 0);
    logger.Log("ASIODriver: Buffers created.");
    return m_bufferStatus;
}

ASIODriver::Status ASIODriver::DisposeBuffers() {
    // Only an Ok status means that buffers exist, so repeated calls do nothing and still report
    // Ok.
    if (m_bufferStatus != Status::Ok)
        return Status::Ok;
    GetSoundLibLogger().Log("ASIODriver: Disposing Buffers...");
    const Status status = m_driver->DisposeBuffers();
    m_bufferStatus = Status::NotPresent;
    // An empty staging buffer also makes FrameBytes give 0 and SubmitBlock return at once.
    m_staging = {};
    return status;
}

bool ASIODriver::Start() {
    if (!m_driver)
        return false;
    GetSoundLibLogger().Log("ASIODriver: Starting...");
    // Drops a signal left from an earlier run, which would let the first wait return before any
    // switch.
    m_bufferSwitched.Reset();
    m_running = m_driver->Start() == Status::Ok;
    return m_running;
}

ASIODriver::Status ASIODriver::Stop() {
    if (!m_driver)
        return Status::NotPresent;
    m_running = false;
    // Frees a switch callback that may be waiting for a block, so that it need not sit out its
    // timeout while the driver stops.
    m_outputWritten.Set();
    GetSoundLibLogger().Log("ASIODriver: Stopping...");
    const Status status = m_driver->Stop();
    // Times from before a pause must not be compared with those after it, so the next run begins
    // with a fresh first window.
    m_drift = {};
    m_cursorOffset = 0;
    return status;
}

void ASIODriver::Close() {
    if (!m_driver)
        return;
    Stop();
    DisposeBuffers();
    GetSoundLibLogger().Log("ASIODriver: Closing...");
    m_driver.reset();
}

// Signed, because a negative drift is multiplied by it. The staging buffer is tested first, so the
// driver is not touched after Close.
std::ptrdiff_t ASIODriver::FrameBytes() const {
    return m_staging.empty() ? 0 : std::ssize(m_driver->GetChannels()) * std::ptrdiff_t{sizeof(std::int32_t)};
}

std::size_t ASIODriver::GetNextBlockBytes() const {
    const std::ptrdiff_t bufferBytes = m_bufferFrames * FrameBytes();
    // Two channels of 480 frames are 3840 bytes; a correction of 24 frames adds 192 and asks for
    // 4032. The upper limit is the size of the staging buffer.
    return m_running ? std::clamp<std::ptrdiff_t>(bufferBytes + m_cursorOffset, 0, 2 * bufferBytes) : 2 * bufferBytes;
}

std::span<std::byte> ASIODriver::WaitForBlock(std::size_t bytes, zel::Duration timeout) {
    if (m_bufferSwitched.Wait(timeout))
        m_bufferSwitched.Reset();
    // Cuts the request to whole samples and to what the staging buffer holds.
    m_stagedSamples = std::min(bytes / sizeof(std::int32_t), m_staging.size());
    const std::span<std::byte> block = std::as_writable_bytes(std::span(m_staging).first(m_stagedSamples));
    // Settles the correction that this block carried out: after an offset of 192, a block of 4032
    // bytes instead of 3840 brings it back to 0. Whatever the clamp held back stays for later
    // blocks.
    m_cursorOffset += m_bufferFrames * FrameBytes() - std::ssize(block);
    return block;
}

void ASIODriver::SubmitBlock() {
    if (m_staging.empty())
        return;
    const std::span<const audio::DriverChannel> channels = m_driver->GetChannels();
    // Frames beyond one driver buffer are rendered but not copied, which is how a lengthened block
    // moves the music forward.
    const std::size_t frames = std::min<std::size_t>(m_stagedSamples / channels.size(), m_bufferFrames);
    // Read once, so that all channels go into the same half even if another switch comes during
    // the copying.
    const int half = m_half;
    for (std::size_t i = 0; i < channels.size(); ++i)
        ConvertToAsioSamples(channels[i].halves[half], channels[i].sampleType, m_staging, channels.size(), i, frames);
    if (m_info.supportsOutputReady)
        m_driver->OutputReady();
    m_outputWritten.Set();
}

std::optional<zel::Duration> ASIODriver::GetNextSwitchTime() const {
    return m_running ? m_driver->GetNextSwitchTime() : std::nullopt;
}

zel::Duration ASIODriver::GetOutputDelay() const {
    return m_running ? m_driver->GetOutputDelay() : zel::Duration::zero();
}

int ASIODriver::OnMessage(DriverMessage message, int value) {
    switch (message) {
        case DriverMessage::SelectorSupported:
            // Gives 1 or 0, as no message is listed twice. Being listed means only that the
            // question is understood: time code and input monitoring are listed, yet answered with
            // 0.
            return static_cast<int>(std::ranges::count(kSupportedMessages, DriverMessage{value}));
        case DriverMessage::EngineVersion: return kEngineVersion;
        case DriverMessage::ResetRequest:
        case DriverMessage::ResyncRequest:
        case DriverMessage::LatenciesChanged:
        case DriverMessage::SupportsTimeInfo: return 1;
        default: return 0;
    }
}

void ASIODriver::OnBufferSwitch(const audio::SwitchTime& time, int half, bool direct) {
    // The drift is not measured until the position has passed the output latency.
    if (m_outputLatency < time.samplePosition) {
        // The driver's own stamp of the switch is used, since how late this thread was woken is no drift, and
        // every needless correction is a click.
        const double sampleRate = time.sampleRate > 0.0 ? time.sampleRate : m_info.sampleRate;
        m_cursorOffset += m_drift.OnSwitch(time.systemTime, m_bufferFrames, sampleRate) * FrameBytes();
    }
    // A signal left over from a block that came too late must not count for this one.
    m_outputWritten.Reset();
    // The half must be stored before the signal, since the woken thread reads it. The reset above
    // must also come first, or it could wipe out the answer of a quick SubmitBlock.
    m_half = half;
    m_bufferSwitched.Set();
    // A direct switch is held until the block is written, but for 10 ms at most, so a late
    // rendering thread cannot block the driver for long.
    if (direct)
        m_outputWritten.Wait(kOutputWrittenTimeout);
}

}  // namespace QZSoundLib2017
