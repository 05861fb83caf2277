/*
 * Applies the bit crusher, the side chain and the trance gate to blocks in place. The side chain
 * and the gate each keep one processor for a whole occurrence and feed it blocks together with the
 * tempo. The crusher keeps nothing between blocks and needs only a step for each, which comes from
 * a ramp over an FX segment, the level along a tab run, or a knob curve.
 */
#include "sound/rfx/appliers/appliers.h"
#include "sound/rfx/dsp/gates.h"

namespace QZSoundLibRfx {
namespace {

enum class CrusherTarget { Wet = 1, Step = 2 };
enum class SideChainTarget { Wet = 1, Period = 2, Attack = 3, Hold = 4, Release = 5 };
enum class GateTarget { Wet = 1, Steps = 2, Loop = 3 };

// Knob values 0 to 127 spread over this range, and the callers add 1, so the step runs from 1 to
// kLongestCrusherStep.
constexpr float kCrusherStepRange = kLongestCrusherStep - 1;
constexpr float kCrusherStepsPerKnobValue = kCrusherStepRange / 127;

// Zero at both ends counts as having no values. An FX segment then uses the chart's step, and a
// tab run keeps the step it had.
bool HasKnobValues(const EffectSegment& segment) {
    return segment.startValue != 0 || segment.endValue != 0;
}

void RenderSideChain(const RenderPass& pass, Occurrence knob, const SideChainParams& params) {
    using enum SideChainTarget;
    // Lives for the whole occurrence, because its position in the period must carry on from block
    // to block.
    SideChain sideChain;
    // The settings are worked out for each block, so the period follows both the tempo and the
    // knob: 1 beat at 120 BPM gives 0.5 s.
    ForEachSyncedBlock(pass, knob, [&](Block& block, const TempoTracker& tempo) {
        sideChain.ProcessSideChainBlock(block, {.wet = knob.Linear(Wet, params.wet),
                                                .periodSeconds = knob.Linear(Period, tempo.Seconds(params.beats)),
                                                .attack = knob.Truncated(Attack, params.attack),
                                                .hold = knob.Truncated(Hold, params.hold),
                                                .release = knob.Truncated(Release, params.release)});
    });
}

void RenderTranceGate(const RenderPass& pass, Occurrence knob, const TranceGaterParams& params) {
    using enum GateTarget;
    TranceGate gate;
    ForEachSyncedBlock(pass, knob, [&](Block& block, const TempoTracker& tempo) {
        // The step count must be whole, so it is rounded, while the loop length is in seconds: 4
        // beats at 120 BPM give 2 s.
        gate.ProcessTranceGateBlock(block, params.pattern, knob.Linear(Wet, params.wet),
                                    knob.Rounded(Steps, params.steps), knob.Linear(Loop, tempo.Seconds(params.beats)));
    });
}

}  // namespace

void ApplyFxBitCrusher(const RenderPass& pass, const EffectSegment& segment, const BitCrusherParams& params) {
    // Returning here also guarantees at least one block's length for the count below.
    if (segment.end - segment.start < kBlockFrames)
        return;
    const auto first = static_cast<float>(segment.startValue);
    const auto changes = static_cast<float>(BlockCount(segment.end - segment.start) - 1);
    // A single block has no change to spread, so it keeps the start value and the division by zero
    // is avoided. Over 5 blocks, each of the 4 changes adds a quarter of the difference.
    const float perBlock =
        changes == 0 ? 0 : (static_cast<float>(segment.endValue) - first) * kCrusherStepsPerKnobValue / changes;
    Occurrence whole(segment);
    float index = 0;
    ForEachBlock(pass, whole, 0, [&](Block& block, std::int64_t) {
        // The index counts on even when the ramp goes unused. Adding 1 makes knob value 0 a step
        // of 1.
        const int ramped = Truncate(index++ * perBlock + first * kCrusherStepsPerKnobValue + 1);
        ProcessBitCrusherBlock(block, params.wet, HasKnobValues(segment) ? ramped : params.step);
    });
}

void ApplyTabBitCrusher(const RenderPass& pass, TabRun run, const BitCrusherParams& params) {
    std::size_t current = 0;
    // Kept across the run: a segment without knob values goes on with the last step, or with the
    // chart's if none came before.
    int step = params.step;
    // Counting from 1 puts the first crushed block one block after the run's start.
    for (std::int64_t index = 1; index <= BlockCount(run.back().end - run.front().start); ++index) {
        const std::int64_t position = run.front().start + index * kBlockFrames;
        if (const EffectSegment& segment = AdvanceTo(run, current, position); HasKnobValues(segment))
            step = Truncate(TabLevelAt(segment, position) * kCrusherStepRange + 1);
        pass.Process(position, [&](Block& block) { ProcessBitCrusherBlock(block, params.wet, step); });
    }
}

void ApplyKnobBitCrusher(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                         const BitCrusherParams& params) {
    using enum CrusherTarget;
    // The knob path renders nothing when its target is not one of the crusher's.
    if (!HasTarget(assign, Step))
        return;
    Occurrence knob(assign, curve);
    ForEachBlock(pass, knob, 1, [&](Block& block, std::int64_t) {
        ProcessBitCrusherBlock(block, knob.Linear(Wet, params.wet), knob.Rounded(Step, params.step));
    });
}

void ApplyFxSideChain(const RenderPass& pass, const EffectSegment& segment, const SideChainParams& params) {
    RenderSideChain(pass, Occurrence(segment), params);
}

void ApplyKnobSideChain(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                        const SideChainParams& params) {
    if (HasTarget(assign, SideChainTarget::Release))
        RenderSideChain(pass, {assign, curve}, params);
}

void ApplyFxTranceGater(const RenderPass& pass, const EffectSegment& segment, const TranceGaterParams& params) {
    RenderTranceGate(pass, Occurrence(segment), params);
}

void ApplyKnobTranceGater(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                          const TranceGaterParams& params) {
    if (HasTarget(assign, GateTarget::Loop))
        RenderTranceGate(pass, {assign, curve}, params);
}

}  // namespace QZSoundLibRfx
