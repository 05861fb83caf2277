/*
 * Applies low-pass, high-pass and wobbler filters to blocks of the track. FX segments and tab runs
 * share SweepFilter and differ only in the function that gives the knob's level; a knob curve
 * instead drives one chosen parameter. The filters keep their history in the pass, so each
 * low-pass or high-pass render first runs a block it throws away, then the blocks it keeps. The
 * wobbler has its own state but works through the same filters.
 */
#include <cmath>

#include "sound/rfx/appliers/appliers.h"

namespace QZSoundLibRfx {
namespace {

enum class FilterTarget : std::uint32_t { None = 0, Wet = 1, Cutoff = 2, Q = 3 };
enum class WobblerTarget { Wet = 3, FreqA = 4, FreqB = 5, Period = 6, Q = 7 };

/// A sweep reaches this far beyond each end of its span.
constexpr int kSweepMargin = 64;

/// Turning the knob closes a low-pass and opens a high-pass.
float Opening(FilterType type, float level) {
    return type == FilterType::LowPass ? 1 - level : level;
}

/// Lets the filter's history settle on a block that is not kept.
void Prime(const RenderPass& pass, FilterType type, std::int64_t position, const FilterSettings& settings) {
    Block block = pass.source.LoadInputBlock(position);
    pass.dsp.filters.Process(type, block, settings);
}

// Counts the blocks over the span and both margins, 128 frames more than the span itself.
std::int64_t KeptSweepBlocks(std::int64_t start, std::int64_t end) {
    return BlockCount(end - start + 2 * kSweepMargin);
}

/// `levelAt(index, position)` gives the knob for each kept block.
void SweepFilter(const RenderPass& pass, FilterType type, TabRun run, const FilterParams& params, auto levelAt) {
    // The cutoff moves exponentially, so equal turns of the knob give equal frequency ratios:
    // between 100 and 10000 Hz, level 0.5 gives 100 * 100^0.5 = 1000 Hz. The lower limit of 1
    // keeps a minFreq of zero out of the division.
    const auto settingsAt = [&, lowest = AtLeast(params.minFreq, 1)](float level) {
        return FilterSettings{params.wet, lowest * std::pow(params.maxFreq / lowest, Opening(type, level)), params.q};
    };
    // Widening before the subtraction lets a start near the track's beginning go negative: frame
    // 10 gives -54.
    std::int64_t position = std::int64_t{run.front().start} - kSweepMargin;
    Prime(pass, type, position, settingsAt(static_cast<float>(run.front().startValue) * kLevelPerKnobValue));
    for (int index = 0; index < KeptSweepBlocks(run.front().start, run.back().end); ++index) {
        // Advances before processing, so the first kept block follows the primed one directly and
        // the filter's history has no gap.
        position += kBlockFrames;
        const FilterSettings settings = settingsAt(levelAt(index, position));
        pass.Process(position, [&](Block& block) { pass.dsp.filters.Process(type, block, settings); });
    }
}

void RenderFxFilter(const RenderPass& pass, FilterType type, const EffectSegment& segment, const FilterParams& params) {
    // A segment shorter than one block gets no filter at all.
    if (segment.end - segment.start < kBlockFrames)
        return;
    const auto first = static_cast<float>(segment.startValue);
    // Dividing by one less than the block count puts the end value on the last kept block: from 0
    // to 100 over 5 blocks each step is worth 25, and index 4 reaches 100.
    const float step = kLevelPerKnobValue / static_cast<float>(KeptSweepBlocks(segment.start, segment.end) - 1) *
                       (static_cast<float>(segment.endValue) - first);
    SweepFilter(pass, type, {&segment, 1}, params,
                [&](int index, std::int64_t) { return first * kLevelPerKnobValue + static_cast<float>(index) * step; });
}

void RenderTabFilter(const RenderPass& pass, FilterType type, TabRun run, const FilterParams& params) {
    // Carries the place in the run from one block to the next, which works because positions only
    // rise.
    std::size_t current = 0;
    SweepFilter(pass, type, run, params,
                [&](int, std::int64_t position) { return TabLevelAt(AdvanceTo(run, current, position), position); });
}

void RenderKnobFilter(const RenderPass& pass, FilterType type, const TabParamAssign& assign, KnobCurve curve,
                      const FilterParams& params) {
    if (!HasTarget(assign, FilterTarget::Q))
        return;
    const auto target = static_cast<FilterTarget>(assign.target);
    // The cutoff for stretches the knob does not drive lies at the open end of the range: the top
    // for a low-pass, the bottom for a high-pass.
    const FilterSettings undriven = {params.wet, type == FilterType::LowPass ? params.maxFreq : params.minFreq,
                                     params.q};
    Occurrence knob(assign, curve);

    FilterSettings settings = undriven;
    // Applies to both filter types. With Cutoff as the target, the first call of drive overwrites
    // it at once; with Wet or Q it stays until an undriven block.
    if (curve.front().drivesParams && target != FilterTarget::None)
        settings.cutoff = params.minFreq;
    const auto drive = [&](float level) {
        if (target == FilterTarget::Wet)
            settings.wet = knob.LinearAt(Opening(type, level));
        else if (target == FilterTarget::Cutoff)
            settings.cutoff = knob.ExponentialAt(Opening(type, level));
        else if (target == FilterTarget::Q)
            settings.q = knob.LinearAt(Opening(type, level));
    };

    // The settings must be in place before priming, so that the history settles on the curve's
    // first level. For a target of None this changes nothing.
    drive(curve.front().startLevel);
    Prime(pass, type, knob.Start(), settings);
    ForEachBlock(pass, knob, 1, [&](Block& block, std::int64_t) {
        // An undriven block resets all the settings, not just the target. The next driven block
        // then changes only the target, starting from those values.
        if (knob.Level())
            drive(*knob.Level());
        else
            settings = undriven;
        pass.dsp.filters.Process(type, block, settings);
    });
}

void RenderWobbler(const RenderPass& pass, Occurrence knob, const WobblerParams& params) {
    using enum WobblerTarget;
    // Made anew for each call, so nothing of its state passes from one occurrence to another.
    Wobbler wobbler;
    ForEachSyncedBlock(pass, knob, [&](Block& block, const TempoTracker& tempo) {
        // Works on a copy, so that fields the knob has no say in keep the chart's values and each
        // block starts from them again.
        WobblerParams driven = params;
        driven.wet = knob.Linear(Wet, params.wet);
        driven.freqA = knob.Exponential(FreqA, params.freqA);
        driven.freqB = knob.Exponential(FreqB, params.freqB);
        driven.q = knob.Linear(Q, params.q);
        // The period is in seconds per cycle: at 120 BPM a beat lasts 0.5 s, so 2 cycles per beat
        // give 0.25 s. A knob on Period works in the same unit.
        wobbler.ProcessWobblerBlock(pass.dsp.filters, block, driven,
                                    knob.Linear(Period, tempo.Seconds(1) / params.cyclesPerBeat));
    });
}

}  // namespace

void ApplyFxLowPass(const RenderPass& pass, const EffectSegment& segment, const FilterParams& params) {
    RenderFxFilter(pass, FilterType::LowPass, segment, params);
}

void ApplyTabLowPass(const RenderPass& pass, TabRun run, const FilterParams& params) {
    RenderTabFilter(pass, FilterType::LowPass, run, params);
}

void ApplyKnobLowPass(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                      const FilterParams& params) {
    RenderKnobFilter(pass, FilterType::LowPass, assign, curve, params);
}

void ApplyFxHighPass(const RenderPass& pass, const EffectSegment& segment, const FilterParams& params) {
    RenderFxFilter(pass, FilterType::HighPass, segment, params);
}

void ApplyTabHighPass(const RenderPass& pass, TabRun run, const FilterParams& params) {
    RenderTabFilter(pass, FilterType::HighPass, run, params);
}

void ApplyKnobHighPass(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                       const FilterParams& params) {
    RenderKnobFilter(pass, FilterType::HighPass, assign, curve, params);
}

void ApplyFxWobbler(const RenderPass& pass, const EffectSegment& segment, const WobblerParams& params) {
    RenderWobbler(pass, Occurrence(segment), params);
}

void ApplyKnobWobbler(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                      const WobblerParams& params) {
    if (HasTarget(assign, WobblerTarget::Q))
        RenderWobbler(pass, {assign, curve}, params);
}

}  // namespace QZSoundLibRfx
