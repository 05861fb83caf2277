#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "host/audio/wave_format.h"

namespace audio {

/// Converts a stream to another rate, channel count and sample type (16-bit, 32-bit or float).
/// It does not allocate for pieces of up to kWarmFrames.
class Resampler {
public:
    static constexpr int kWarmFrames = 16384;

    struct Quality {
        int halfFilterLength;
        float bandwidth;  ///< The part of the output's band that passes, 0 to 1.
    };
    struct Output {
        std::size_t bytes = 0;
        bool incomplete = false;  ///< More may be had without further input.
    };

    /// With a format that it cannot convert it never has any output.
    Resampler(const WaveFormat& input, const WaveFormat& output, const Quality& quality);
    ~Resampler();

    bool IsUsable() const { return m_state != nullptr; }
    void Put(std::span<const std::byte> input);
    Output Take(std::span<std::byte> output);

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace audio
