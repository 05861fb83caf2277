/*
 * Moves audio between 16-bit tracks and float blocks. Reads go through SourceTrack, which gives
 * silence outside the track, while results wait as 16-bit patches in TrackPatches until ApplyTo
 * writes them to a RenderTarget. An effect that reads the track it changes must have stored all
 * its blocks before ApplyTo runs.
 */
#include "sound/rfx/dsp/block.h"

#include <algorithm>

namespace QZSoundLibRfx {
namespace {

std::int16_t ToSample(float value) {
    // -1.7 becomes -1, 40000 becomes 32767 and not-a-number becomes 0.
    return static_cast<std::int16_t>(std::clamp(Truncate(value), INT16_MIN, INT16_MAX));
}

}  // namespace

bool SourceTrack::FindRun(std::size_t first) const {
    if (!m_track)
        return false;
    // The run is remembered although the method is const, so one SourceTrack must not be read from
    // two threads at once.
    m_run = m_track->GetSampleRun(first);
    m_runFirst = first;
    return !m_run.empty();
}

void SourceTrack::Read(std::int64_t position, std::span<Frame> frames) const {
    for (Frame& frame : frames)
        frame = At(position++);
}

Block SourceTrack::LoadInputBlock(std::int64_t position) const {
    Block block;
    Read(position, block);
    return block;
}

void TrackPatches::StoreOutputBlock(std::int64_t position, std::span<const Frame> frames) {
    Patch& patch = m_patches.emplace_back(Patch{position, std::vector<std::int16_t>(frames.size() * kChannels)});
    auto sample = patch.samples.begin();
    for (const Frame& frame : frames) {
        *sample++ = ToSample(frame.left);
        *sample++ = ToSample(frame.right);
    }
}

void TrackPatches::ApplyTo(RenderTarget& track) {
    for (const Patch& patch : m_patches) {
        // A patch of 512 frames at frame -100 has an offset of -200: its first 200 samples are
        // dropped and the other 824 are written from sample 0 on, if the track is that long.
        const std::int64_t offset = patch.position * kChannels;
        const std::int64_t first = std::max<std::int64_t>(offset, 0);
        const std::int64_t last =
            std::min(offset + std::ssize(patch.samples), static_cast<std::int64_t>(track.SampleCount()));
        if (first < last)
            track.Write(static_cast<std::size_t>(first),
                        std::span(patch.samples)
                            .subspan(static_cast<std::size_t>(first - offset), static_cast<std::size_t>(last - first)));
    }
    m_patches.clear();
}

void RenderTarget::Write(std::size_t first, std::span<const std::int16_t> samples) {
    if (first >= SampleCount())
        return;
    // The check above keeps this unsigned difference from wrapping.
    samples = samples.first(std::min(samples.size(), SampleCount() - first));
    if (m_own)
        m_own->Write(first, samples);
    else
        std::ranges::copy(samples, m_samples.begin() + static_cast<std::ptrdiff_t>(first));
}

void RenderTarget::Read(std::size_t first, std::span<std::int16_t> destination) const {
    if (m_own) {
        QZSoundLib2017::ReadSamples(*m_own, first, destination);
        return;
    }
    const std::size_t count = first < m_sampleCount ? std::min(destination.size(), m_sampleCount - first) : 0;
    // A start past the end is held at the end, so the iterator stays in range while the count is
    // 0.
    std::copy_n(m_samples.begin() + static_cast<std::ptrdiff_t>(std::min(first, m_sampleCount)), count,
                destination.begin());
    std::fill(destination.begin() + static_cast<std::ptrdiff_t>(count), destination.end(), std::int16_t{0});
}

void CopyTargetSpan(const RenderTarget& source, RenderTarget& destination, std::size_t first, std::size_t last) {
    WriteStretches(destination, first, last,
                   [&](std::size_t from, std::span<std::int16_t> samples) { source.Read(from, samples); });
}

}  // namespace QZSoundLibRfx
