#include "sound/rfx/dsp/filters.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace QZSoundLibRfx {
namespace {

constexpr float kLowestCutoff = 1;
constexpr float kHighestCutoff = 22000;

/// What all three filters derive from their settings: the response of the textbook biquads at this cutoff and q.
struct Design {
    explicit Design(const FilterSettings& settings)
        : wet(WetFraction(settings.wet)), q(AtLeast(settings.q, kLeastSetting)) {
        const auto omega = static_cast<float>(Clamp(settings.cutoff, kLowestCutoff, kHighestCutoff) * kRadiansPerHertz);
        warped = std::tan(omega / 2);
        damping = 1 / q;
    }

    /// Silent at a q of 25 and inverted above; charts are tuned to that.
    float ResonanceCompensation() const { return static_cast<float>(1.0 - q * 0.04); }

    float BandPassGain() const {
        if (q <= 1)
            return static_cast<float>(q + 0.9);
        const auto gain = static_cast<float>(q * 0.2 + 2.0);
        return gain > 4 ? 3 : gain;
    }

    float wet, q, warped, damping;
};

/// Which of the filter's parts, high, band and low, make up its output.
struct Output {
    float high, band, low;
};

/// A history that has died away would otherwise linger as slow denormal numbers.
void Settle(Frame& frame) {
    constexpr float kInaudible = 1e-12f;
    for (float* value : {&frame.left, &frame.right}) {
        if (!std::isfinite(*value) || std::abs(*value) < kInaudible)
            *value = 0;
    }
}

void RunFilter(Block& block, Filters::History& history, const Design& design, Output output, float wetGain,
               float gain) {
    const float g = design.warped;
    const float a1 = 1 / (1 + g * (g + design.damping));
    const float a2 = g * a1;
    const float a3 = g * a2;
    auto [first, second] = history;
    for (Frame& x : block) {
        const Frame high = x - second;
        const Frame band = first * a1 + high * a2;
        const Frame low = second + first * a2 + high * a3;
        first = band * 2 - first;
        second = low * 2 - second;
        const Frame y = (x - band * design.damping - low) * output.high + band * output.band + low * output.low;
        x = Mix(x, y * wetGain, design.wet) * gain;
    }
    Settle(first);
    Settle(second);
    history = {first, second};
}

float WobblerCutoff(const WobblerParams& params, float cycle) {
    const auto [low, high] = std::minmax(params.freqA, params.freqB);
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
    RunFilter(block, m_lowPass, design, {0, 0, 1}, 1, design.ResonanceCompensation());
}

void Filters::ProcessHighPassBlock(Block& block, const FilterSettings& settings) {
    const Design design(settings);
    RunFilter(block, m_highPass, design, {1, 0, 0}, 1, design.ResonanceCompensation());
}

void Filters::ProcessBandPassBlock(Block& block, const FilterSettings& settings) {
    const Design design(settings);
    // The band part peaks at 1/damping: scaled by the damping, it peaks at unity as the constant-peak band-pass does.
    RunFilter(block, m_bandPass, design, {0, design.damping, 0}, design.BandPassGain(), 1);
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
    if (static_cast<float>(m_phase) >= period)
        m_phase -= Truncate(period);
    filters.Process(params.filterType, block, {params.wet, cutoff, params.q});
}

}  // namespace QZSoundLibRfx
