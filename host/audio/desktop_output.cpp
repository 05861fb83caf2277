#include "host/audio/desktop_output.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <thread>
#include <utility>

#include "host/audio/server_latency.h"
#include "host/audio/wave_format.h"
#include "host/zel/allocation_tally.h"
#include "host/zel/log.h"
#include "host/zel/thread.h"
#include "host/zel/time.h"

namespace audio {
namespace {

/// The device's block through a sound server, 2.9 ms: of those tried (64, 128, 256 and 1,024 frames) the one with the
/// shortest path to the sink, as the server holds more of smaller blocks, and it ran the queue dry no more often than
/// the others on a machine at a load of 30 to 50. A frame read waits behind the rest of its block in the server, half a
/// block on average.
constexpr Uint16 kServerBlockFrames = 128;
/// Through any other driver, which was not measured with smaller blocks. SDL's file device sleeps whole milliseconds
/// between blocks, which with a block of 128 frames runs it far faster than the host clock, more than the queue can
/// follow.
constexpr Uint16 kDeviceBufferFrames = 1024;
/// What the sound server holds of the stream, asked of its client library unless the machine asks for something else.
/// The library would make it the device's block, too little to bridge a late wake of the device's thread on a busy
/// machine: the server then plays silence hundreds of times a minute. Asked for 8 ms, the server kept up to the whole
/// of it in the stream's buffer, and the path to its sink reached 12-14 ms at the top of its steps; asked for 7, it
/// keeps at most three quarters, and the path passes 12 ms only where the server ran dry or the card woke late. Asked
/// for 6, it holds more at the median than with 7 and plays silence far more often.
constexpr const char* kServerLatencyVariable = "PULSE_LATENCY_MSEC";
constexpr const char* kServerLatencyMs = "7";
constexpr std::string_view kServerDriver = "pulseaudio";
/// Of the latency asked, what the sound server holds of a frame on average, in the stream's buffer and its sink (asked
/// for 7 ms, its own latency query gave a buffer of 3.70 ms and a sink of 0.95 ms at the median; asked for 8, 4.01 and
/// 1.01): counted until the server has told what it holds (server_latency.h), as the stream starts.
constexpr int kServerHeldThirds = 2;
constexpr int kThirds = 3;
/// When the device asks, the sound server still holds some 3.5 ms of what it was given before (1.75 to 5.25). A card's
/// thread woken late is waited for up to most of that, in short sleeps, rather than played as silence; a card that is
/// later still would leave a gap either way. The sleeps are the system's own: this device plays only on the real clock,
/// and the host's waits all share one lock, which an ordinary thread may hold while the device's thread needs it.
constexpr zel::Duration kLongestWaitForCard = std::chrono::milliseconds(3);
constexpr zel::Duration kWaitStep = std::chrono::microseconds(250);
/// The card plays ahead of the device's reads, by its own clock, only while the queue holds no more than the device's
/// block, and the reserve's rise after it ran dry: with the card's blocks of 256 frames, a read then leaves at most
/// 256 frames behind it, beyond that rise.
constexpr std::size_t kCardBlockFrames = 256;
/// A card's block that has not come this long after it could is not a thread woken a little late but one whose
/// processor the kernel has not given up: on this machine the card's, the rendering thread's and the device's own
/// threads waited 3 to 9 ms now and then, woken on a processor that another program's thread kept, inside the kernel
/// or with the interrupt that the wake sends coming late, while a block takes 0.1 to 0.9 ms to render. The queue holds
/// some 4.5 ms past a block's due, with the device's wait; the device reads every 2.9 ms, and looks again while it
/// waits for the card.
constexpr zel::Duration kStuckCard = std::chrono::milliseconds(1);
/// A card's block later than this is a card that stopped, which moving does not help.
constexpr zel::Duration kStoppedCard = std::chrono::milliseconds(50);

constexpr std::string_view kServerSockets[] = {"pulse/native", "pipewire-0"};
constexpr const char* kSystemServerSocket = "/var/run/pulse/native";
constexpr const char* kKernelDeviceFolder = "/dev/snd";
constexpr std::string_view kPlaybackPrefix = "pcm";
constexpr const char* kOssDevice = "/dev/dsp";

/// A sound server, or a device of the kernel's, that the audio library could reach; or a driver that was chosen.
/// Asked first, because on a machine with neither the library's search complains on standard error.
bool MayHaveSoundDevice() {
    if (SDL_getenv("SDL_AUDIODRIVER") || SDL_getenv("PULSE_SERVER"))
        return true;
    namespace fs = std::filesystem;
    std::error_code error;
    if (const char* runtime = SDL_getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        for (const std::string_view socket : kServerSockets) {
            if (fs::exists(fs::path(runtime) / socket, error))
                return true;
        }
    }
    for (const auto& entry : fs::directory_iterator(kKernelDeviceFolder, error)) {
        if (entry.path().filename().string().starts_with(kPlaybackPrefix))
            return true;
    }
    return fs::exists(kSystemServerSocket, error) || fs::exists(kOssDevice, error);
}

/// Once the audio system has started.
bool OnSoundServer() {
    const char* driver = SDL_GetCurrentAudioDriver();
    return driver && driver == kServerDriver;
}

/// Once the audio system has started.
SDL_AudioSpec MakeSpec(int channels, int sampleRate) {
    SDL_AudioSpec spec{};
    spec.freq = sampleRate;
    spec.format = AUDIO_F32SYS;
    spec.channels = static_cast<Uint8>(channels);
    spec.samples = OnSoundServer() ? kServerBlockFrames : kDeviceBufferFrames;
    return spec;
}

bool StartAudioSystem() {
    // Read by the sound server's client library as the stream opens; one that the machine sets is kept.
    setenv(kServerLatencyVariable, kServerLatencyMs, 0);
    // The launcher handles Ctrl+C itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Quillmarrow");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

/// How long the device's driver holds a frame of a block after it read it, before it plays it.
zel::Duration DriverDelay(const SDL_AudioSpec& obtained) {
    const char* latency = SDL_getenv(kServerLatencyVariable);
    if (OnSoundServer() && latency)
        return std::chrono::microseconds(std::chrono::milliseconds(SDL_atoi(latency))) * kServerHeldThirds / kThirds;
    return std::chrono::nanoseconds(std::chrono::seconds(obtained.samples)) / std::max(obtained.freq, 1);
}

}  // namespace

std::optional<DesktopDevice> FindDesktopDevice() {
    if (!MayHaveSoundDevice() || !StartAudioSystem())
        return std::nullopt;
    DesktopDevice device;
    // Not every sound system tells; stereo is the safe guess then.
    SDL_AudioSpec preferred{};
    if (SDL_GetDefaultAudioInfo(nullptr, &preferred, 0) == 0 && preferred.channels > 0 && preferred.freq > 0)
        device = {std::min<int>(preferred.channels, kMaxChannels), preferred.freq};

    const SDL_AudioSpec spec = MakeSpec(device.channels, device.sampleRate);
    const SDL_AudioDeviceID trial = SDL_OpenAudioDevice(nullptr, 0, &spec, nullptr, 0);
    if (trial != 0)
        SDL_CloseAudioDevice(trial);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return trial != 0 ? std::optional(device) : std::nullopt;
}

DesktopOutput::DesktopOutput(int channels, int sampleRate)
    : m_channels(channels), m_queue(channels, sampleRate), m_framesPerNanosecond(sampleRate / 1e9) {
    const bool started = StartAudioSystem();
    SDL_AudioSpec spec = MakeSpec(channels, sampleRate);
    spec.userdata = this;
    spec.callback = [](void* output, Uint8* stream, int bytes) {
        static_cast<DesktopOutput*>(output)->Fill({reinterpret_cast<float*>(stream), bytes / sizeof(float)});
    };
    SDL_AudioSpec obtained{};
    if (started)
        m_device = SDL_OpenAudioDevice(nullptr, 0, &spec, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (m_device != 0) {
        zel_log_misc("audio", "The sound device (%s) reads blocks of %d frames at %d Hz, asked for %d.",
                     SDL_GetCurrentAudioDriver(), obtained.samples, obtained.freq, spec.samples);
        m_blockFrames = obtained.samples;
        m_driverDelay = DriverDelay(obtained);
        if (OnSoundServer())
            m_server = std::make_unique<ServerLatency>();
        SDL_PauseAudioDevice(m_device, 0);
        return;
    }
    zel_log_warning("audio", "The sound device does not open (%s); the game runs silently.", SDL_GetError());
    if (started)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void DesktopOutput::Fill(std::span<float> samples) {
    // The library's own thread, which asks for a high priority only through a service that a machine may lack.
    if (!std::exchange(m_raised, true)) {
        zel::RaiseToAudioPriority();
        zel::TallyAllocationsAs(kDeviceThreadName);
    }
    const std::size_t frames = samples.size() / static_cast<std::size_t>(m_channels);
    const zel::Duration asked = zel::Now();
    zel::Duration now = asked;
    // Room comes only with the device's reads: with room now, the card had it since the last read at the latest.
    bool moved = CardStuck(now, std::max(zel::Duration(m_cardDue.load()), m_lastRead));
    if (moved)
        MoveCardHere();
    if (!m_queue.ReadyFor(frames, now)) {
        {
            const std::lock_guard lock(m_wakeMutex);
            m_deviceWaits = true;
            m_deviceAsked = asked;
        }
        m_wake.notify_one();
        while (!m_queue.ReadyFor(frames, now) && now - asked < kLongestWaitForCard) {
            std::this_thread::sleep_for(kWaitStep);
            now = zel::Now();
            // The card may play as soon as it is told that the device waits.
            if (!moved && CardStuck(now, asked)) {
                moved = true;
                MoveCardHere();
            }
        }
    }
    m_queue.NoteDriverHeld(DriverHeld());
    m_queue.Read(samples, now, now - asked, CardBehind(now));
    m_lastRead = now;
    {
        const std::lock_guard lock(m_wakeMutex);
        m_deviceWaits = false;
    }
    m_wake.notify_one();
}

zel::Duration DesktopOutput::HeardDelay() const {
    if (m_device == 0)
        return zel::Duration::zero();
    // A frame that the device reads waits behind the rest of its block, half of one on average, then in the driver.
    const double frames = m_queue.Lag() + static_cast<double>(m_blockFrames) / 2;
    return zel::Duration(std::llround(frames / m_framesPerNanosecond)) + DriverHeld();
}

zel::Duration DesktopOutput::DriverHeld() const {
    const std::optional<zel::Duration> told = m_server ? m_server->Held() : std::nullopt;
    return told.value_or(m_driverDelay);
}

double DesktopOutput::CardBehind(zel::Duration now) const {
    const zel::Duration::rep due = m_cardDue;
    if (due == 0)
        return 0.0;
    // A card on time has its next block due within one of its blocks from now, which the queue's level allows for.
    const double late = static_cast<double>(now.count() - due) * m_framesPerNanosecond;
    return late > 0.0 ? late : std::min(0.0, late + static_cast<double>(kCardBlockFrames));
}

void DesktopOutput::Play(std::span<const float> samples) {
    m_renderingThread.Note();
    m_queue.Write(samples, zel::Now());
}

std::size_t DesktopOutput::CardRoom() const {
    return std::max(m_blockFrames, kCardBlockFrames);
}

bool DesktopOutput::CardStuck(zel::Duration now, zel::Duration since) const {
    const zel::Duration::rep due = m_cardDue;
    if (due == 0 || m_lastRead == zel::Duration::zero() || now - zel::Duration(due) > kStoppedCard)
        return false;
    return now - since > kStuckCard && m_queue.HasRoomBeyond(CardRoom());
}

void DesktopOutput::MoveCardHere() {
    // Both, as either may be the one that waits: a thread that sleeps is woken here later, as the card by this read.
    const bool card = m_cardThread.MoveHere();
    if (m_renderingThread.MoveHere() || card)
        m_queue.NoteWriterMoved();
}

bool DesktopOutput::WaitToPlay(zel::Duration due, zel::Duration timeout) {
    m_cardThread.Note();
    const zel::Duration start = zel::Now();
    m_cardDue = due.count();
    const std::size_t mostBefore = CardRoom();
    std::unique_lock lock(m_wakeMutex);
    bool waited = false;
    bool waitedForDue = false;
    for (;;) {
        const zel::Duration now = zel::Now();
        const bool room = m_queue.HasRoomBeyond(mostBefore);
        if (room && (m_deviceWaits || now >= due)) {
            // How late the card woke for its block, or for the device that found too little.
            if (waited && m_deviceWaits)
                m_queue.NoteWriterWake(now - m_deviceAsked);
            else if (waited && waitedForDue)
                m_queue.NoteWriterWake(now - due);
            return true;
        }
        const zel::Duration end = start + timeout;
        if (now >= end)
            return false;
        waited = true;
        waitedForDue = room && due < end;
        m_wake.wait_for(lock, (room ? std::min(due, end) : end) - now);
    }
}

DesktopOutput::~DesktopOutput() {
    if (m_device == 0)
        return;
    // The device's thread asks the server's figures until the device has closed.
    SDL_CloseAudioDevice(m_device);
    m_server.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace audio
