/*
 * Splits streams into stereo pairs and weaves pairs into one stream. For each block the router
 * first lets every source fetch its share into a demultiplexer, and then the multiplexer pulls the
 * output chains, whose pair feeders read from those held blocks. Fetching must come first, or the
 * chains would work on the previous block.
 */
#include "sound/graph/multiplexer.h"

#include <algorithm>
#include <utility>

namespace QZSoundLib2017 {

void CChannelMultiplexer::AddInput(FeederPtr input) {
    m_inputs.push_back(std::move(input));
}

std::size_t CChannelMultiplexer::BytesPerInput(std::size_t blockBytes) const {
    // An empty multiplexer has to be caught before the division.
    return m_inputs.empty() ? 0 : blockBytes / m_inputs.size();
}

std::size_t CChannelMultiplexer::Feed(std::span<std::byte> buffer) {
    std::ranges::fill(buffer, std::byte{});
    const std::span<F32Stereo> output = AsSamples<F32Stereo>(buffer);
    const std::span<std::byte> work = m_work.Get(BytesPerInput(buffer.size()));
    const std::size_t pairs = m_inputs.size();
    for (std::size_t pair = 0; pair < pairs; ++pair) {
        // One work buffer serves all inputs, since the frames of each are copied out before the
        // next is pulled.
        const std::span<const F32Stereo> frames = AsSamples<F32Stereo>(work.first(m_inputs[pair]->Feed(work)));
        // With three inputs, frame 2 of input 1 goes to slot 2 * 3 + 1 = 7.
        for (std::size_t frame = 0; frame < frames.size(); ++frame)
            output[frame * pairs + pair] = frames[frame];
    }
    return buffer.size();
}

class CChannelDemultiplexer::PseudoFeeder final : public IAudioFeeder {
public:
    PseudoFeeder(std::shared_ptr<const CChannelDemultiplexer> owner, std::size_t pair)
        : m_owner(std::move(owner)), m_pair(pair) {}

    // Reads the held block without consuming it: each call starts at the first frame again, so
    // several chains can share one pair.
    std::size_t Feed(std::span<std::byte> buffer) override {
        const std::span<const F32Stereo> block = m_owner->m_block;
        const std::size_t pairs = m_owner->m_pairs;
        const std::span<F32Stereo> output = AsSamples<F32Stereo>(buffer);
        const std::size_t frames = std::min(output.size(), pairs > 0 ? block.size() / pairs : 0);
        for (std::size_t frame = 0; frame < frames; ++frame)
            output[frame] = m_pair < pairs ? block[frame * pairs + m_pair] : F32Stereo{};
        return frames * sizeof(F32Stereo);
    }

private:
    std::shared_ptr<const CChannelDemultiplexer> m_owner;
    std::size_t m_pair;
};

CChannelDemultiplexer::CChannelDemultiplexer(FeederPtr source, std::size_t pairs)
    : m_source(std::move(source)), m_pairs(pairs) {}

void CChannelDemultiplexer::Fetch(std::size_t bytesPerPair) {
    const std::span<std::byte> work = m_work.Get(bytesPerPair * m_pairs);
    // The view points into m_work and so holds only until the next Fetch. It is shorter than asked
    // when the source gives less.
    m_block = AsSamples<F32Stereo>(work.first(m_source->Feed(work)));
}

FeederPtr CChannelDemultiplexer::CreatePairFeeder(std::size_t pair) {
    // The demultiplexer must already be owned by a shared_ptr here; the feeder then shares that
    // ownership and keeps it alive.
    return std::make_shared<PseudoFeeder>(shared_from_this(), pair);
}

std::vector<FeederPtr> CChannelReMultiplexer::AddSource(FeederPtr source, std::size_t pairs) {
    m_sources.push_back(std::make_shared<CChannelDemultiplexer>(std::move(source), pairs));
    std::vector<FeederPtr> feeders;
    for (std::size_t pair = 0; pair < pairs; ++pair)
        feeders.push_back(m_sources.back()->CreatePairFeeder(pair));
    return feeders;
}

FeederPtr CChannelReMultiplexer::AddStereoSource(FeederPtr source) {
    return AddSource(std::move(source), 1).front();
}

void CChannelReMultiplexer::AddOutputPair(FeederPtr feeder) {
    m_multiplexer.AddInput(std::move(feeder));
}

std::size_t CChannelReMultiplexer::Feed(std::span<std::byte> buffer) {
    // Sources are sized by the output pair: with two output pairs, a block of 4096 bytes makes a
    // source of three pairs fetch 3 * 2048 = 6144 bytes.
    for (const auto& source : m_sources)
        source->Fetch(m_multiplexer.BytesPerInput(buffer.size()));
    return m_multiplexer.Feed(buffer);
}

}  // namespace QZSoundLib2017
