#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "host/zel/time.h"
#include "sound/voice/voice.h"

namespace QZSoundLib2017 {

class CAudioRenderingThread;
class IOutputDevice;
class VoiceMaster;

namespace QuillmarrowAudio {

class CQuillmarrowAudioGraph;

/// The output set-ups, all at 44100 Hz.
enum class DeviceSetup {
    None = -1,
    WasapiShared = 0,
    DirectSound = 1,
    WasapiExclusive16 = 2,
    WasapiExclusive24 = 3,
    WasapiExclusive24In32 = 4,
    AsioStereo = 5,
    WasapiExclusive4Channels = 6,
    WasapiExclusive6Channels = 7,
    Asio8Channels = 8,
};

/// The one object through which the game reaches audio: an output, the graph (see graph/audio_graph.h for what the
/// indexes address), the voice master and the rendering thread. It belongs to the main thread, though any thread
/// may create voices. While it is closed it ignores all settings and creates no voices.
class CQuillmarrowSoundDevice final : IUncopyable {
public:
    /// Holds off rendering while it exists, so that several changes land in the same block. Nothing may wait meanwhile.
    class RenderLock : IUncopyable {
    public:
        explicit RenderLock(CQuillmarrowSoundDevice& device) : m_device(device) { m_device.Lock(); }
        ~RenderLock() { m_device.Unlock(); }

    private:
        CQuillmarrowSoundDevice& m_device;
    };

    CQuillmarrowSoundDevice();
    ~CQuillmarrowSoundDevice();

    /// Every output pair is silent until its limiter is set.
    bool Open(DeviceSetup setup);
    void Close();
    /// Opens the output anew and keeps the graph and the voices. `whileClosed` runs between the two outputs.
    /// After a failure there is no output until a later Reopen succeeds.
    bool Reopen(const std::function<void()>& whileClosed = {});
    DeviceSetup GetSetup() const { return m_setup; }

    /// The loop is in frames. Null for a null wave.
    VoicePtr CreateVoice(std::shared_ptr<WaveBuffer> wave, int loopStart = 0, int loopEnd = kEndOfWave);
    /// A voice that is heard through equalizer 0.
    VoicePtr CreateFilteredVoice(std::shared_ptr<WaveBuffer> wave, int loopStart = 0, int loopEnd = kEndOfWave);
    VoicePtr DuplicateVoice(const VoicePtr& voice);

    /// `mask` is the single bit of one of the eight groups.
    void SetGroupGain(std::uint32_t mask, float gain);
    /// Equalizers 0 to 6; in Hz, semitones and dB.
    void SetEqualizer(int index, float center, float bandwidth, float gain);
    /// Limiters 0 to 3; linear factors.
    void SetLimiter(int index, float gain, float limit);
    /// Tees 0 to 5. The callback runs on the rendering thread: it must be quick and must not call the device.
    void SetTapCallback(int index, std::function<void(std::span<const std::byte> samples)> callback);

    void Lock();
    void Unlock();
    /// How long until the block that carries a change made now is heard: the output renders it, and its device holds
    /// it for a while. What a voice is set to now is heard that much later. Zero while nothing renders.
    zel::Duration GetTimeToNextBlock() const;

private:
    VoicePtr CreateVoiceOn(std::uint32_t mixerInput, std::shared_ptr<WaveBuffer> wave, int loopStart, int loopEnd);
    bool OpenOutput();
    bool StartRendering();
    void StopRendering();
    void CloseOutput();

    DeviceSetup m_setup = DeviceSetup::None;
    std::shared_ptr<CQuillmarrowAudioGraph> m_graph;
    std::shared_ptr<IOutputDevice> m_output;
    std::shared_ptr<CAudioRenderingThread> m_thread;
    std::shared_ptr<VoiceMaster> m_master;
    /// Threads that did not end when asked. Each keeps its output and graph alive.
    std::vector<std::shared_ptr<CAudioRenderingThread>> m_abandonedThreads;
};

}  // namespace QuillmarrowAudio
}  // namespace QZSoundLib2017
