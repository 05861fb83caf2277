#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "host/audio/wave_format.h"

// The two standard effects. Each works in place on interleaved floats of up to kMaxChannels, keeps its state from
// block to block, starts flat, and holds its parameters within the ranges given. Only construction allocates.

namespace audio {

/// Over which a band moves to new parameters: short enough to follow a knob, long enough not to click.
inline constexpr std::size_t kGlideFrames = 256;

struct EqualizerParameters {
    float center = 8000.0f;   ///< Hz, 80 to 16000.
    float bandwidth = 12.0f;  ///< Semitones, 1 to 36.
    float gain = 0.0f;        ///< dB, -15 to 15.

    bool operator==(const EqualizerParameters&) const = default;
};

/// One peaking band. Its state is that of two integrators, which stays meaningful when the band moves: a band swept or
/// switched from one block to the next glides there over the block instead of ringing.
class Equalizer {
public:
    using Parameters = EqualizerParameters;

    Equalizer(int sampleRate, int channels);

    void SetParameters(const Parameters& parameters);
    const Parameters& GetParameters() const { return m_parameters; }
    void Process(std::span<float> samples);

private:
    /// Of the band: its warped frequency, its damping and how much of the band's own part is added.
    struct Shape {
        double frequency = 0.0;
        double damping = 2.0;
        double boost = 0.0;
    };
    struct Integrators {
        double first = 0.0;
        double second = 0.0;
    };

    double m_sampleRate;
    std::size_t m_channels;
    Parameters m_parameters;
    Shape m_shape;
    Shape m_target;
    std::array<Integrators, kMaxChannels> m_state;
};

struct CompressorParameters {
    float gain = 0.0f;         ///< dB after the compression, -60 to 60.
    float attack = 10.0f;      ///< ms, 0.01 to 500.
    float release = 200.0f;    ///< ms, 50 to 3000.
    float threshold = -20.0f;  ///< dB, -60 to 0.
    float ratio = 1.0f;        ///< 1 to 100.
    float predelay = 0.0f;     ///< ms by which the sound is delayed behind the level detector, 0 to 4.

    bool operator==(const CompressorParameters&) const = default;
};

/// A peak compressor that turns all channels down together.
class Compressor {
public:
    using Parameters = CompressorParameters;

    Compressor(int sampleRate, int channels);

    void SetParameters(const Parameters& parameters);
    const Parameters& GetParameters() const { return m_parameters; }
    void Process(std::span<float> samples);

private:
    float m_framesPerMs;
    std::size_t m_channels;
    Parameters m_parameters;
    float m_envelope = 0.0f;
    std::vector<float> m_delayLine;
    std::size_t m_delayPosition = 0;
};

}  // namespace audio
