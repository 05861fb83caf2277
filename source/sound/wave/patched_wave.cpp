/*
 * Lays sparse changes over a base wave, block by block. A block starts as null and is read from
 * the base; the first write into it copies the base's samples there, and from then on reads come
 * from the copy. Reads hand out runs that end at block borders, since neighbouring blocks may lie
 * in different memory.
 */
#include "sound/wave/patched_wave.h"

#include <algorithm>

namespace QZSoundLib2017 {

// The base is set first because the channel count comes from it. The block count rounds up: 10000
// stereo frames are 20000 samples, which take 3 blocks of 8192, the last with 3616 in use.
PatchedWave::PatchedWave(WavePtr base, std::size_t frames)
    : m_base(std::move(base)),
      m_sampleCount(frames * GetFormat().channels),
      m_blocks((m_sampleCount + BlockSamples() - 1) / std::max<std::size_t>(BlockSamples(), 1)),
      m_silence(BlockSamples()) {}

std::shared_ptr<PatchedWave> PatchedWave::CopyDifferences() const {
    auto wave = std::make_shared<PatchedWave>(m_base, m_sampleCount / std::max<std::size_t>(GetFormat().channels, 1));
    const std::size_t blockSamples = BlockSamples();
    std::vector<std::int16_t> original(blockSamples);
    for (std::size_t block = 0; block < m_blocks.size(); ++block) {
        if (!m_blocks[block])
            continue;
        const std::size_t first = block * blockSamples;
        // The last block may reach past the wave's end, and only the part inside is compared.
        const std::span<const std::int16_t> samples(m_blocks[block].get(),
                                                    std::min(blockSamples, m_sampleCount - first));
        ReadBase(block, original);
        if (!std::ranges::equal(samples, std::span(original).first(samples.size())))
            wave->Write(first, samples);
    }
    return wave;
}

// Length and block table stay, but the memory is freed, so runs and block pointers taken from own
// blocks earlier dangle.
void PatchedWave::Forget() {
    for (Block& block : m_blocks)
        block.reset();
}

void PatchedWave::ReadBase(std::size_t block, std::span<std::int16_t> destination) const {
    ReadSamples(*m_base, block * BlockSamples(), destination);
}

void PatchedWave::Write(std::size_t first, std::span<const std::int16_t> samples) {
    // The inner minimum keeps the subtraction from wrapping when `first` lies past the end; then
    // nothing is written. What sticks out past the end is dropped.
    samples = samples.first(std::min(samples.size(), m_sampleCount - std::min(first, m_sampleCount)));
    const std::size_t blockSamples = BlockSamples();
    while (!samples.empty()) {
        const std::size_t block = first / blockSamples;
        const std::size_t offset = first % blockSamples;
        if (!m_blocks[block]) {
            m_blocks[block] = std::make_unique_for_overwrite<std::int16_t[]>(blockSamples);
            // The new memory is uninitialised, and a write may cover only part of the block, so
            // the base has to fill it first.
            ReadBase(block, {m_blocks[block].get(), blockSamples});
        }
        // With blocks of 8192, 500 samples written at 8000 put 192 into block 0 and 308 at the
        // start of block 1.
        const std::size_t count = std::min(samples.size(), blockSamples - offset);
        std::copy_n(samples.begin(), count, m_blocks[block].get() + offset);
        samples = samples.subspan(count);
        first += count;
    }
}

std::span<const std::int16_t> PatchedWave::GetSampleRun(std::size_t first) const {
    if (first >= m_sampleCount)
        return {};
    const std::size_t blockSamples = BlockSamples();
    const std::size_t block = first / blockSamples;
    const std::size_t offset = first % blockSamples;
    // Never zero here, so an empty run means the end of the wave.
    const std::size_t inBlock = std::min(blockSamples, m_sampleCount - block * blockSamples) - offset;
    if (m_blocks[block])
        return {m_blocks[block].get() + offset, inBlock};
    const std::span<const std::int16_t> base = m_base->GetSampleRun(first);
    // The base's run may be shorter than the rest of the block; the reader then asks again from
    // where it ended.
    if (!base.empty())
        return base.first(std::min(inBlock, base.size()));
    // Past the base's end. One block of zeros is enough, as no run is longer than a block.
    return std::span<const std::int16_t>(m_silence).first(inBlock);
}

// Counts whole blocks as allocated, even a last one that the wave uses only in part.
std::size_t PatchedWave::GetOwnSampleCount() const {
    return BlockSamples() *
           static_cast<std::size_t>(std::ranges::count_if(m_blocks, [](const Block& b) { return b != nullptr; }));
}

}  // namespace QZSoundLib2017
