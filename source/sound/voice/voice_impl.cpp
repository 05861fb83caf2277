#include "sound/voice/voice_impl.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "host/zel/priority_mutex.h"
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

private:
    const std::shared_ptr<PcmFeeder2chFloat> m_feeder;
    const std::uint32_t m_mixerInput;
    std::atomic<std::uint32_t> m_groupMask = 0;
    std::atomic<float> m_gain = 1.0f;
};

class VoiceImpl final : public Voice, public IVoiceUpdate, public std::enable_shared_from_this<VoiceImpl> {
public:
    VoiceImpl(std::weak_ptr<IVoiceMaster> master, WavePtr wave, FrameRange loopRange)
        : m_master(std::move(master)), m_wave(std::move(wave)), m_loopRange(loopRange) {}

    void PlayIfStopped(bool loop) override {
        const std::scoped_lock lock(m_mutex);
        if (const auto master = m_master.lock(); master && !m_playing)
            Start(*master, loop);
    }

    void Play(bool loop) override {
        const std::scoped_lock lock(m_mutex);
        if (const auto master = m_master.lock()) {
            StopAndRewind();
            Start(*master, loop);
        }
    }

    void Stop() override {
        const std::scoped_lock lock(m_mutex);
        StopAndRewind();
    }

    void FadeTo(float target) override { Set(m_fade, std::optional(Fade{target})); }

    void FadeOutAndStop() override {
        const std::scoped_lock lock(m_mutex);
        if (m_playing)
            m_fade = Fade{.target = 0.0f, .thenStop = true};
        else
            StopAndRewind();
    }

    void SetLevel(float level) override {
        const std::scoped_lock lock(m_mutex);
        m_fade.reset();
        m_level = std::clamp(level, 0.0f, 1.0f);
    }

    double GetPositionMs() const override {
        const std::scoped_lock lock(m_mutex);
        const std::int64_t frame = m_connections.empty() ? 0 : m_seek.value_or(FirstFeeder().GetPosition());
        return static_cast<double>(frame) * 1000.0 / SampleRate();
    }

    void SeekMs(double milliseconds) override {
        const double frame = std::fmin(std::fmax(SampleRate() * milliseconds * 0.001, -kFarthestSeek), kFarthestSeek);
        Set(m_seek, std::optional(static_cast<std::int64_t>(frame)));
    }

    bool IsPlaying() const override { return Get(m_playing); }
    float GetLevel() const override { return Get(m_level); }
    void SetVolume(float volume) override { Set(m_volume, std::clamp(volume, 0.0f, kMaxVolume)); }
    float GetVolume() const override { return Get(m_volume); }
    void SetPan(float pan) override { Set(m_pan, std::clamp(pan, -1.0f, 1.0f)); }
    float GetPan() const override { return Get(m_pan); }
    void SetGroupMask(std::uint32_t mask) override { Set(m_groupMask, mask); }
    std::uint32_t GetGroupMask() const override { return Get(m_groupMask); }
    void SetUserValue(std::uint32_t value) override { Set(m_userValue, value); }
    std::uint32_t GetUserValue() const override { return Get(m_userValue); }
    void SetHalfSpeed(bool halfSpeed) override { Set(m_halfSpeed, halfSpeed); }
    bool IsHalfSpeed() const override { return Get(m_halfSpeed); }
    WavePtr GetWave() const override { return m_wave; }

    std::size_t GetConnectionCount() const override {
        const std::scoped_lock lock(m_mutex);
        return m_connections.size();
    }

    MixerConnection& AddConnection(std::uint32_t mixerInput, std::uint32_t channelPair) override {
        const std::scoped_lock lock(m_mutex);
        return *m_connections.emplace_back(std::make_unique<MixerConnectionImpl>(m_wave, mixerInput, channelPair));
    }

    MixerConnection& GetConnection(std::size_t index) const override {
        const std::scoped_lock lock(m_mutex);
        return *m_connections.at(index);
    }

    VoicePtr Clone() const override {
        const std::scoped_lock lock(m_mutex);
        const auto clone = std::make_shared<VoiceImpl>(m_master, m_wave, m_loopRange);
        clone->m_groupMask = m_groupMask;
        clone->m_userValue = m_userValue;
        clone->m_volume = m_volume;
        clone->m_pan = m_pan;
        for (const auto& connection : m_connections) {
            MixerConnection& copy = clone->AddConnection(connection->GetMixerInput(), connection->GetChannelPair());
            copy.SetGain(connection->GetGain());
            copy.SetGroupMask(connection->GetGroupMask());
        }
        return clone;
    }

    /// While the main thread sets the voice, it sounds on as it was for one more block: the rendering thread never
    /// waits for a setter.
    void Update(IVoiceMaster& master, float seconds) override {
        const std::unique_lock lock(m_mutex, std::try_to_lock);
        if (!lock.owns_lock())
            return;
        StepFade(seconds);
        if (!m_playing && m_attached && !m_connections.empty()) {
            // Stopped in the middle: the feeders stay for the blocks in which they fall to silence.
            if (!m_stopFadeLeft && !FirstFeeder().HasEnded()) {
                for (const auto& connection : m_connections)
                    connection->Feeder()->FadeOut(kStopFadeFrames);
                m_stopFadeLeft = static_cast<float>(static_cast<double>(kStopFadeFrames) / SampleRate());
                return;
            }
            if (m_stopFadeLeft && (*m_stopFadeLeft -= seconds) > 0.0f)
                return;
        }
        m_stopFadeLeft.reset();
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
    struct Fade {
        float target = 0.0f;
        bool thenStop = false;
    };

    template <typename Value>
    Value Get(const Value& member) const {
        const std::scoped_lock lock(m_mutex);
        return member;
    }

    template <typename Value>
    void Set(Value& member, Value value) {
        const std::scoped_lock lock(m_mutex);
        member = value;
    }

    double SampleRate() const { return m_wave->GetFormat().sampleRate; }

    // The functions below need the lock held.

    const PcmFeeder2chFloat& FirstFeeder() const { return *m_connections.front()->Feeder(); }

    void Start(IVoiceMaster& master, bool loop) {
        m_playing = true;
        m_loop = loop;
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
        const float distance = m_fade->target - m_level;
        const float step = seconds * kFadePerSecond;
        if (std::abs(distance) > std::max(step, std::numeric_limits<float>::epsilon())) {
            m_level += std::copysign(step, distance);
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
                master.AttachFeeder(connection->GetMixerInput(), connection->Feeder());
            else
                master.DetachFeeder(connection->GetMixerInput(), connection->Feeder());
        }
    }

    void PrepareFeeders(const IVoiceMaster& master) {
        // The centre is at unity on both sides, so a side on its own is 3 dB louder.
        const float angle = (m_pan + 1.0f) * kQuarterPi;
        const float left = std::cos(angle) * m_volume * std::numbers::sqrt2_v<float>;
        const float right = std::sin(angle) * m_volume * std::numbers::sqrt2_v<float>;
        for (const auto& connection : m_connections) {
            PcmFeeder2chFloat& feeder = *connection->Feeder();
            feeder.SetLoop(m_loop, m_loopRange);
            feeder.SetHalfSpeed(m_halfSpeed);
            if (m_seek)
                feeder.Seek(*m_seek);
            const auto groups = static_cast<std::uint8_t>(connection->GetGroupMask() | m_groupMask);
            const float gain = master.GetGroupGain(groups) * connection->GetGain();
            feeder.SetGains({gain * left, gain * right});
            feeder.SetLevel(m_level);
        }
        m_seek.reset();
    }

    const std::weak_ptr<IVoiceMaster> m_master;
    const WavePtr m_wave;
    const FrameRange m_loopRange;

    mutable zel::PriorityInheritingMutex m_mutex;
    std::vector<std::unique_ptr<MixerConnectionImpl>> m_connections;
    std::uint32_t m_groupMask = 0;
    std::uint32_t m_userValue = 0;
    float m_volume = 1.0f;
    float m_pan = 0.0f;
    float m_level = 1.0f;
    std::optional<Fade> m_fade;
    std::optional<std::int64_t> m_seek;   ///< The frame that the next block starts at.
    std::optional<float> m_stopFadeLeft;  ///< Seconds, while stopped with the feeders attached to fade out.
    bool m_playing = false;
    bool m_attached = false;  ///< Whether the mixers have the feeders; follows m_playing block by block.
    bool m_loop = false;
    bool m_halfSpeed = false;
};

}  // namespace

VoicePtr CreateVoiceImpl(std::weak_ptr<IVoiceMaster> master, WavePtr wave, int loopStart, int loopEnd) {
    const FrameRange loop = ClampLoop(loopStart, loopEnd, static_cast<std::int64_t>(wave->GetFrameCount()));
    return std::make_shared<VoiceImpl>(std::move(master), std::move(wave), loop);
}

}  // namespace QZSoundLib2017
