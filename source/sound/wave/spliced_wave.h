#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sound/wave/wave_buffer.h"

namespace QZSoundLib2017 {

/// A wave made of stretches of other waves, one after another, that keeps them alive and copies none. A track that
/// is rendered again from a point on is the track before up to that point and the new render from there: the
/// candidates for a turn and the track in play share all but their last pieces. It is held in pieces: its samples
/// are read by runs, and a stretch that it holds nothing for reads as silence.
class SplicedWave final : public WaveBuffer, IUncopyable {
public:
    /// `head` up to sample `from`, or silence for a null head, then `tail`, a wave in one block as long as the new
    /// one, from there on. A head that is spliced itself lends its stretches, so that however often a track is
    /// rendered again, its wave is one list of stretches; a stretch that would keep far more of its wave alive than it
    /// reads is copied instead.
    static std::shared_ptr<SplicedWave> Splice(const WavePtr& head, std::size_t from, const WavePtr& tail);
    /// `wave` with silence before sample `from` that holds nothing of what it read there: a track that is no longer
    /// read before a point lets go of the pieces that lie wholly before it.
    static std::shared_ptr<SplicedWave> ForgetHead(const WavePtr& wave, std::size_t from);

    const WaveFormat& GetFormat() const override { return m_format; }
    /// Empty: the wave is not in one block.
    std::span<std::byte> GetData() const override { return {}; }
    std::span<const std::byte> GetImage() const override { return {}; }
    std::size_t GetDataSize() const override { return m_sampleCount * sizeof(std::int16_t); }
    std::span<const std::int16_t> GetSampleRun(std::size_t first) const override;

    /// Samples of the waves that this one keeps alive, each wave counted as far as its stretches were made from it.
    std::size_t GetHeldSampleCount() const;

private:
    struct Stretch {
        std::size_t first = 0;  ///< Where it lies in this wave.
        std::span<const std::int16_t> samples;
        std::shared_ptr<const void> owner;  ///< Null for silence.
        /// How much of the owner's memory the stretch was first made from, which lending it keeps alive.
        std::size_t ownerSamples = 0;
        std::size_t silence = 0;  ///< Its length where it is silence.

        std::size_t Size() const { return owner ? samples.size() : silence; }
    };

    SplicedWave(const WaveFormat& format, std::size_t samples) : m_format(format), m_sampleCount(samples) {}
    /// The part of `stretch` from `begin` up to `end`, if any.
    void Lend(const Stretch& stretch, std::size_t begin, std::size_t end);
    /// `head`'s samples from `begin` up to `end`.
    void Take(const WavePtr& head, std::size_t begin, std::size_t end);
    std::size_t WholeFrames(std::size_t samples) const;

    WaveFormat m_format;
    std::size_t m_sampleCount = 0;
    std::vector<Stretch> m_stretches;  ///< In order, each beginning where the one before ends.
};

}  // namespace QZSoundLib2017
