/*
 * Runs blocks through second-order low-, high- and band-pass filters, and sweeps the cutoff of one
 * of them for the wobbler. Each call derives its coefficients afresh, then RunBiquad filters the
 * block in place with the history of that filter type. Blocks must therefore come in order, and
 * uses of the same type on one Filters object carry on from each other. The wobbler itself keeps
 * only a phase, no audio.
 */
#include "sound/rfx/dsp/filters.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace QZSoundLibRfx {
namespace {

constexpr float kLowestCutoff = 1;
constexpr float kHighestCutoff = 22000;

/// What all three filters derive from their settings. The cutoff stops short of the Nyquist frequency, past which
/// the biquad's poles leave the unit circle.
struct Design {
    explicit Design(const FilterSettings& settings)
        : wet(WetFraction(settings.wet)), q(AtLeast(settings.q, kLeastSetting)) {
        const auto omega = static_cast<float>(Clamp(settings.cutoff, kLowestCutoff, kHighestCutoff) * kRadiansPerHertz);
        cosine = std::cos(omega);
        // Both q and the sine are above 0 here, so alpha is positive and the scale stays below 1.
        alpha = std::sin(omega) * (0.5f / q);
        scale = 1 / (1 + alpha);
    }

    /// Silent at a q of 25 and inverted above; charts are tuned to that.
    float ResonanceCompensation() const { return static_cast<float>(1.0 - q * 0.04); }

    // Rises with q to 4 at a q of 10 and is 3 beyond that; a q of 0.5 gives 1.4.
    float BandPassGain() const {
        if (q <= 1)
            return static_cast<float>(q + 0.9);
        const auto gain = static_cast<float>(q * 0.2 + 2.0);
        return gain > 4 ? 3 : gain;
    }

    float wet, q, cosine, alpha, scale;
};

struct Numerator {
    float b0, b1, b2;
};

/// A history that has died away would otherwise linger as slow denormal numbers.
void Settle(Frame& frame) {
    constexpr float kInaudible = 1e-12f;
    for (float* value : {&frame.left, &frame.right}) {
        // A value that is not finite would feed back into the outputs that follow, so it is
        // cleared as well.
        if (!std::isfinite(*value) || std::abs(*value) < kInaudible)
            *value = 0;
    }
}

/// A direct-form-I biquad: its history is the last two inputs and outputs, so a cutoff that changes between blocks
/// takes effect on the samples as they were.
void RunBiquad(Block& block, Filters::History& history, const Design& design, Numerator b, float wetGain, float gain) {
    const float a1 = -2 * design.cosine * design.scale;
    const float a2 = (1 - design.alpha) * design.scale;
    auto [x1, x2, y1, y2] = history;
    for (Frame& x : block) {
        const Frame y = x * b.b0 + x1 * b.b1 + x2 * b.b2 - y1 * a1 - y2 * a2;
        // The input enters the history before the mix overwrites it, and the output before
        // `wetGain`, so neither gain feeds back.
        x2 = std::exchange(x1, x);
        y2 = std::exchange(y1, y);
        x = Mix(x, y * wetGain, design.wet) * gain;
    }
    Settle(y1);
    Settle(y2);
    history = {x1, x2, y1, y2};
}

float WobblerCutoff(const WobblerParams& params, float cycle) {
    const auto [low, high] = std::minmax(params.freqA, params.freqB);
    // From 100 to 1600 Hz an exponent of 0.5 gives 400, halfway in octaves. The sine starts there,
    // the triangle at the low end.
    const auto exponential = [base = AtLeast(low, kLowestCutoff), top = high](float exponent) {
        return base * std::pow(top / base, exponent);
    };
    const bool firstHalf = cycle < 0.5f;
    switch (params.shape) {
        case WobblerShape::SawUp: return low + cycle * (high - low);
        case WobblerShape::SawDown: return high - cycle * (high - low);
        case WobblerShape::Sine: return exponential((std::sin(2 * std::numbers::pi_v<float> * cycle) + 1) / 2);
        case WobblerShape::Triangle: return exponential(firstHalf ? 2 * cycle : 1 - (2 * cycle - 1));
        case WobblerShape::Square: return firstHalf ? low : high;
    }
    return low;
}

}  // namespace

void Filters::ProcessLowPassBlock(Block& block, const FilterSettings& settings) {
    const Design design(settings);
    // The three coefficients add up to the same as the feedback side, so a steady signal passes at
    // a gain of 1 before the compensation.
    const float b1 = (1 - design.cosine) * design.scale;
    RunBiquad(block, m_lowPass, design, {b1 / 2, b1, b1 / 2}, 1, design.ResonanceCompensation());
}

void Filters::ProcessHighPassBlock(Block& block, const FilterSettings& settings) {
    const Design design(settings);
    // With the middle coefficient negated the three add up to 0, which blocks a steady signal.
    const float b1 = (1 + design.cosine) * design.scale;
    RunBiquad(block, m_highPass, design, {b1 / 2, -b1, b1 / 2}, 1, design.ResonanceCompensation());
}

void Filters::ProcessBandPassBlock(Block& block, const FilterSettings& settings) {
    const Design design(settings);
    const float b0 = design.alpha * design.scale;
    // The gain here raises only the filtered part, whereas the other two filters scale the whole
    // mix.
    RunBiquad(block, m_bandPass, design, {b0, 0, -b0}, design.BandPassGain(), 1);
}

void Filters::Process(FilterType type, Block& block, const FilterSettings& settings) {
    switch (type) {
        case FilterType::LowPass: return ProcessLowPassBlock(block, settings);
        case FilterType::HighPass: return ProcessHighPassBlock(block, settings);
        case FilterType::BandPass: return ProcessBandPassBlock(block, settings);
    }
}

void Wobbler::ProcessWobblerBlock(Filters& filters, Block& block, const WobblerParams& params, float periodSeconds) {
    const float period = AtLeast(periodSeconds, kLeastSetting) * kFramesPerSecond;
    const float cutoff = WobblerCutoff(params, static_cast<float>(m_phase) / period);
    m_phase += kBlockFrames;
    // What exceeds the period is carried over: with 4410 frames, the ninth block brings the phase
    // to 4608 and the next cycle goes on from 198.
    if (static_cast<float>(m_phase) >= period)
        m_phase -= Truncate(period);
    filters.Process(params.filterType, block, {params.wet, cutoff, params.q});
}

}  // namespace QZSoundLibRfx
