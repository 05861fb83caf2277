#pragma once

#include "sound/rfx/appliers/render_pass.h"

namespace QZSoundLibRfx {

// An effect over an FX segment, with the chart's parameters.
void ApplyFxLowPass(const RenderPass&, const EffectSegment&, const FilterParams&);
void ApplyFxHighPass(const RenderPass&, const EffectSegment&, const FilterParams&);
void ApplyFxWobbler(const RenderPass&, const EffectSegment&, const WobblerParams&);
void ApplyFxBitCrusher(const RenderPass&, const EffectSegment&, const BitCrusherParams&);
void ApplyFxSideChain(const RenderPass&, const EffectSegment&, const SideChainParams&);
void ApplyFxTranceGater(const RenderPass&, const EffectSegment&, const TranceGaterParams&);
void ApplyFxShortRepeat(const RenderPass&, const EffectSegment&, const ShortRepeatParams&);
void ApplyFxShortRepeat2(const RenderPass&, const EffectSegment&, const ShortRepeat2Params&);
void ApplyFxTapeScratch(const RenderPass&, const EffectSegment&, const TapeScratchParams&);
void ApplyFxTapeScratch2(const RenderPass&, const EffectSegment&, const TapeScratch2Params&);
void ApplyFxFlanger(const RenderPass&, const EffectSegment&, const FlangerParams&);
void ApplyFxPitchShifter(const RenderPass&, const EffectSegment&, const PitchShifterParams&);
void ApplyFxPitchShifterPg(const RenderPass&, const EffectSegment&, const PitchShifterPGParams&);

// The same with one parameter following a knob.
void ApplyKnobLowPass(const RenderPass&, const TabParamAssign&, KnobCurve, const FilterParams&);
void ApplyKnobHighPass(const RenderPass&, const TabParamAssign&, KnobCurve, const FilterParams&);
void ApplyKnobWobbler(const RenderPass&, const TabParamAssign&, KnobCurve, const WobblerParams&);
void ApplyKnobBitCrusher(const RenderPass&, const TabParamAssign&, KnobCurve, const BitCrusherParams&);
void ApplyKnobSideChain(const RenderPass&, const TabParamAssign&, KnobCurve, const SideChainParams&);
void ApplyKnobTranceGater(const RenderPass&, const TabParamAssign&, KnobCurve, const TranceGaterParams&);
void ApplyKnobShortRepeat(const RenderPass&, const TabParamAssign&, KnobCurve, const ShortRepeatParams&);
void ApplyKnobShortRepeat2(const RenderPass&, const TabParamAssign&, KnobCurve, const ShortRepeat2Params&);
void ApplyKnobTapeScratch(const RenderPass&, const TabParamAssign&, KnobCurve, const TapeScratchParams&);
void ApplyKnobTapeScratch2(const RenderPass&, const TabParamAssign&, KnobCurve, const TapeScratch2Params&);
void ApplyKnobFlanger(const RenderPass&, const TabParamAssign&, KnobCurve, const FlangerParams&);
void ApplyKnobPitchShifter(const RenderPass&, const TabParamAssign&, KnobCurve, const PitchShifterParams&);
void ApplyKnobPitchShifterPg(const RenderPass&, const TabParamAssign&, KnobCurve, const PitchShifterPGParams&);

/// The most frames before an occurrence's start that an effect of these parameters reads: a repeat's cycles begin on
/// its grid or its pre-roll early, each the longer the slower the tempo.
std::int64_t GetLongestLead(const EffectParams& params, const TempoMap& tempo);

// The knobs' own effects, over a run of at least one block.
void ApplyTabLowPass(const RenderPass&, TabRun, const FilterParams&);
void ApplyTabHighPass(const RenderPass&, TabRun, const FilterParams&);
void ApplyTabBitCrusher(const RenderPass&, TabRun, const BitCrusherParams&);

}  // namespace QZSoundLibRfx
