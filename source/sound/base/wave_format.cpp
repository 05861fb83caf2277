/*
 * Compares wave formats field by field and words them for the log.
 */
#include "sound/base/wave_format.h"

namespace QZSoundLib2017 {

bool WaveFormatsDiffer(const WaveFormat& a, const WaveFormat& b) {
    return a.tag != b.tag || a.channels != b.channels || a.sampleRate != b.sampleRate || a.blockAlign != b.blockAlign ||
           a.bitsPerSample != b.bitsPerSample || a.validBits != b.validBits || a.subFormat != b.subFormat;
}

std::string DescribeWaveFormat(const WaveFormat& format) {
    // The kind comes from subFormat alone, and neither tag nor blockAlign is printed, so two
    // formats that differ can read the same.
    const char* kind = "UNKNOWN FORMAT";
    if (format.subFormat == WaveTag::Pcm)
        kind = "PCM";
    else if (format.subFormat == WaveTag::Float)
        kind = "IEEE_FLOAT";
    return std::to_string(format.sampleRate) + "hz " + std::to_string(format.validBits) + "/" +
           std::to_string(format.bitsPerSample) + "bit " + std::to_string(format.channels) + "ch " + kind;
}

}  // namespace QZSoundLib2017
