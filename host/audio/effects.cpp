/*
 * Shapes blocks of interleaved floats in place with a peaking filter and a peak compressor. In
 * both, SetParameters limits the values and Process does the work: the equalizer works out its
 * target there and glides to it in the next block, while the compressor derives its factors at the
 * start of a block. Filter state, envelope and delay line carry over between calls, so the blocks
 * of a stream must come in order. Samples after the last whole frame are left as they are.
 */
#include "host/audio/effects.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audio {
namespace {

/// Far below hearing. Filter state is dropped here, before it decays into the slow denormal numbers.
constexpr double kInaudible = 1e-12;
/// Of the sample rate: a band must stay clear of half of it.
constexpr double kHighestCenter = 0.45;
constexpr double kSemitonesPerOctave = 12.0;
// In ms. It both limits the parameter and sizes the delay line, so a delay cannot exceed its
// storage.
constexpr float kLongestPredelay = 4.0f;

/// As std::clamp, but a value that is not a number becomes `low`.
float Limit(float value, float low, float high) {
    return value >= low ? std::min(value, high) : low;
}

// Of amplitude, so 20 dB is a factor of 10 and -20 dB gives 0.1.
float DecibelsToGain(float decibels) {
    return std::pow(10.0f, decibels / 20.0f);
}

// At least 1, as Process divides by it, and at most the size of the equalizer's state array.
std::size_t ChannelCount(int channels) {
    return static_cast<std::size_t>(std::clamp(channels, 1, kMaxChannels));
}

}  // namespace

Equalizer::Equalizer(int sampleRate, int channels) : m_sampleRate(sampleRate), m_channels(ChannelCount(channels)) {}

void Equalizer::SetParameters(const Parameters& parameters) {
    m_parameters = {Limit(parameters.center, 80.0f, 16000.0f), Limit(parameters.bandwidth, 1.0f, 36.0f),
                    Limit(parameters.gain, -15.0f, 15.0f)};

    // The limit keeps half the angle short of the tangent's pole: 16000 Hz at a rate of 32000
    // would be 0.5 and becomes 0.45.
    const double angle = 2.0 * std::numbers::pi * std::min(m_parameters.center / m_sampleRate, kHighestCenter);
    const double octaves = m_parameters.bandwidth / kSemitonesPerOctave;
    const double quality = 0.5 / std::sinh(std::numbers::ln2 / 2.0 * octaves * angle / std::sin(angle));
    const double rootGain = std::sqrt(DecibelsToGain(m_parameters.gain));
    // At the center the band part is the input divided by the damping, so adding boost times it
    // multiplies the input by rootGain squared, the gain asked for. At 0 dB the boost is exactly
    // 0, which Process tests for.
    const double damping = 1.0 / (quality * rootGain);
    m_target = {std::tan(angle / 2.0), damping, damping * (rootGain * rootGain - 1.0)};
    // A flat band holds no state, so it has nothing to glide from.
    if (m_shape.boost == 0.0)
        m_shape = {m_target.frequency, m_target.damping, 0.0};
}

void Equalizer::Process(std::span<float> samples) {
    if (m_shape.boost == 0.0 && m_target.boost == 0.0)
        return;
    const std::size_t frames = samples.size() / m_channels;
    const std::size_t glide = std::min(frames, kGlideFrames);
    const Shape from = m_shape;
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // Reaches 1 on the last gliding frame, so a block shorter than kGlideFrames still
        // completes its glide.
        const double along = frame < glide ? static_cast<double>(frame + 1) / static_cast<double>(glide) : 1.0;
        const Shape shape = {std::lerp(from.frequency, m_target.frequency, along),
                             std::lerp(from.damping, m_target.damping, along),
                             std::lerp(from.boost, m_target.boost, along)};
        const double a1 = 1.0 / (1.0 + shape.frequency * (shape.frequency + shape.damping));
        const double a2 = shape.frequency * a1;
        const double a3 = shape.frequency * a2;
        for (std::size_t channel = 0; channel < m_channels; ++channel) {
            Integrators& state = m_state[channel];
            float& sample = samples[frame * m_channels + channel];
            const double input = sample;
            const double high = input - state.second;
            const double band = a1 * state.first + a2 * high;
            const double low = state.second + a2 * state.first + a3 * high;
            // The next state is twice the output less the old state, so band and low must both be
            // computed before either state changes.
            state.first = 2.0 * band - state.first;
            state.second = 2.0 * low - state.second;
            sample = static_cast<float>(input + shape.boost * band);
        }
    }
    // An empty block has not moved the band, so its glide is left to the next one.
    if (frames != 0)
        m_shape = m_target;
    // A flat band passes its input whatever its state, and a quiet state is dropped before it decays into the slow
    // denormal numbers.
    for (Integrators& state : m_state) {
        if (m_shape.boost == 0.0 || std::abs(state.first) + std::abs(state.second) <= kInaudible)
            state = {};
    }
}

// One frame more than the longest delay, so that the oldest frame needed is not the one just
// overwritten: at 44100 Hz, 177 frames for a delay of 176. The size is computed from the two
// members before it, which must stay declared first.
Compressor::Compressor(int sampleRate, int channels)
    : m_framesPerMs(static_cast<float>(sampleRate) / 1000.0f),
      m_channels(ChannelCount(channels)),
      m_delayLine((static_cast<std::size_t>(kLongestPredelay * m_framesPerMs) + 1) * m_channels) {}

void Compressor::SetParameters(const Parameters& parameters) {
    m_parameters = {Limit(parameters.gain, -60.0f, 60.0f),     Limit(parameters.attack, 0.01f, 500.0f),
                    Limit(parameters.release, 50.0f, 3000.0f), Limit(parameters.threshold, -60.0f, 0.0f),
                    Limit(parameters.ratio, 1.0f, 100.0f),     Limit(parameters.predelay, 0.0f, kLongestPredelay)};
}

void Compressor::Process(std::span<float> samples) {
    // The share of the old distance to the peak that is kept per frame: 10 ms at 44100 Hz is 441
    // frames, giving exp(-1/441), about 0.998.
    const float attack = std::exp(-1.0f / (m_parameters.attack * m_framesPerMs));
    const float release = std::exp(-1.0f / (m_parameters.release * m_framesPerMs));
    const float threshold = DecibelsToGain(m_parameters.threshold);
    // At ratio 4 this is -0.75: an envelope 4 times the threshold gets a gain of about 0.354 and
    // comes out 1.41 times it, 3 dB over instead of 12.
    const float slope = 1.0f / m_parameters.ratio - 1.0f;
    const float makeUp = DecibelsToGain(m_parameters.gain);
    const std::size_t delay = static_cast<std::size_t>(m_parameters.predelay * m_framesPerMs) * m_channels;

    for (std::size_t start = 0; start + m_channels <= samples.size(); start += m_channels) {
        const std::span<float> frame = samples.subspan(start, m_channels);
        // This floor keeps the envelope from decaying into denormal numbers during silence.
        float peak = static_cast<float>(kInaudible);
        for (const float sample : frame)
            peak = std::max(peak, std::abs(sample));
        m_envelope = peak + (m_envelope - peak) * (peak > m_envelope ? attack : release);
        const float gain = m_envelope > threshold ? makeUp * std::pow(m_envelope / threshold, slope) : makeUp;

        // Stored before the read below, so that a delay of 0 returns this very frame.
        std::ranges::copy(frame, &m_delayLine[m_delayPosition]);
        // The size is added first because the positions are unsigned and must not drop below 0.
        const std::size_t delayed = (m_delayPosition + m_delayLine.size() - delay) % m_delayLine.size();
        for (std::size_t channel = 0; channel < m_channels; ++channel)
            frame[channel] = m_delayLine[delayed + channel] * gain;
        m_delayPosition = (m_delayPosition + m_channels) % m_delayLine.size();
    }
}

}  // namespace audio
