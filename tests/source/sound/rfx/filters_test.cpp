#include "sound/rfx/dsp/filters.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <utility>

using namespace QZSoundLibRfx;

namespace {

Block Tone(double hertz, int firstFrame = 0) {
    Block block;
    for (int i = 0; i < kBlockFrames; ++i) {
        const auto value =
            static_cast<float>(10000 * std::sin(2 * std::numbers::pi * hertz * (firstFrame + i) / kFramesPerSecond));
        block[i] = {value, -value};
    }
    return block;
}

/// The low-pass written out as a textbook direct-form-I biquad, one channel, fed from its own history.
struct ReferenceLowPass {
    float Run(float x, float cutoff, float q) {
        const auto omega = static_cast<float>(cutoff * 2 * std::numbers::pi / kFramesPerSecond);
        const float alpha = std::sin(omega) * (0.5f / q);
        const float k = 1 / (1 + alpha);
        const float b0 = (1 - std::cos(omega)) / 2 * k;
        const float y = b0 * x + 2 * b0 * x1 + b0 * x2 + 2 * std::cos(omega) * k * y1 - (1 - alpha) * k * y2;
        x2 = std::exchange(x1, x);
        y2 = std::exchange(y1, y);
        return y;
    }
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

}  // namespace

TEST(EffectFilters, ASweptCutoffCarriesTheLastInputsAndOutputsOver) {
    // A state-variable filter gives the same response at a fixed cutoff but not on the blocks after a jump.
    constexpr float kQ = 2;
    constexpr float kCompensation = 1 - 0.04f * kQ;
    Filters filters;
    ReferenceLowPass reference;
    int frame = 0;
    for (const float cutoff : {5000.0f, 300.0f, 12000.0f, 40.0f}) {
        Block block = Tone(900, frame);
        const Block input = block;
        filters.ProcessLowPassBlock(block, {100, cutoff, kQ});
        for (int i = 0; i < kBlockFrames; ++i) {
            const float expected = reference.Run(input[i].left, cutoff, kQ) * kCompensation;
            ASSERT_NEAR(block[i].left, expected, 0.05f) << cutoff << " Hz, frame " << i;
            ASSERT_NEAR(block[i].right, -expected, 0.05f);
        }
        frame += kBlockFrames;
    }
}

TEST(EffectFilters, ResonanceScalesTheMixAndTheBandPassMakesUpItsGain) {
    struct Case {
        FilterType type;
        float q, gain;
    };
    // Low- and high-pass at a q of 25 are silent and inverted above; the band-pass passes its centre at its gain.
    for (const auto [type, q, gain] : {Case{FilterType::LowPass, 25, 0}, Case{FilterType::HighPass, 25, 0},
                                       Case{FilterType::LowPass, 30, -0.2f}, Case{FilterType::BandPass, 10, 4},
                                       Case{FilterType::BandPass, 10.5f, 3}, Case{FilterType::BandPass, 0.5f, 1.4f}}) {
        Filters filters;
        Block block;
        for (int i = 0; i < 200; ++i) {
            block = Tone(1000, i * kBlockFrames);
            // A wet of 0 leaves only the dry part for the low-pass, so the scale shows without the filter's response.
            filters.Process(type, block, {type == FilterType::BandPass ? 100.0f : 0.0f, 1000, q});
        }
        const Block input = Tone(1000, 199 * kBlockFrames);
        for (int i = 0; i < kBlockFrames; ++i)
            ASSERT_NEAR(block[i].left, gain * input[i].left, 10000 * 0.01) << q << ' ' << i;
    }
}

TEST(EffectFilters, ACutoffBelowOneHertzIsFilteredAtOne) {
    Filters low, one;
    Block a = Tone(50), b = Tone(50);
    low.ProcessHighPassBlock(a, {100, 0.3f, 0.7f});
    one.ProcessHighPassBlock(b, {100, 1, 0.7f});
    for (int i = 0; i < kBlockFrames; ++i)
        ASSERT_EQ(a[i].left, b[i].left) << i;
}
