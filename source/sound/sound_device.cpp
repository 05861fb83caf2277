/*
 * Owns the path from voices to the sound card: voices play into a voice master over an audio
 * graph, and a rendering thread pulls the master's feeder into an output device. The chosen
 * DeviceSetup picks a row of kSetups, which fixes the kind of output and the format of the master.
 * Open builds the parts in the order output, graph, master, thread, and Close stops the thread
 * before it takes the rest away. Reopen replaces only the output and the thread. Calls that need
 * the master or the graph do nothing, or return null, while the device is closed.
 */
#include "sound/sound_device.h"

#include <iterator>
#include <utility>

#include "host/audio/sound_card.h"
#include "sound/base/logger.h"
#include "sound/graph/audio_graph.h"
#include "sound/output/asio_out.h"
#include "sound/output/direct_sound_out.h"
#include "sound/output/rendering_thread.h"
#include "sound/output/wasapi_out.h"
#include "sound/voice/voice_master.h"

namespace QZSoundLib2017::QuillmarrowAudio {
namespace {

constexpr int kReopenPauseMs = 10;

enum class OutputKind { WasapiShared, WasapiExclusive, DirectSound, Asio };

// validBits may be smaller than containerBits, as in the rows with 24 valid bits in 32.
struct SetupEntry {
    OutputKind kind;
    int containerBits;
    int validBits;
    std::uint32_t channelMask;
    // Has one bit for every two bits set in channelMask: 0x3F has six and goes with 0x7, which has
    // three. A new row should keep to this.
    std::uint32_t pairMask;

    WaveFormat Format() const {
        return audio::MakeExtensibleFormat(WaveTag::Pcm, kGraphSampleRate, containerBits, validBits, channelMask);
    }
};

/// In the order of DeviceSetup.
constexpr SetupEntry kSetups[] = {
    {OutputKind::WasapiShared, 16, 16, 0x3, 0x1},      //
    {OutputKind::DirectSound, 16, 16, 0x3, 0x1},       //
    {OutputKind::WasapiExclusive, 16, 16, 0x3, 0x1},   //
    {OutputKind::WasapiExclusive, 24, 24, 0x3, 0x1},   //
    {OutputKind::WasapiExclusive, 32, 24, 0x3, 0x1},   //
    {OutputKind::Asio, 32, 32, 0x3, 0x1},              //
    {OutputKind::WasapiExclusive, 32, 24, 0x33, 0x3},  //
    {OutputKind::WasapiExclusive, 32, 24, 0x3F, 0x7},  //
    {OutputKind::Asio, 32, 32, 0x63F, 0xF},
};

// The setup is the index of its row, so the table and the enum must change together. A value
// outside the table gives null; a negative one becomes huge in the cast and is caught as well.
const SetupEntry* FindSetup(DeviceSetup setup) {
    const auto index = static_cast<std::size_t>(setup);
    return index < std::size(kSetups) ? &kSetups[index] : nullptr;
}

template <typename Output, typename... Arguments>
std::shared_ptr<IOutputDevice> OpenOrLog(const char* failure, const Arguments&... arguments) {
    auto output = std::make_shared<Output>();
    if (output->Open(arguments...))
        return output;
    GetSoundLibLogger().Log("%s", failure);
    return nullptr;
}

std::shared_ptr<IOutputDevice> CreateOutputDevice(const SetupEntry& entry) {
    constexpr const char* kWasapiFailure = "Failed to Open WASAPI device.";
    const WaveFormat format = entry.Format();
    switch (entry.kind) {
        case OutputKind::WasapiShared:
            // Shared mode gets an empty format instead of the one in the table. What the output
            // really uses is read back in StartRendering, and AdaptToOutput bridges the
            // difference.
            return OpenOrLog<CWasapiOut>(kWasapiFailure, audio::ShareMode::Shared, WaveFormat{});
        case OutputKind::WasapiExclusive:
            return OpenOrLog<CWasapiOut>(kWasapiFailure, audio::ShareMode::Exclusive, format);
        case OutputKind::DirectSound: return OpenOrLog<CDirectSoundOut>("Failed to Open DirectSound device.", format);
        case OutputKind::Asio:
            return OpenOrLog<CAsioOutImpl>("Failed to Open Asio device.", audio::kCabinetDriverName, format.sampleRate,
                                           format.channels);
    }
    GetSoundLibLogger().Log("Undefined device type");
    return nullptr;
}

// Equal formats get the source back as it is, so a converter stands in the path only where one is
// needed.
FeederPtr AdaptToOutput(FeederPtr source, const WaveFormat& from, const WaveFormat& to) {
    if (!WaveFormatsDiffer(from, to))
        return source;
    CLogger& logger = GetSoundLibLogger();
    logger.Log("Sampling rate converter enabled.");
    logger.Log(" - from %s.", DescribeWaveFormat(from).c_str());
    logger.Log(" -   to %s.", DescribeWaveFormat(to).c_str());
    return CreateSamplingRateConverter(std::move(source), from, to);
}

}  // namespace

CQuillmarrowSoundDevice::CQuillmarrowSoundDevice() {
    // Closing logs, so the logger has to be the older of the two.
    GetSoundLibLogger();
}

CQuillmarrowSoundDevice::~CQuillmarrowSoundDevice() {
    Close();
}

bool CQuillmarrowSoundDevice::Open(DeviceSetup setup) {
    // Checked before Close, so an unknown setup leaves a running device untouched.
    const SetupEntry* entry = FindSetup(setup);
    if (!entry)
        return false;
    Close();
    // Set after Close, which resets it, and before OpenOutput, which reads it.
    m_setup = setup;
    if (OpenOutput()) {
        m_graph = std::make_shared<CQuillmarrowAudioGraph>(entry->pairMask, entry->containerBits);
        m_master = CreateVoiceMaster(m_graph, entry->Format());
        if (StartRendering()) {
            GetSoundLibLogger().Log("Audio thread started.");
            return true;
        }
    }
    Close();
    return false;
}

// The thread goes first, since it plays from the master into the output. Each step copes with
// parts that are already gone, so this also cleans up after an Open that failed halfway.
void CQuillmarrowSoundDevice::Close() {
    StopRendering();
    CloseOutput();
    m_master.reset();
    m_graph.reset();
    m_setup = DeviceSetup::None;
}

// Keeps the master, the graph and the setup, so it works only after a successful Open.
// `whileClosed` runs between the old output and the new one. If it fails, the master stays and
// Reopen can be called again.
bool CQuillmarrowSoundDevice::Reopen(const std::function<void()>& whileClosed) {
    if (!m_master)
        return false;
    StopRendering();
    zel_thread_sleep(kReopenPauseMs);
    CloseOutput();
    if (whileClosed)
        whileClosed();
    if (!OpenOutput() || !StartRendering())
        return false;
    GetSoundLibLogger().Log("Audio thread restarted.");
    return true;
}

bool CQuillmarrowSoundDevice::OpenOutput() {
    // The lookup cannot be null here: Open has checked the setup, and Reopen runs only while a
    // master exists, which Close removes together with the setup.
    m_output = CreateOutputDevice(*FindSetup(m_setup));
    if (!m_output)
        GetSoundLibLogger().Log("Failed to open Device.");
    return m_output != nullptr;
}

// Needs both the master and an open output. On failure it drops the thread and closes the output,
// but leaves the master to the caller.
bool CQuillmarrowSoundDevice::StartRendering() {
    FeederPtr source = AdaptToOutput(m_master->GetFeeder(), FindSetup(m_setup)->Format(), m_output->GetFormat());
    m_thread = CreateAudioRenderingThread(std::move(source), m_output);
    if (m_thread->Start())
        return true;
    GetSoundLibLogger().Log("Failed to start Device.");
    m_thread.reset();
    CloseOutput();
    return false;
}

void CQuillmarrowSoundDevice::StopRendering() {
    if (m_thread && !m_thread->Stop()) {
        GetSoundLibLogger().Log("Audio thread does not end; it is left to itself.");
        m_abandonedThreads.push_back(m_thread);
        // The thread still holds this output, so it is let go without closing it, and the
        // CloseOutput that follows finds nothing to close. The list keeps the thread object alive.
        m_output.reset();
    }
    m_thread.reset();
}

// Zero stands both for no running thread and for a thread that has no time to give.
zel::Duration CQuillmarrowSoundDevice::GetTimeToNextBlock() const {
    return m_thread ? m_thread->GetTimeToNextBlock().value_or(zel::Duration::zero()) : zel::Duration::zero();
}

void CQuillmarrowSoundDevice::CloseOutput() {
    if (m_output)
        m_output->Close();
    m_output.reset();
}

// Null if the device is closed or there is no wave. The public methods differ only in the mixer
// input that they name.
VoicePtr CQuillmarrowSoundDevice::CreateVoiceOn(std::uint32_t mixerInput, WavePtr wave, int loopStart, int loopEnd) {
    if (!m_master || !wave)
        return nullptr;
    const ConnectionDescriptor connections[] = {{.mixerInput = mixerInput}};
    return CreateVoiceWithConnections(*m_master, std::move(wave), connections, loopStart, loopEnd);
}

VoicePtr CQuillmarrowSoundDevice::CreateVoice(WavePtr wave, int loopStart, int loopEnd) {
    return CreateVoiceOn(kMainMixerInput, std::move(wave), loopStart, loopEnd);
}

VoicePtr CQuillmarrowSoundDevice::CreateFilteredVoice(WavePtr wave, int loopStart, int loopEnd) {
    return CreateVoiceOn(kFilteredMixerInput, std::move(wave), loopStart, loopEnd);
}

VoicePtr CQuillmarrowSoundDevice::DuplicateVoice(const VoicePtr& voice) {
    return voice ? voice->Clone() : nullptr;
}

void CQuillmarrowSoundDevice::SetGroupGain(std::uint32_t mask, float gain) {
    if (m_master)
        m_master->SetGroupGain(mask, gain);
}

// Settings made while the device is closed are lost, and Open builds a new graph, so they have to
// be made again after each Open. Reopen keeps the graph.
void CQuillmarrowSoundDevice::SetEqualizer(int index, float center, float bandwidth, float gain) {
    if (m_graph)
        m_graph->SetEqualizer(index, {center, bandwidth, gain});
}

void CQuillmarrowSoundDevice::SetLimiter(int index, float gain, float limit) {
    if (m_graph)
        m_graph->SetLimiter(index, gain, limit);
}

void CQuillmarrowSoundDevice::SetTapCallback(int index, TapCallback callback) {
    if (m_graph)
        m_graph->SetTapCallback(index, std::move(callback));
}

// Acts on the master of the moment, so neither Open nor Close may come between Lock and its
// Unlock.
void CQuillmarrowSoundDevice::Lock() {
    if (m_master)
        m_master->Lock();
}

void CQuillmarrowSoundDevice::Unlock() {
    if (m_master)
        m_master->Unlock();
}

}  // namespace QZSoundLib2017::QuillmarrowAudio
