/*
 * Renders the flanger and the pitch shifter over an FX segment or a knob's curve. Both kinds of
 * input become an Occurrence and share one render function, which asks the knob for each setting
 * and passes the chart's value along. The processors belong to the pass, so their state outlives a
 * single call.
 */
#include "sound/rfx/appliers/appliers.h"

namespace QZSoundLibRfx {
namespace {

enum class FlangerTarget { Wet = 1, Delay = 2, Rate = 3, Depth = 4, Stages = 5 };
enum class PitchTarget { Wet = 1, Semitones = 2 };

void RenderFlanger(const RenderPass& pass, Occurrence knob, const FlangerParams& params) {
    using enum FlangerTarget;
    TempoTracker tempo(pass.tempo, knob.Start());
    std::uint32_t beatsPerMeasure = pass.tempo.GetBeatsPerMeasure(knob.Start());
    for (std::int64_t position = knob.Start(); position < knob.End(); position += kBlockFrames) {
        // The measure length is looked up again only when the tracker reports a change.
        if (tempo.MoveTo(position))
            beatsPerMeasure = pass.tempo.GetBeatsPerMeasure(knob.SegmentStart());
        knob.MoveTo(position);
        // Without a tempo or a measure length the rate below would have no divisor, so such a
        // block is not rendered.
        if (!tempo.HasTempo() || beatsPerMeasure == 0)
            continue;
        // The rate is in cycles per measure, whether it comes from the chart or the knob: 4 beats
        // at 120 BPM last 2 s, so 1 cycle per measure is 0.5 Hz.
        const float measureSeconds = tempo.Seconds(static_cast<float>(beatsPerMeasure));
        const Flanger::Settings settings = {.wet = knob.Linear(Wet, params.wet),
                                            .delayMs = knob.Linear(Delay, params.delayMs),
                                            .rateHz = knob.Linear(Rate, params.cyclesPerMeasure) / measureSeconds,
                                            .depth = knob.Truncated(Depth, params.depth),
                                            .stages = knob.Linear(Stages, params.stages)};
        pass.output.StoreOutputBlock(position, pass.dsp.flanger.ProcessFlangerBlock(pass.source, position, settings));
    }
}

void RenderPitchShift(const RenderPass& pass, Occurrence knob, const PitchShifterParams& params) {
    using enum PitchTarget;
    PitchShifter& shifter = pass.dsp.pitchShifter;
    // Empty at first, so it equals no index and the first block resets the shifter too. Later
    // resets come only with a new segment, and within one the state carries on from block to
    // block.
    std::optional<std::size_t> lastSegment;
    ForEachBlock(pass, knob, 0, [&](Block& block, std::int64_t position) {
        if (knob.SegmentIndex() != lastSegment)
            shifter.ResetPitchShiftState();
        lastSegment = knob.SegmentIndex();
        shifter.ProcessPitchShiftBlock(block, pass.source, position,
                                       {knob.Linear(Wet, params.wet), knob.Linear(Semitones, params.semitones)});
    });
}

}  // namespace

void ApplyFxFlanger(const RenderPass& pass, const EffectSegment& segment, const FlangerParams& params) {
    RenderFlanger(pass, Occurrence(segment), params);
}

void ApplyKnobFlanger(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                      const FlangerParams& params) {
    if (HasTarget(assign, FlangerTarget::Stages))
        RenderFlanger(pass, {assign, curve}, params);
}

void ApplyFxPitchShifter(const RenderPass& pass, const EffectSegment& segment, const PitchShifterParams& params) {
    RenderPitchShift(pass, Occurrence(segment), params);
}

void ApplyKnobPitchShifter(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                           const PitchShifterParams& params) {
    if (HasTarget(assign, PitchTarget::Semitones))
        RenderPitchShift(pass, {assign, curve}, params);
}

}  // namespace QZSoundLibRfx
