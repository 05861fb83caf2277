#include "sound/rfx/dsp/block.h"

#include <algorithm>

namespace QZSoundLibRfx {
namespace {

std::int16_t ToSample(float value) {
    return static_cast<std::int16_t>(std::clamp(Truncate(value), INT16_MIN, INT16_MAX));
}

}  // namespace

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

void TrackPatches::ApplyTo(std::span<std::int16_t> track) {
    for (const Patch& patch : m_patches) {
        const std::int64_t offset = patch.position * kChannels;
        const std::int64_t first = std::max<std::int64_t>(offset, 0);
        const std::int64_t last = std::min(offset + std::ssize(patch.samples), std::ssize(track));
        if (first < last)
            std::copy_n(patch.samples.begin() + (first - offset), last - first, track.begin() + first);
    }
    m_patches.clear();
}

}  // namespace QZSoundLibRfx
