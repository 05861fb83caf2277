/*
 * Changes pitch by cutting the source into grains, dropping or repeating one period in each, and
 * resampling the result to the grain's original length. Each grain starts with a search for the
 * period, is assembled in m_grain and is then appended to m_queue, from which blocks are taken.
 * Frames beyond the block stay queued for the next call, so the queue has to be reset before
 * playing from an unrelated place.
 */
#include "sound/rfx/dsp/pitch_shifter.h"

#include <algorithm>
#include <cmath>

namespace QZSoundLibRfx {
namespace {

constexpr float kSemitonesPerOctave = 12;

/// Holds the grain of the longest period at the smallest shift.
constexpr int kGrainFrames = 17640;

/// Periods of 334 Hz down to 50 Hz are looked for.
constexpr int kShortestPeriod = 132;
constexpr int kLongestPeriod = 882;
constexpr int kCorrelationFrames = 441;
constexpr int kSincReach = 12;

float PitchRatio(float semitones) {
    semitones = Clamp(semitones, -kSemitonesPerOctave, kSemitonesPerOctave);
    // A grain grows longer as the ratio nears 1, so shifts below a semitone are widened to a whole
    // one to fit the buffer: -0.5 becomes -1. Exactly 0 stays and gives ratio 1.
    if (semitones != 0 && std::abs(semitones) < 1)
        semitones = std::copysign(1.0f, semitones);
    return static_cast<float>(std::pow(2.0, semitones * (1 / kSemitonesPerOctave)));
}

/// The lag at which the left channel is most like itself.
int FindPeriod(const SourceTrack& source, std::int64_t position) {
    // One spare lag makes the count even, which lets the inner loop vectorise.
    constexpr int kLags = kLongestPeriod - kShortestPeriod + 2;
    std::array<double, kShortestPeriod + kLags + kCorrelationFrames> left;
    for (double& sample : left)
        sample = source.At(position++).left;
    std::array<double, kLags> sums{};
    for (int i = 0; i < kCorrelationFrames; ++i) {
        for (int lag = 0; lag < kLags; ++lag)
            sums[lag] += left[i + kShortestPeriod + lag] * left[i];
    }
    // The spare lag is left out of the search. On a tie the first lag wins, so silence gives the
    // shortest period.
    return kShortestPeriod + static_cast<int>(std::max_element(sums.begin(), sums.end() - 1) - sums.begin());
}

void CrossFade(std::span<Frame> frames, const SourceTrack& source, std::int64_t from, std::int64_t to) {
    const auto length = static_cast<float>(frames.size());
    for (int i = 0; i < std::ssize(frames); ++i) {
        const auto done = static_cast<float>(i);
        frames[i] = source.At(from + i) * ((length - done) / length) + source.At(to + i) * (done / length);
    }
}

}  // namespace

PitchShifter::PitchShifter() : m_grain(kGrainFrames) {}

void PitchShifter::ResetPitchShiftState() {
    std::ranges::fill(m_grain, Frame{});
    m_queue.clear();
}

void PitchShifter::ProcessPitchShiftBlock(Block& block, const SourceTrack& source, std::int64_t position,
                                          const PitchShifterParams& params) {
    const float ratio = PitchRatio(params.semitones);
    while (m_queue.size() < kBlockFrames) {
        // Without a shift, frames pass straight through the queue, since the grain length formulas
        // would divide by zero here.
        if (ratio == 1) {
            m_queue.push_back(source.At(position++));
            continue;
        }
        const int period = FindPeriod(source, position);
        const int length = ratio < 1 ? CutGrainToLower(source, position, period, 1 / ratio)
                                     : CutGrainToRaise(source, position, period, 1 / ratio);
        QueueResampled(length, ratio);
        position += length;
    }
    for (int i = 0; i < kBlockFrames; ++i)
        block[i] = block[i] + (m_queue[i] - block[i]) * WetFraction(params.wet);
    m_queue.erase(m_queue.begin(), m_queue.begin() + kBlockFrames);
}

int PitchShifter::CutGrainToLower(const SourceTrack& source, std::int64_t position, int period, float inverseRatio) {
    // The kept frames must stretch to kept + period frames at this ratio. An octave down with a
    // period of 200 keeps 200 frames and plays them over 400.
    const auto kept = static_cast<int>(period / static_cast<double>(inverseRatio - 1) + 0.5);
    const std::span grain(m_grain);
    CrossFade(grain.first(period), source, position, position + period);
    source.Read(position + 2 * period, grain.subspan(period, std::max(kept - period, 0)));
    return kept + period;
}

int PitchShifter::CutGrainToRaise(const SourceTrack& source, std::int64_t position, int period, float inverseRatio) {
    // Here length + period grain frames are squeezed into length. An octave up with a period of
    // 200 builds 400 frames and plays them in 200.
    const int length = Truncate(static_cast<float>(period) * inverseRatio / (1 - inverseRatio) + 0.5f);
    const std::span grain(m_grain);
    source.Read(position, grain.first(period));
    // Fades from the second period back to the first, so that the source can then continue from
    // the second period without a jump.
    CrossFade(grain.subspan(period, period), source, position + period, position);
    source.Read(position + period, grain.subspan(2 * period, std::max(length - period, 0)));
    return length;
}

void PitchShifter::QueueResampled(int length, float ratio) {
    constexpr float kPi = std::numbers::pi_v<float>;
    for (int i = 0; i < length; ++i) {
        const float at = static_cast<float>(i) * ratio;
        const int centre = Truncate(at);
        const float fraction = at - static_cast<float>(centre);
        // A position right on a grain frame needs no interpolation, and the sinc term below would
        // divide by zero there.
        if (fraction == 0) {
            m_queue.push_back(m_grain[centre]);
            continue;
        }
        // All the sinc terms of a frame share one sine, up to its sign.
        const float sine = std::sin(kPi * std::min(fraction, 1 - fraction)) / kPi;
        Frame sum;
        for (int k = std::max(centre - kSincReach, 0); k <= centre + kSincReach; ++k)
            sum = sum + m_grain[k] * (((centre - k) % 2 == 0 ? sine : -sine) / (at - static_cast<float>(k)));
        m_queue.push_back(sum);
    }
}

}  // namespace QZSoundLibRfx
