/*
 * Plays a program's sound through double buffers: a thread tells the program which half to fill,
 * and the filled half goes to a Speaker. The calls go in order: Load, Init, CreateBuffers, Start,
 * then Stop and DisposeBuffers. In between, Run waits for the frame where the next buffer begins,
 * flips the half and calls the program back, and OutputReady plays that half. The position, the
 * half and the running flag are atomic, as that thread shares them with the callers.
 */
#include "host/audio/buffer_driver.h"

#include <algorithm>
#include <utility>

#include "host/audio/speaker.h"

namespace audio {
namespace {

constexpr int kVersion = 1;
constexpr int kInputChannels = 2;
constexpr int kSmallestBuffer = 64;
constexpr int kLargestBuffer = 2048;
constexpr int kPowersOfTwo = -1;
constexpr double kSampleRates[] = {44100.0, 48000.0, 88200.0, 96000.0, 192000.0};
/// The widest sample, and so room for one of any type.
constexpr std::size_t kSampleRoom = sizeof(double);
/// Bounds how long a stop takes when the card has stalled.
constexpr zel::Duration kLongestWait = std::chrono::milliseconds(100);

}  // namespace

// A driver that does not load is listed too, so that a name's place here is the index that Load
// takes.
std::vector<std::string> ListDrivers() {
    std::vector<std::string> names;
    if (const auto card = CurrentSoundCard(); card->present) {
        for (const DriverModel& driver : card->drivers)
            names.push_back(driver.name);
    }
    return names;
}

std::unique_ptr<BufferDriver> BufferDriver::Load(int index) {
    const auto card = CurrentSoundCard();
    if (!card->present || index < 0 || index >= std::ssize(card->drivers) || !card->drivers[index].loads)
        return nullptr;
    return std::make_unique<BufferDriver>(card, card->drivers[index]);
}

// m_model refers into the card's own driver list, so m_card must hold the card as long as this
// object lives.
BufferDriver::BufferDriver(std::shared_ptr<const SoundCard> card, const DriverModel& model)
    : m_card(std::move(card)), m_model(model), m_sampleRate(model.sampleRate) {}

BufferDriver::~BufferDriver() {
    Stop();
}

bool BufferDriver::Init() {
    m_initialized = m_model.initializes;
    return m_initialized;
}

std::string BufferDriver::GetErrorMessage() const {
    return m_initialized ? "" : "The card does not answer.";
}

std::string BufferDriver::GetName() const {
    return m_model.name;
}

int BufferDriver::GetVersion() const {
    return kVersion;
}

std::optional<BufferDriver::InOut> BufferDriver::GetChannelCounts() const {
    if (!m_initialized)
        return std::nullopt;
    // Capped because OutputReady has room for kMaxChannels views; CreateBuffers checks its channel
    // count against this.
    return InOut{kInputChannels, std::min(m_model.outputChannels, kMaxChannels)};
}

BufferDriver::BufferSizes BufferDriver::GetBufferSizes() const {
    return {kSmallestBuffer, kLargestBuffer, m_model.bufferFrames, kPowersOfTwo};
}

BufferDriver::InOut BufferDriver::GetLatencies() const {
    // One buffer each way, and so 0 until CreateBuffers has set a size.
    return {m_bufferFrames, m_bufferFrames};
}

DriverStatus BufferDriver::CanSampleRate(double sampleRate) const {
    return std::ranges::count(kSampleRates, sampleRate) > 0 ? DriverStatus::Ok : DriverStatus::NoClock;
}

DriverStatus BufferDriver::SetSampleRate(double sampleRate) {
    // The speaker is built for one rate, so the rate cannot change between CreateBuffers and
    // DisposeBuffers.
    const DriverStatus status = m_speaker ? DriverStatus::InvalidMode : CanSampleRate(sampleRate);
    if (status == DriverStatus::Ok)
        m_sampleRate = sampleRate;
    return status;
}

DriverStatus BufferDriver::CreateBuffers(int outputChannels, int frames, const DriverCallbacks& callbacks) {
    const std::optional<InOut> counts = GetChannelCounts();
    if (!counts)
        return DriverStatus::NotPresent;
    if (outputChannels < 1 || outputChannels > counts->output || frames < kSmallestBuffer || frames > kLargestBuffer)
        return DriverStatus::InvalidParameter;
    if (const DriverStatus clock = CanSampleRate(m_sampleRate); clock != DriverStatus::Ok)
        return clock;
    // Earlier buffers go first, with their thread, as their channels point into the memory that is
    // reassigned below. With none, the InvalidMode that this returns does not matter.
    DisposeBuffers();

    const std::size_t halfBytes = static_cast<std::size_t>(frames) * kSampleRoom;
    // Two channels of 256 frames take 8192 bytes: each half is 256 * 8 = 2048, channel 0 has its
    // halves at 0 and 2048, channel 1 at 4096 and 6144.
    m_memory.assign(2 * halfBytes * outputChannels, std::byte{});
    for (std::span<std::byte> rest = m_memory; !rest.empty(); rest = rest.subspan(2 * halfBytes))
        m_channels.push_back({m_model.sampleType, {rest.first(halfBytes), rest.subspan(halfBytes, halfBytes)}});
    m_callbacks = &callbacks;
    m_bufferFrames = frames;
    m_speaker = std::make_unique<Speaker>(m_card, outputChannels, static_cast<int>(m_sampleRate));
    return DriverStatus::Ok;
}

DriverStatus BufferDriver::DisposeBuffers() {
    if (!m_speaker)
        return DriverStatus::InvalidMode;
    // The thread uses the speaker, the channels and the callbacks, so it must end before they go.
    Stop();
    m_speaker.reset();
    m_channels.clear();
    m_callbacks = nullptr;
    return DriverStatus::Ok;
}

DriverStatus BufferDriver::Start() {
    if (!m_speaker || m_running)
        return DriverStatus::InvalidMode;
    m_samplePosition = 0;
    m_speaker->StartClock(0);
    // Set before the thread exists, as Run ends as soon as it reads false.
    m_running = true;
    m_thread = zel::Thread("audio driver", [this] { Run(); });
    if (m_thread.Joinable())
        return DriverStatus::Ok;
    m_running = false;
    return DriverStatus::NotPresent;
}

DriverStatus BufferDriver::Stop() {
    m_running = false;
    if (m_thread.Joinable())
        m_thread.Join();
    return DriverStatus::Ok;
}

SwitchTime BufferDriver::GetSamplePosition() const {
    const std::int64_t position = m_samplePosition;
    return {position, m_speaker->TimeOfFrame(position)};
}

std::optional<zel::Duration> BufferDriver::GetNextSwitchTime() const {
    if (!m_running || !m_speaker->PacedByDevice())
        return std::nullopt;
    return m_speaker->TimeOfFrame(m_samplePosition);
}

zel::Duration BufferDriver::GetOutputDelay() const {
    return m_running ? m_speaker->HeardDelay() : zel::Duration::zero();
}

DriverStatus BufferDriver::OutputReady() {
    const std::optional<SampleLayout> layout = LayoutOf(m_model.sampleType);
    if (!m_running || !layout)
        return DriverStatus::Ok;
    const int half = m_half;
    std::array<ChannelView, kMaxChannels> views;
    // Samples lie packed at their own size, so a type narrower than kSampleRoom leaves the end of
    // its half unused.
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        views[i] = {m_channels[i].halves[half].data(), static_cast<std::size_t>(layout->bytes), *layout};
    m_speaker->Play(std::span(views).first(m_channels.size()), static_cast<std::size_t>(m_bufferFrames));
    return DriverStatus::Ok;
}

void BufferDriver::Run() {
    zel::RaiseToAudioPriority();
    const bool withTimeInfo = m_model.givesTimeInfo && m_callbacks->message(DriverMessage::SupportsTimeInfo, 0) != 0;
    while (m_running) {
        // A wait that times out makes no switch but lets the loop read m_running again. After a
        // successful wait it is read once more, as Stop may have come meanwhile.
        if (!m_speaker->WaitForFrame(m_samplePosition, kLongestWait) || !m_running)
            continue;
        // This yields the new value: from 0, the first switch names half 1 and the next half 0.
        const int half = m_half ^= 1;
        if (withTimeInfo) {
            SwitchTime time = GetSamplePosition();
            time.sampleRate = m_sampleRate;
            m_callbacks->bufferSwitchTimeInfo(time, half, true);
        } else {
            m_callbacks->bufferSwitch(half, true);
        }
        // Advanced after the callback, so that GetSamplePosition gives the switch in progress:
        // with 256 frames, 0 in the first callback and 256 in the second.
        m_samplePosition += m_bufferFrames;
    }
}

}  // namespace audio
