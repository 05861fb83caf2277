#include "sound/voice/voice_impl.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "sound/base/block_gate.h"
#include "sound/voice/pcm_feeder.h"

namespace QZSoundLib2017 {
namespace {

constexpr float kMaxVolume = 4.0f;
constexpr float kFadePerSecond = 0.33f;
constexpr float kQuarterPi = std::numbers::pi_v<float> / 4.0f;
constexpr double kFarthestSeek = std::numeric_limits<std::int32_t>::max();
/// How long a sound stopped in the middle takes to fall silent: 2.9 ms, short enough to count as a stop, long enough
/// not to click.
constexpr std::size_t kStopFadeFrames = 128;
/// A seek position that stands for none; a negative seek is leading silence, so -1 cannot.
constexpr std::int64_t kNoSeek = std::numeric_limits<std::int64_t>::min();
/// Every creator gives a voice one connection, and none more than a few.
constexpr std::size_t kExpectedConnections = 16;

FrameRange ClampLoop(std::int64_t start, std::int64_t end, std::int64_t frames) {
    if (start < 0 || start > frames)
        start = 0;
    if (end < 0 || end > frames)
        end = frames;
    return start > end ? FrameRange{0, frames} : FrameRange{start, end};
}

class MixerConnectionImpl final : public Voice::MixerConnection {
public:
    MixerConnectionImpl(const WavePtr& wave, std::uint32_t mixerInput, std::uint32_t channelPair)
        : m_feeder(std::make_shared<PcmFeeder2chFloat>(wave, channelPair)), m_mixerInput(mixerInput) {}

    std::uint32_t GetChannelPair() const override { return m_feeder->GetChannelPair(); }
    std::uint32_t GetMixerInput() const override { return m_mixerInput; }
    float GetGain() const override { return m_gain; }
    void SetGain(float gain) override { m_gain = gain; }
    void SetGroupMask(std::uint32_t mask) override { m_groupMask = mask; }
    std::uint32_t GetGroupMask() const override { return m_groupMask; }

    const std::shared_ptr<PcmFeeder2chFloat>& Feeder() const { return m_feeder; }
    /// Only a feeder that a mixer pulls ever finishes a fade.
    void SetInMixer(bool inMixer) { m_inMixer = inMixer; }
    bool IsFadingOut() const { return m_inMixer && m_feeder->IsFadingOut(); }

private:
    const std::shared_ptr<PcmFeeder2chFloat> m_feeder;
    const std::uint32_t m_mixerInput;
    std::atomic<std::uint32_t> m_groupMask = 0;
    std::atomic<float> m_gain = 1.0f;
    bool m_inMixer = false;  ///< The rendering thread's own.
};

class VoiceImpl final : public Voice, public IVoiceUpdate, public std::enable_shared_from_this<VoiceImpl> {
public:
    VoiceImpl(std::weak_ptr<IVoiceMaster> master, WavePtr wave, FrameRange loopRange)
        : m_master(std::move(master)), m_wave(std::move(wave)), m_loopRange(loopRange) {
        m_connections.reserve(kExpectedConnections);
    }

    void PlayIfStopped(bool loop) override { StartIfStopped(loop, false); }
    void PlayRisingIfStopped() override { StartIfStopped(false, true); }

    void Play(bool loop) override {
        const auto lock = m_gate.Change();
        if (const auto master = m_master.lock()) {
            StopAndRewind();
            Start(*master, loop);
        }
    }

    void Stop() override {
        const auto lock = m_gate.Change();
        StopAndRewind();
    }

    void FadeTo(float target) override {
        const auto lock = m_gate.Change();
        m_fade = LevelFade{target};
    }

    void FadeOutAndStop() override {
        const auto lock = m_gate.Change();
        if (m_playing)
            m_fade = LevelFade{.target = 0.0f, .thenStop = true};
        else
            StopAndRewind();
    }

    std::optional<LevelFade> GetFade() const override {
        const auto lock = m_gate.Look();
        return m_fade;
    }

    void SetLevel(float level) override {
        const auto lock = m_gate.Change();
        m_fade.reset();
        m_level = std::clamp(level, 0.0f, 1.0f);
    }

    // The getters read without the lock, so that a thread that asks for the position every frame never holds up a
    // block.
    double GetPositionMs() const override {
        const PcmFeeder2chFloat* const first = m_firstFeeder.load(std::memory_order_acquire);
        // Seen cleared, the seek has reached the feeder: the rendering thread clears it after the feeder has moved.
        std::int64_t frame = m_seek.load(std::memory_order_acquire);
        if (frame == kNoSeek)
            frame = first ? first->GetPosition() : 0;
        return static_cast<double>(first ? frame : 0) * 1000.0 / SampleRate();
    }

    void SeekMs(double milliseconds) override {
        const double frame = std::fmin(std::fmax(SampleRate() * milliseconds * 0.001, -kFarthestSeek), kFarthestSeek);
        Set(m_seek, static_cast<std::int64_t>(frame));
    }

    bool IsPlaying() const override { return m_playing; }
    float GetLevel() const override { return m_level; }
    void SetVolume(float volume) override { Set(m_volume, std::clamp(volume, 0.0f, kMaxVolume)); }
    float GetVolume() const override { return m_volume; }
    void SetPan(float pan) override { Set(m_pan, std::clamp(pan, -1.0f, 1.0f)); }
    float GetPan() const override { return m_pan; }
    void SetGroupMask(std::uint32_t mask) override { Set(m_groupMask, mask); }
    std::uint32_t GetGroupMask() const override { return m_groupMask; }
    void SetUserValue(std::uint32_t value) override { m_userValue = value; }
    std::uint32_t GetUserValue() const override { return m_userValue; }
    void SetHalfSpeed(bool halfSpeed) override { Set(m_halfSpeed, halfSpeed); }
    bool IsHalfSpeed() const override { return m_halfSpeed; }
    WavePtr GetWave() const override { return m_wave; }

    std::size_t GetConnectionCount() const override {
        const auto lock = m_gate.Look();
        return m_connections.size();
    }

    MixerConnection& AddConnection(std::uint32_t mixerInput, std::uint32_t channelPair) override {
        const auto lock = m_gate.Look();
        MixerConnectionImpl& added =
            *m_connections.emplace_back(std::make_unique<MixerConnectionImpl>(m_wave, mixerInput, channelPair));
        if (m_connections.size() == 1)
            m_firstFeeder.store(added.Feeder().get(), std::memory_order_release);
        return added;
    }

    MixerConnection& GetConnection(std::size_t index) const override {
        const auto lock = m_gate.Look();
        return *m_connections.at(index);
    }

    VoicePtr Clone() const override {
        const auto lock = m_gate.Look();
        const auto clone = std::make_shared<VoiceImpl>(m_master, m_wave, m_loopRange);
        clone->m_groupMask = m_groupMask.load();
        clone->m_userValue = m_userValue.load();
        clone->m_volume = m_volume.load();
        clone->m_pan = m_pan.load();
        for (const auto& connection : m_connections) {
            MixerConnection& copy = clone->AddConnection(connection->GetMixerInput(), connection->GetChannelPair());
            copy.SetGain(connection->GetGain());
            copy.SetGroupMask(connection->GetGroupMask());
        }
        return clone;
    }

    /// Waits for a setter only when one has changed the voice since the last block; otherwise, while another thread
    /// looks at the voice, it sounds on as it was for one more block.
    void Update(IVoiceMaster& master, float seconds) override {
        const auto lock = m_gate.TakeForBlock();
        if (!lock)
            return;
        StepFade(seconds);
        if (!m_playing && m_attached && !m_connections.empty()) {
            // Stopped in the middle: the feeders stay in the mixers for the frames in which they fall to silence.
            if (!m_stopFading && !FirstFeeder().HasEnded()) {
                for (const auto& connection : m_connections)
                    connection->Feeder()->FadeOut(kStopFadeFrames);
                m_stopFading = true;
                return;
            }
            if (m_stopFading && std::ranges::any_of(m_connections, &MixerConnectionImpl::IsFadingOut))
                return;
        }
        m_stopFading = false;
        if (m_playing != m_attached)
            SetAttached(master, m_playing);
        if (!m_playing) {
            master.RemoveVoice(shared_from_this());
            return;
        }
        PrepareFeeders(master);
        if (m_connections.empty() || FirstFeeder().HasEnded())
            StopAndRewind();
    }

private:
    template <typename Value>
    void Set(std::atomic<Value>& member, Value value) {
        const auto lock = m_gate.Change();
        member = value;
    }

    double SampleRate() const { return m_wave->GetFormat().sampleRate; }

    void StartIfStopped(bool loop, bool rising) {
        const auto lock = m_gate.Change();
        if (const auto master = m_master.lock(); master && !m_playing) {
            Start(*master, loop);
            m_riseOnStart = rising;
        }
    }

    // The functions below need the lock held.

    const PcmFeeder2chFloat& FirstFeeder() const { return *m_connections.front()->Feeder(); }

    void Start(IVoiceMaster& master, bool loop) {
        m_playing = true;
        m_loop = loop;
        m_riseOnStart = false;
        master.AddVoice(shared_from_this());
    }

    void StopAndRewind() {
        m_playing = false;
        m_seek = 0;
        m_level = 1.0f;
        m_fade.reset();
    }

    void StepFade(float seconds) {
        if (!m_fade)
            return;
        const float level = m_level;
        const float distance = m_fade->target - level;
        const float step = seconds * kFadePerSecond;
        if (std::abs(distance) > std::max(step, std::numeric_limits<float>::epsilon())) {
            m_level = level + std::copysign(step, distance);
        } else if (m_fade->thenStop) {
            StopAndRewind();
        } else {
            m_level = m_fade->target;
            m_fade.reset();
        }
    }

    void SetAttached(IVoiceMaster& master, bool attached) {
        m_attached = attached;
        for (const auto& connection : m_connections) {
            if (attached)
                connection->SetInMixer(master.AttachFeeder(connection->GetMixerInput(), connection->Feeder()));
            else
                master.DetachFeeder(connection->GetMixerInput(), connection->Feeder());
        }
    }

    void PrepareFeeders(const IVoiceMaster& master) {
        // The centre is at unity on both sides, so a side on its own is 3 dB louder.
        const float volume = m_volume;
        const float angle = (m_pan + 1.0f) * kQuarterPi;
        const float left = std::cos(angle) * volume * std::numbers::sqrt2_v<float>;
        const float right = std::sin(angle) * volume * std::numbers::sqrt2_v<float>;
        const std::int64_t seek = m_seek;
        for (const auto& connection : m_connections) {
            PcmFeeder2chFloat& feeder = *connection->Feeder();
            feeder.SetLoop(m_loop, m_loopRange);
            feeder.SetHalfSpeed(m_halfSpeed);
            if (seek != kNoSeek)
                feeder.Seek(seek);
            if (m_riseOnStart)
                feeder.FadeIn(kStopFadeFrames);
            const auto groups = static_cast<std::uint8_t>(connection->GetGroupMask() | m_groupMask);
            const float gain = master.GetGroupGain(groups) * connection->GetGain();
            feeder.SetGains({gain * left, gain * right});
            feeder.SetLevel(m_level);
        }
        m_seek = kNoSeek;
        m_riseOnStart = false;
    }

    const std::weak_ptr<IVoiceMaster> m_master;
    const WavePtr m_wave;
    const FrameRange m_loopRange;

    /// The setters change the voice under it and the rendering thread updates the voice under it. The fields that
    /// the getters read are atomic, so that they read without it.
    BlockGate m_gate;
    std::vector<std::unique_ptr<MixerConnectionImpl>> m_connections;
    std::atomic<const PcmFeeder2chFloat*> m_firstFeeder = nullptr;  ///< The position and the end are read from it.
    std::atomic<std::uint32_t> m_groupMask = 0;
    std::atomic<std::uint32_t> m_userValue = 0;  ///< The caller's own; nothing here reads it.
    std::atomic<float> m_volume = 1.0f;
    std::atomic<float> m_pan = 0.0f;
    std::atomic<float> m_level = 1.0f;
    std::optional<LevelFade> m_fade;
    std::atomic<std::int64_t> m_seek = kNoSeek;  ///< The frame that the next block starts at.
    std::atomic<bool> m_playing = false;
    std::atomic<bool> m_halfSpeed = false;
    bool m_attached = false;    ///< Whether the mixers have the feeders; follows m_playing block by block.
    bool m_stopFading = false;  ///< While stopped with the feeders still in the mixers, falling silent.
    bool m_loop = false;
    bool m_riseOnStart = false;  ///< The start rises over the frames in which a stopped sound falls silent.
};

}  // namespace

VoicePtr CreateVoiceImpl(std::weak_ptr<IVoiceMaster> master, WavePtr wave, int loopStart, int loopEnd) {
    const FrameRange loop = ClampLoop(loopStart, loopEnd, static_cast<std::int64_t>(wave->GetFrameCount()));
    return std::make_shared<VoiceImpl>(std::move(master), std::move(wave), loop);
}

}  // namespace QZSoundLib2017
