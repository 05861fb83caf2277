/*
 * Renders the repeat and tape-stop effects for one occurrence, given either by an FX segment or by
 * a knob curve. Both entries of an effect wrap their span in an Occurrence and share one renderer,
 * which reads each block from the source, runs it through the repeater or tape in `pass.dsp` and
 * stores it as a patch. That state runs on from block to block, so a renderer restarts it before
 * its first block and takes the blocks in order. The track itself is not written here.
 */
#include <algorithm>

#include "sound/rfx/appliers/appliers.h"

namespace QZSoundLibRfx {
namespace {

// The chart's target number is compared with these values, so they must keep their numbers. A
// target of 0 passes HasTarget but matches none of them, and the effect then runs on its own
// settings.
enum class RepeatTarget { Count = 1, Wet = 2, Cycle = 3, Decay = 4, Gate = 5, Fade = 6 };
// Both tape effects share these, but the first ends at Stop, so a target of 4 or 5 drops it
// altogether.
enum class TapeTarget { Wet = 1, Slowdown = 2, Stop = 3, Restart = 4, SpinUp = 5 };

/// The cycles begin `lead` frames early, but only blocks within the occurrence are kept.
void RenderRepeats(const RenderPass& pass, Occurrence knob, const ShortRepeatParams& params, std::int64_t lead) {
    using enum RepeatTarget;
    // The tempo at the start also serves the blocks of the lead, since the tracker moves only
    // forwards.
    TempoTracker tempo(pass.tempo, knob.Start());
    std::optional<int> lastCount;
    for (std::int64_t position = knob.Start() - lead; position < knob.End(); position += kBlockFrames) {
        tempo.MoveTo(position);
        knob.MoveTo(position);
        if (!tempo.HasTempo())
            continue;
        const Repeater::Settings settings = {.wet = knob.Linear(Wet, params.wet),
                                             .cycleSeconds = knob.Linear(Cycle, tempo.Seconds(params.beats)),
                                             .decay = knob.Linear(Decay, params.decay),
                                             .count = knob.Rounded(Count, params.count),
                                             .gate = knob.Linear(Gate, params.gate),
                                             .fade = knob.Linear(Fade, params.fade)};
        // The empty count differs from any number, so the first block rendered restarts the
        // repeater; after that only a change in the rounded count does.
        if (settings.count != lastCount)
            pass.dsp.repeater.Restart();
        lastCount = settings.count;

        Block block = pass.source.LoadInputBlock(position);
        pass.dsp.repeater.ProcessRepeatBlock(block, settings);
        // Blocks of the lead run through the repeater without being stored. With a lead of 1000,
        // blocks begin at -1000, -488 and 24 from the start, so the first one kept is at 24.
        if (position >= knob.Start())
            pass.output.StoreOutputBlock(position, block);
    }
}

void RenderRepeatsOnGrid(const RenderPass& pass, Occurrence knob, const ShortRepeatParams& params) {
    RenderRepeats(pass, knob, params, pass.tempo.GetBeatOffset(knob.Start(), params.beats));
}

void RenderRepeatsWithPreRoll(const RenderPass& pass, Occurrence knob, const ShortRepeat2Params& params) {
    const TempoTracker tempo(pass.tempo, knob.Start());
    // At 120 BPM a beat is 22050 frames, so half a beat of pre-roll gives 11025; without a tempo
    // there is no pre-roll.
    const int framesPerBeat = tempo.HasTempo() ? Truncate(tempo.Seconds(1) * kFramesPerSecond) : 0;
    const std::int64_t preRoll = Truncate(static_cast<float>(framesPerBeat) * params.preRollBeats);
    // The cap keeps a huge beat count from running the loop over far more blocks than the track
    // has.
    RenderRepeats(pass, knob, params.repeat, std::min(preRoll, pass.source.FrameCount()));
}

void RenderTapeStop(const RenderPass& pass, Occurrence knob, const TapeScratchParams& params) {
    using enum TapeTarget;
    pass.dsp.tape.BeginStop();
    ForEachBlock(pass, knob, 0, [&](Block& block, std::int64_t) {
        pass.dsp.tape.ProcessTapeStopBlock(block, {knob.Linear(Wet, params.wet), knob.Linear(Slowdown, params.slowdown),
                                                   knob.Linear(Stop, params.seconds)});
    });
}

/// The tempo is read `tempoLag` frames before each block.
void RenderTapeStopStart(const RenderPass& pass, Occurrence knob, const TapeScratch2Params& params, int tempoLag) {
    using enum TapeTarget;
    TempoTracker tempo(pass.tempo, knob.Start());
    pass.dsp.tape.BeginStopStart();
    for (std::int64_t position = knob.Start(); position < knob.End(); position += kBlockFrames) {
        // With a lag of 512, a tempo change at frame 1000 of an occurrence starting at 0 is taken
        // up at block 1536 instead of 1024.
        tempo.MoveTo(position - tempoLag);
        knob.MoveTo(position);
        if (!tempo.HasTempo())
            continue;
        const Tape::StopStartSettings settings = {
            .wet = knob.Linear(Wet, params.wet),
            .slowdown = knob.Linear(Slowdown, params.slowdown),
            .stopSeconds = knob.Linear(Stop, tempo.Seconds(params.stopBeats)),
            .restartSeconds = knob.Linear(Restart, tempo.Seconds(params.restartBeats)),
            .spinUpSeconds = knob.Linear(SpinUp, tempo.Seconds(params.spinUpBeats))};
        pass.Process(position, [&](Block& block) {
            pass.dsp.tape.ProcessTapeStopStartBlock(block, pass.source, position, settings);
        });
    }
}

}  // namespace

// Only the repeats run blocks ahead of their start, so the other effects answer 0.
std::int64_t GetLongestLead(const EffectParams& params, const TempoMap& tempo) {
    if (const auto* repeat = std::get_if<ShortRepeatParams>(&params))
        return tempo.GetLongestFrames(repeat->beats);
    if (const auto* repeat = std::get_if<ShortRepeat2Params>(&params))
        return tempo.GetLongestFrames(repeat->preRollBeats);
    return 0;
}

void ApplyFxShortRepeat(const RenderPass& pass, const EffectSegment& segment, const ShortRepeatParams& params) {
    RenderRepeatsOnGrid(pass, Occurrence(segment), params);
}

void ApplyKnobShortRepeat(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                          const ShortRepeatParams& params) {
    if (HasTarget(assign, RepeatTarget::Fade))
        RenderRepeatsOnGrid(pass, {assign, curve}, params);
}

void ApplyFxShortRepeat2(const RenderPass& pass, const EffectSegment& segment, const ShortRepeat2Params& params) {
    RenderRepeatsWithPreRoll(pass, Occurrence(segment), params);
}

void ApplyKnobShortRepeat2(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                           const ShortRepeat2Params& params) {
    if (HasTarget(assign, RepeatTarget::Fade))
        RenderRepeatsWithPreRoll(pass, {assign, curve}, params);
}

void ApplyFxTapeScratch(const RenderPass& pass, const EffectSegment& segment, const TapeScratchParams& params) {
    RenderTapeStop(pass, Occurrence(segment), params);
}

void ApplyKnobTapeScratch(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                          const TapeScratchParams& params) {
    if (HasTarget(assign, TapeTarget::Stop))
        RenderTapeStop(pass, {assign, curve}, params);
}

void ApplyFxTapeScratch2(const RenderPass& pass, const EffectSegment& segment, const TapeScratch2Params& params) {
    RenderTapeStopStart(pass, Occurrence(segment), params, kBlockFrames);
}

void ApplyKnobTapeScratch2(const RenderPass& pass, const TabParamAssign& assign, KnobCurve curve,
                           const TapeScratch2Params& params) {
    if (HasTarget(assign, TapeTarget::SpinUp))
        RenderTapeStopStart(pass, {assign, curve}, params, 0);
}

}  // namespace QZSoundLibRfx
