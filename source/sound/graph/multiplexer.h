#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "sound/graph/audio_feeder.h"

// Stereo pairs in and out of streams of several pairs. The routing is set up before rendering starts.

namespace QZSoundLib2017 {

/// Interleaves stereo stages into one stream. What an input does not fill is silence.
class CChannelMultiplexer final : public IAudioFeeder {
public:
    void AddInput(FeederPtr input);
    /// How many bytes of a block fall to each input.
    std::size_t BytesPerInput(std::size_t blockBytes) const;

    std::size_t Feed(std::span<std::byte> buffer) override;

private:
    std::vector<FeederPtr> m_inputs;
    WorkBuffer m_work;
};

/// Holds one block of a stream of several pairs, so that any number of stages can read its pairs.
class CChannelDemultiplexer final : public std::enable_shared_from_this<CChannelDemultiplexer> {
public:
    CChannelDemultiplexer(FeederPtr source, std::size_t pairs);

    /// Pulls the next block.
    void Fetch(std::size_t bytesPerPair);
    /// A stage that gives one pair of the block held; silence for a pair that the stream lacks.
    FeederPtr CreatePairFeeder(std::size_t pair);

private:
    class PseudoFeeder;

    FeederPtr m_source;
    std::size_t m_pairs;
    WorkBuffer m_work;
    std::span<const F32Stereo> m_block;
};

/// Routes pairs of any sources to the pairs of its output. Each source is pulled once per block, before any output.
class CChannelReMultiplexer final : public IAudioFeeder {
public:
    /// Gives one stage for each pair of the source.
    std::vector<FeederPtr> AddSource(FeederPtr source, std::size_t pairs);
    FeederPtr AddStereoSource(FeederPtr source);
    void AddOutputPair(FeederPtr feeder);

    std::size_t Feed(std::span<std::byte> buffer) override;

private:
    std::vector<std::shared_ptr<CChannelDemultiplexer>> m_sources;
    CChannelMultiplexer m_multiplexer;
};

}  // namespace QZSoundLib2017
