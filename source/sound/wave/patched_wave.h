#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "sound/wave/wave_buffer.h"

namespace QZSoundLib2017 {

/// A wave that is another one but in some blocks of its own, and silent past the other's end. The layers of a track
/// differ from each other only where their effects sound, so each holds only those stretches. It is held in pieces:
/// its samples are read by runs, and so is its base, which may be held in pieces too.
class PatchedWave final : public WaveBuffer, IUncopyable {
public:
    /// Frames in each block that the wave may hold of its own.
    static constexpr std::size_t kBlockFrames = 4096;

    /// `frames` long, all read from `base`, which has the same format of 16-bit samples.
    PatchedWave(WavePtr base, std::size_t frames);

    /// A wave of the same base that holds those of this one's own blocks that differ from it.
    std::shared_ptr<PatchedWave> CopyDifferences() const;
    /// Lets go of every block of its own: it is its base again.
    void Forget();

    /// Writes samples over the wave from sample `first` on; a block that it reaches becomes the wave's own.
    void Write(std::size_t first, std::span<const std::int16_t> samples);

    const WaveFormat& GetFormat() const override { return m_base->GetFormat(); }
    /// Empty: the wave is not in one block.
    std::span<std::byte> GetData() const override { return {}; }
    std::span<const std::byte> GetImage() const override { return {}; }
    std::size_t GetDataSize() const override { return m_sampleCount * sizeof(std::int16_t); }
    std::span<const std::int16_t> GetSampleRun(std::size_t first) const override;

    const WaveBuffer& GetBase() const { return *m_base; }
    /// Samples that the wave holds of its own, for what it costs.
    std::size_t GetOwnSampleCount() const;
    std::size_t BlockSampleCount() const { return kBlockFrames * GetFormat().channels; }
    /// The samples of one of its blocks, BlockSampleCount() of them; null where it reads its base.
    const std::int16_t* FindOwnBlock(std::size_t block) const {
        return block < m_blocks.size() ? m_blocks[block].get() : nullptr;
    }

private:
    using Block = std::unique_ptr<std::int16_t[]>;

    std::size_t BlockSamples() const { return BlockSampleCount(); }
    /// The base's samples of one block, silence past its end.
    void ReadBase(std::size_t block, std::span<std::int16_t> destination) const;

    WavePtr m_base;
    std::size_t m_sampleCount = 0;
    std::vector<Block> m_blocks;  ///< Null where the base is read.
    std::vector<std::int16_t> m_silence;
};

}  // namespace QZSoundLib2017
