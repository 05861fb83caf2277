#pragma once

#include <array>
#include <cstdint>

#include "tools/content/synth/instrument.h"

namespace content {

/// One cycle of a wave with only as many harmonics as a pitch has room for, so that none folds back.
class Wavetable {
public:
    /// The table lives as long as the program. Any thread. Not for Wave::Noise.
    static const Wavetable& For(Wave wave, double hertz);

    Wavetable(Wave wave, int harmonics);

    /// A whole cycle is 2^32.
    float At(std::uint32_t phase) const {
        const std::uint32_t index = phase >> kFractionBits;
        const float fraction = static_cast<float>(phase & ((1u << kFractionBits) - 1)) / (1u << kFractionBits);
        return m_samples[index] + (m_samples[index + 1] - m_samples[index]) * fraction;
    }

private:
    static constexpr int kIndexBits = 12;
    static constexpr int kFractionBits = 32 - kIndexBits;
    static constexpr int kSize = 1 << kIndexBits;

    std::array<float, kSize + 1> m_samples{};
};

}  // namespace content
