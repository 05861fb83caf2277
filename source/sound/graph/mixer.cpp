/*
 * Sums the sounding inputs into one stream of stereo floats, and scales and clips such a stream.
 * Additions and removals are collected in pending lists behind a gate, and the rendering thread
 * merges them into its own list at the start of a block. It then walks that list without holding
 * the gate, so an input can add or remove inputs from inside its own Feed without disturbing the
 * loop.
 */
#include "sound/graph/mixer.h"

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "sound/base/block_gate.h"

namespace QZSoundLib2017 {
namespace {

class CAudioMixer final : public IAudioMixer {
public:
    CAudioMixer() {
        for (auto* list : {&m_additions, &m_removals, &m_active})
            list->reserve(kExpectedVoices);
    }

    void AddFeeder(MixerInputPtr input) override {
        const auto lock = m_gate.Change();
        m_additions.push_back(std::move(input));
    }

    void RemoveFeeder(const MixerInputPtr& input) override {
        const auto lock = m_gate.Change();
        if (const auto pending = std::ranges::find(m_additions, input); pending != m_additions.end())
            m_additions.erase(pending);
        else
            m_removals.push_back(input);
    }

    std::size_t Feed(std::span<std::byte> buffer) override {
        ApplyPendingChanges();
        const std::span<std::byte> scratch = m_scratch.Get(buffer.size());
        // Mixing adds to the buffer, so it has to start from zero; with no inputs the block stays
        // silent.
        std::ranges::fill(buffer, std::byte{});
        for (const MixerInputPtr& input : m_active) {
            // Fresh for each input, so that the gains of one do not carry over to the next.
            StereoGains gains;
            const std::size_t bytes = input->Feed(scratch, gains);
            MixStereoWithGains(AsSamples<float>(buffer), AsSamples<float>(scratch.first(bytes)), gains);
        }
        return buffer.size();
    }

private:
    void ApplyPendingChanges() {
        const auto lock = m_gate.TakeChanges();
        if (!lock)
            return;
        for (const auto* list : {&m_removals, &m_additions}) {
            // Additions are erased from the active list too, so an input that is already being
            // mixed moves to the end.
            for (const MixerInputPtr& input : *list)
                std::erase(m_active, input);
        }
        m_active.insert(m_active.end(), m_additions.begin(), m_additions.end());
        // Clearing keeps the capacity of both lists, so they can fill again without allocating.
        m_additions.clear();
        m_removals.clear();
    }

    /// Guards the two pending lists; the active one is the rendering thread's own. Once the graph is built, only the
    /// rendering thread makes changes, through its voices, so it never finds the lists held.
    BlockGate m_gate;
    std::vector<MixerInputPtr> m_additions;
    std::vector<MixerInputPtr> m_removals;
    std::vector<MixerInputPtr> m_active;
    WorkBuffer m_scratch;
};

class CGainWithHardLimiter final : public IGainWithHardLimiter {
public:
    explicit CGainWithHardLimiter(FeederPtr source) : m_source(std::move(source)) {}

    void SetGain(float gain) override { m_gain = gain; }
    void SetLimit(float limit) override { m_limit = limit; }

    std::size_t Feed(std::span<std::byte> buffer) override {
        const std::size_t bytes = m_source->Feed(buffer);
        // Runs over the whole buffer, even past the bytes that the source gave; the returned count
        // still tells what is valid. With gain 2 and limit 0.5, a sample of 0.4 becomes 0.8 and is
        // cut to 0.5.
        AmplifyAndClip(AsSamples<float>(buffer), m_gain, m_limit);
        return bytes;
    }

private:
    FeederPtr m_source;
    // Atomic, so that a setter may run on another thread while a block is rendered.
    std::atomic<float> m_gain = 0.0f;
    std::atomic<float> m_limit = 0.0f;
};

}  // namespace

std::shared_ptr<IAudioMixer> CreateAudioMixer() {
    return std::make_shared<CAudioMixer>();
}

CAudioFeederForMixerWrapper::CAudioFeederForMixerWrapper(FeederPtr source, StereoGains gains)
    : m_source(std::move(source)), m_gains(gains) {}

std::size_t CAudioFeederForMixerWrapper::Feed(std::span<std::byte> buffer, StereoGains& gains) {
    gains = m_gains;
    return m_source->Feed(buffer);
}

std::shared_ptr<IGainWithHardLimiter> CreateGainWithHardLimiter(FeederPtr source) {
    return std::make_shared<CGainWithHardLimiter>(std::move(source));
}

}  // namespace QZSoundLib2017
