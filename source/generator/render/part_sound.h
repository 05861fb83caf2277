#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "sound/wave/wave_buffer.h"

namespace AutoDj::WaveProcessor {

/// A track position as a frame: offset + seconds x 44,100, truncated.
using FrameIndex = std::uint64_t;

/// The sound of one source part, read a stretch at a time. Phrases are read on several threads at once.
class PartSound {
public:
    virtual ~PartSound() = default;

    virtual const QZSoundLib2017::WaveFormat& GetFormat() const = 0;
    virtual FrameIndex GetFrameCount() const = 0;
    /// Interleaved 16-bit samples from frame `first` on, as many as fit, silence past the end; false when the sound
    /// can no longer be read.
    virtual bool Read(FrameIndex first, std::span<std::int16_t> samples) const = 0;
};

using PartSoundPtr = std::shared_ptr<const PartSound>;

/// A wave in memory; null for none.
PartSoundPtr HoldWholeWave(QZSoundLib2017::WavePtr wave);

/// A compressed sound file that stays compressed: each stretch is decoded from the file when it is read, to the
/// same samples as the whole file decoded at once. The file is decoded once here to find its packets; null when it
/// cannot be read or decoded.
PartSoundPtr OpenCompressedSound(const std::string& path);

}  // namespace AutoDj::WaveProcessor
