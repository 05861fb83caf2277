/*
 * Builds waves by adding up sine harmonics, one table for each wave and harmonic count, all on the
 * first call to For. Later calls only work out an index, which relies on the tables lying wave by
 * wave in the order of the counts.
 */
#include "tools/content/synth/wavetable.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace content {
namespace {

using std::numbers::pi;

constexpr double kHighestHarmonicHertz = 20000;
// Must stay sorted for the binary search in For.
constexpr std::array kHarmonicCounts = {1, 2, 3, 4, 6, 8, 11, 16, 23, 32, 45, 64, 90, 128, 180, 256};

double Amplitude(Wave wave, int harmonic) {
    const bool odd = harmonic % 2 == 1;
    switch (wave) {
        case Wave::Triangle: return odd ? (harmonic % 4 == 1 ? 8 : -8) / (pi * pi * harmonic * harmonic) : 0;
        case Wave::Saw: return 2 / (pi * harmonic);
        case Wave::Square: return odd ? 3 / (pi * harmonic) : 0;
        case Wave::Pulse: return 3 * std::sin(harmonic * pi / 4) / (pi * harmonic);
        default: return harmonic == 1 ? 1 : 0;
    }
}

}  // namespace

Wavetable::Wavetable(Wave wave, int harmonics) {
    std::vector<double> sine(kSize);
    for (int i = 0; i < kSize; ++i)
        sine[i] = std::sin(2 * pi * i / kSize);
    for (int harmonic = 1; harmonic <= harmonics; ++harmonic) {
        const double amplitude = Amplitude(wave, harmonic);
        // Harmonic n reads the one sine table n points at a time, wrapping round. The loop
        // includes the point at kSize, a copy of the first, so that At can interpolate past the
        // last index.
        for (int i = 0; i <= kSize; ++i)
            m_samples[i] += static_cast<float>(amplitude * sine[i * harmonic % kSize]);
    }
}

const Wavetable& Wavetable::For(Wave wave, double hertz) {
    static const std::vector<Wavetable> tables = [] {
        std::vector<Wavetable> made;
        for (int each = 0; each < static_cast<int>(Wave::Noise); ++each) {
            for (const int harmonics : kHarmonicCounts)
                made.emplace_back(static_cast<Wave>(each), harmonics);
        }
        return made;
    }();
    // At 440 Hz there is room for 45.45 harmonics; the first count above that is 64, so the table
    // before it, with 45, is taken. Starting the search at the second count leaves the
    // one-harmonic table for pitches above the limit.
    const auto tooMany =
        std::upper_bound(kHarmonicCounts.begin() + 1, kHarmonicCounts.end(), kHighestHarmonicHertz / hertz);
    return tables[static_cast<size_t>(wave) * kHarmonicCounts.size() + (tooMany - kHarmonicCounts.begin() - 1)];
}

}  // namespace content
