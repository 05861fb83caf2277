#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/content/synth/audio.h"

namespace content {

/// 16-bit samples at kSampleRate.
struct Pcm {
    int channels = 0;
    std::vector<std::int16_t> samples;  ///< Interleaved.
};

/// `channels` is 1 or 2.
Pcm ToPcm(const Audio& audio, int channels = 2);

/// An ASF stream of the samples as they are: it loops exactly, and costs the game next to nothing to load.
std::string EncodeExactAsf(const Pcm& pcm);

/// An ASF stream of Windows Media audio. Decoded by the game, each sample is where it was; silence follows.
std::string EncodeCompressedAsf(const Pcm& pcm);

}  // namespace content
