/*
 * Flanges a block by passing it through a chain of stages, each mixing in a delayed copy whose
 * delay sweeps over time. Each call reads the block and the 1328 frames before it from the source,
 * reworks that window stage by stage and returns its last 512 frames. Only the sweep's phase lasts
 * between calls, so blocks must come in order, and the source must still hold the unprocessed
 * track.
 */
#include "sound/rfx/dsp/flanger.h"

#include <algorithm>
#include <cmath>

namespace QZSoundLibRfx {
namespace {

constexpr float kFramesPerMillisecond = 44.1f;
constexpr float kLongestDelayMs = 3;
constexpr float kMostStages = 4;
constexpr float kLastStageGain = 1.5f;

/// Each stage starts this much earlier than the next, which is more than the next looks back.
constexpr float kStageOffset = 265.6f;
// Five offsets of 265.6: four for the leads of the stages and one for the look-back of the
// earliest. A delay of 3 ms, doubled at full depth, looks back 264.6 frames.
constexpr int kHistoryFrames = 1328;
constexpr int kWindowFrames = kHistoryFrames + kBlockFrames;

using Window = std::array<Frame, kWindowFrames>;

/// The delay follows the positive half of a sine, with the right channel half a sweep ahead.
class Sweep {
public:
    // At 2 Hz the period is 22050 frames, over which the sine goes through half a turn; at 0 Hz
    // the delay stands still.
    explicit Sweep(const Flanger::Settings& settings)
        : m_delay(Clamp(settings.delayMs, kLeastSetting, kLongestDelayMs) * kFramesPerMillisecond),
          m_amplitude(static_cast<float>(std::clamp(settings.depth, 0, 100) * 0.01 * m_delay)),
          m_halfRate(Clamp(settings.rateHz, 0, kFramesPerSecond) * 0.5f),
          m_omega(static_cast<float>(m_halfRate * kRadiansPerHertz)),
          m_period(m_halfRate > 0 ? kFramesPerSecond / 2 / m_halfRate : 0) {}

    float LeftDelay(std::int64_t phase) const {
        return std::sin(static_cast<float>(phase) * m_omega) * m_amplitude + m_delay;
    }
    float RightDelay(std::int64_t phase) const {
        return LeftDelay(Wrap(Truncate(static_cast<float>(phase) + m_period / 2)));
    }
    std::int64_t Wrap(std::int64_t phase) const {
        return static_cast<float>(phase) > m_period ? phase - Truncate(m_period) : phase;
    }

private:
    // Members are initialised in this order, and later ones are computed from earlier ones, so the
    // order must stay.
    float m_delay, m_amplitude, m_halfRate, m_omega, m_period;
};

/// The channel at `offset` frames after `first`, between two frames.
float Interpolate(const Window& window, float Frame::*channel, int first, float offset) {
    const int whole = Truncate(offset);
    float fraction = offset - static_cast<float>(whole);
    if (fraction < 0)
        fraction += 1;
    // A read past the window's last frame repeats that frame.
    const auto at = [&](int index) { return window[std::clamp(index, 0, kWindowFrames - 1)].*channel; };
    return fraction * at(first + whole + 1) + (1 - fraction) * at(first + whole);
}

}  // namespace

Block Flanger::ProcessFlangerBlock(const SourceTrack& source, std::int64_t position, const Settings& settings) {
    const Sweep sweep(settings);
    const float wet = WetFraction(settings.wet);
    const float stages = Clamp(settings.stages, 0, kMostStages);
    const int firstStage = Truncate(std::ceil(stages));

    Window window;
    source.Read(position - kHistoryFrames, window);
    for (int stage = firstStage; stage >= 0; --stage) {
        // The part of a stage that a fractional count lacks turns the first one towards dry.
        const float lacking = stage == firstStage ? static_cast<float>(firstStage) - stages : 0;
        // With 2.5 stages and a wet of 50, the first of four passes lacks 0.5 and mixes 0.25
        // delayed with 0.75 dry; the others mix equal halves.
        const float wetGain = wet - (1 - wet) * lacking;
        const float dryGain = lacking * wet + (1 - wet);
        const float gain = stage == 0 && stages >= 1 ? kLastStageGain : 1;

        const float lead = static_cast<float>(stage) * kStageOffset;
        const int first = kHistoryFrames - Truncate(lead);
        // The phase goes back by the same lead, so the stages agree on a frame's phase to within
        // one frame. It may be negative, but the amplitude is at most the base delay, so the delay
        // does not fall below 0.
        std::int64_t phase = Truncate(static_cast<float>(m_phase) - lead);
        // Delayed frames must come from this stage's input, not from frames that it has already
        // changed.
        const Window input = window;
        for (int i = first; i < kWindowFrames; ++i, ++phase) {
            const auto offset = static_cast<float>(i - first);
            const Frame delayed = {Interpolate(input, &Frame::left, first, offset - sweep.LeftDelay(phase)),
                                   Interpolate(input, &Frame::right, first, offset - sweep.RightDelay(phase))};
            window[i] = (delayed * wetGain + input[i] * dryGain) * gain;
        }
    }
    m_phase = sweep.Wrap(m_phase + kBlockFrames);

    Block block;
    std::copy(window.begin() + kHistoryFrames, window.end(), block.begin());
    return block;
}

}  // namespace QZSoundLibRfx
