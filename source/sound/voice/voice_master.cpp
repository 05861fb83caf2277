/*
 * Runs playback block by block: a block locks out other holders of the render lock, settles which
 * voices are active, lets those voices prepare, then pulls the graph's output. Other threads queue
 * a voice through a gate, and the queue is merged at the start of a block. A voice that stops
 * during its update goes to a second list, emptied at the start of the next block. Group gains
 * bypass both lists: setters rebuild a table of products that readers load atomically.
 */
#include "sound/voice/voice_master.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <mutex>
#include <utility>
#include <vector>

#include "host/zel/priority_mutex.h"
#include "sound/base/block_gate.h"
#include "sound/graph/audio_graph.h"
#include "sound/voice/voice_impl.h"

namespace QZSoundLib2017 {
namespace {

class VoiceMasterImpl final : public VoiceMaster,
                              public IVoiceMaster,
                              public IAudioFeeder,
                              public std::enable_shared_from_this<VoiceMasterImpl> {
public:
    VoiceMasterImpl(std::shared_ptr<IAudioGraph> graph, const WaveFormat& format)
        : m_graph(std::move(graph)), m_bytesPerSecond(static_cast<float>(format.bytesPerSecond)) {
        // Entry 0, the product of no groups, is never written again, and every later product has
        // it as a factor, so it must be 1.
        for (std::atomic<float>& gain : m_groupGains)
            gain.store(1.0f, std::memory_order_relaxed);
        // Clearing a vector keeps its capacity, so the lists allocate again only when one outgrows
        // this size.
        m_added.reserve(kExpectedVoices);
        m_removed.reserve(kExpectedVoices);
        m_active.reserve(kExpectedVoices);
    }

    VoicePtr CreateVoice(WavePtr wave, int loopStart, int loopEnd) override {
        // The voice gets a weak pointer, so this pointer doesn't keep the master alive.
        return CreateVoiceImpl(weak_from_this(), std::move(wave), loopStart, loopEnd);
    }

    void SetGroupGain(std::uint32_t mask, float gain) override {
        // A mask of 0, of several bits or above 255 is ignored and the table stays as it was.
        if (mask >= m_groupGains.size() || !std::has_single_bit(mask))
            return;
        const std::scoped_lock lock(m_gainMutex);
        m_groupGains[mask].store(gain, std::memory_order_relaxed);
        // Each product is that of the mask without its highest bit, times that bit's own gain.
        // Going upwards, the smaller mask is already done: with 0.5 for masks 2 and 4, entry 6
        // becomes 0.5 * 0.5 = 0.25, and entry 7 is entry 3 times entry 4. A single bit is
        // multiplied by entry 0 and so keeps its gain.
        for (std::size_t groups = 1; groups < m_groupGains.size(); ++groups) {
            const std::size_t highest = std::bit_floor(groups);
            const float product = m_groupGains[groups - highest].load(std::memory_order_relaxed) *
                                  m_groupGains[highest].load(std::memory_order_relaxed);
            m_groupGains[groups].store(product, std::memory_order_relaxed);
        }
    }

    // A byte can't index past the 256 entries. During a change, two calls may see one mask already
    // rebuilt and another not yet.
    float GetGroupGain(std::uint8_t mask) const override { return m_groupGains[mask].load(std::memory_order_relaxed); }

    // The feeder shares ownership with the master, so whoever holds it keeps the master alive.
    FeederPtr GetFeeder() override { return shared_from_this(); }
    // This is the mutex that a block holds throughout, so the call waits for a running block to
    // end.
    void Lock() override { m_renderMutex.lock(); }
    void Unlock() override { m_renderMutex.unlock(); }

    void AddVoice(std::shared_ptr<IVoiceUpdate> voice) override {
        const auto lock = m_addedGate.Change();
        m_added.push_back(std::move(voice));
    }

    /// Only a voice's update asks for it, on the rendering thread, so it needs no lock.
    void RemoveVoice(std::shared_ptr<IVoiceUpdate> voice) override { m_removed.push_back(std::move(voice)); }

    bool AttachFeeder(std::uint32_t mixerInput, const MixerInputPtr& feeder) override {
        const auto mixer = m_graph->GetMixer(mixerInput);
        if (mixer)
            mixer->AddFeeder(feeder);
        return mixer != nullptr;
    }

    void DetachFeeder(std::uint32_t mixerInput, const MixerInputPtr& feeder) override {
        if (const auto mixer = m_graph->GetMixer(mixerInput))
            mixer->RemoveFeeder(feeder);
    }

    std::size_t Feed(std::span<std::byte> buffer) override {
        const std::scoped_lock lock(m_renderMutex);
        ApplyPending();
        // Bytes over bytes per second: 3840 bytes at 192000 a second are 0.02 seconds.
        const float seconds = static_cast<float>(buffer.size()) / m_bytesPerSecond;
        // An update may call RemoveVoice, which leaves this list alone, so the loop's iterators
        // stay valid. Updates precede the pull so that what they attach or set counts for this
        // block.
        for (const auto& voice : m_active)
            voice->Update(*this, seconds);
        return m_graph->GetOutput()->Feed(buffer);
    }

private:
    /// The voices that stopped in the last block go first: a voice that is played again has been stopped before.
    void ApplyPending() {
        // Were the additions merged first, a voice stopped and played again would be found as
        // still active, not added, and then erased here.
        for (const auto& voice : m_removed)
            std::erase(m_active, voice);
        m_removed.clear();
        const auto lock = m_addedGate.TakeChanges();
        if (!lock)
            return;
        for (const auto& voice : m_added) {
            // A voice queued twice, or still active, is kept once, or it would be updated twice in
            // a block.
            if (std::ranges::find(m_active, voice) == m_active.end())
                m_active.push_back(voice);
        }
        m_added.clear();
    }

    const std::shared_ptr<IAudioGraph> m_graph;
    const float m_bytesPerSecond;
    zel::PriorityInheritingMutex m_renderMutex;
    std::vector<std::shared_ptr<IVoiceUpdate>> m_active;
    std::vector<std::shared_ptr<IVoiceUpdate>> m_removed;  ///< The rendering thread's own, so it takes no lock.
    BlockGate m_addedGate;
    std::vector<std::shared_ptr<IVoiceUpdate>> m_added;  ///< In the order of playing.
    /// Serialises the setters; the rendering thread reads the gains without it.
    zel::PriorityInheritingMutex m_gainMutex;
    std::array<std::atomic<float>, 256> m_groupGains;  ///< By mask.
};

}  // namespace

std::shared_ptr<VoiceMaster> CreateVoiceMaster(std::shared_ptr<IAudioGraph> graph, const WaveFormat& format) {
    return std::make_shared<VoiceMasterImpl>(std::move(graph), format);
}

VoicePtr CreateVoiceWithConnections(VoiceMaster& master, WavePtr wave,
                                    std::span<const ConnectionDescriptor> connections, int loopStart, int loopEnd) {
    VoicePtr voice = master.CreateVoice(std::move(wave), loopStart, loopEnd);
    for (const ConnectionDescriptor& descriptor : connections) {
        Voice::MixerConnection& connection = voice->AddConnection(descriptor.mixerInput, descriptor.channelPair);
        connection.SetGroupMask(descriptor.groupMask);
        connection.SetGain(descriptor.gain);
    }
    return voice;
}

}  // namespace QZSoundLib2017
