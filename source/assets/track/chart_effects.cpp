/*
 * Translates a chart's effects and timeline from the form in which they were read into the form
 * the effect generator takes. CreateChartEffectGenerator clears a new generator, enters the laser
 * effects, then the FX effects by the rules of the chart's format version, and finalizes it.
 * ToRenderTimeline converts the segments that refer to those effects by number. An effect's
 * position in its list is its id, so no entry may be skipped without still using up its number.
 */
#include "assets/track/chart_effects.h"

using namespace QZSoundLibRfx;
using NYLTYPES::FxEffectKind;
using NYLTYPES::TabEffectKind;

namespace {

// Version 5 takes the legacy path with one pass; version 6 is the first to take the one with two.
constexpr std::uint32_t kFirstTwoPassVersion = 6;

// Makes the sign change explicit, as braced initialization rejects an implicit int32_t to uint32_t
// conversion as narrowing. A negative value wraps: -1 becomes 4294967295.
std::uint32_t Unsigned(std::int32_t value) {
    return static_cast<std::uint32_t>(value);
}

FilterParams Convert(const NYLTYPES::FilterValues& v) {
    return {v.wet, v.minFreq, v.maxFreq, v.q};
}

BitCrusherParams Convert(const NYLTYPES::BitCrusherValues& v) {
    return {v.wet, v.step};
}

// The Convert overloads fill their results by position, so the order of the values must match the
// target struct, not the source. Here `count` is the only one that changes type.
ShortRepeatParams Convert(const NYLTYPES::ShortRepeatValues& v) {
    return {Unsigned(v.count), v.wet, v.beats, v.decay, v.gate, v.fade};
}

ShortRepeat2Params Convert(const NYLTYPES::ShortRepeat2Values& v) {
    // The cast selects the overload for the base values. Without it this same function would be
    // the better match and would call itself.
    return {Convert(static_cast<const NYLTYPES::ShortRepeatValues&>(v)), v.preRollBeats};
}

TranceGaterParams Convert(const NYLTYPES::TranceGaterValues& v) {
    // The chart's values carry no gate pattern, so the default table is supplied here.
    return {v.wet, Unsigned(v.steps), v.beats, DefaultTranceGateTable};
}

FlangerParams Convert(const NYLTYPES::FlangerValues& v) {
    return {v.wet, v.delayMs, v.cyclesPerMeasure, Unsigned(v.depth), v.stages};
}

TapeScratchParams Convert(const NYLTYPES::TapeScratchValues& v) {
    return {v.wet, v.slowdown, v.seconds};
}

TapeScratch2Params Convert(const NYLTYPES::TapeScratch2Values& v) {
    return {v.wet, v.slowdown, v.stopBeats, v.restartBeats, v.spinUpBeats};
}

SideChainParams Convert(const NYLTYPES::SideChainValues& v) {
    return {v.wet, v.beats, Unsigned(v.attack), Unsigned(v.hold), Unsigned(v.release)};
}

// The two selectors are converted without a range check, and come first as the target expects
// them.
WobblerParams Convert(const NYLTYPES::WobblerValues& v) {
    return {FilterType{Unsigned(v.filterType)},
            WobblerShape{Unsigned(v.shape)},
            v.wet,
            v.freqA,
            v.freqB,
            v.cyclesPerBeat,
            v.q};
}

PitchShifterParams Convert(const NYLTYPES::PitchShifterValues& v) {
    return {v.wet, v.semitones};
}

PitchShifterPGParams Convert(const NYLTYPES::PitchShifterPGValues& v) {
    return {v.mix, v.semitones, v.speed};
}

// Reads only the block that belongs to the kind. None, and any number outside the known kinds,
// resets the id, so the slot is still accounted for.
void SetTabEffect(EffectTables& tables, int id, const NYLTYPES::TabEffectInfo& effect) {
    switch (effect.kind) {
        case TabEffectKind::LowPass: return tables.SetTabLowPass(id, Convert(effect.lowPass));
        case TabEffectKind::HighPass: return tables.SetTabHighPass(id, Convert(effect.highPass));
        case TabEffectKind::BitCrusher: return tables.SetTabBitCrusher(id, Convert(effect.bitCrusher));
        default: return tables.ResetEffect(id);
    }
}

// The pass chooses the kind, but the values come from the one block of that kind. If both slots
// are Flanger, both passes get the same flanger values.
void SetFxEffect(EffectTables& tables, int id, int pass, const NYLTYPES::FxEffectInfo& effect) {
    switch (effect.kind[pass]) {
        case FxEffectKind::ShortRepeat: return tables.SetShortRepeat(id, pass, Convert(effect.shortRepeat));
        case FxEffectKind::TranceGater: return tables.SetTranceGater(id, pass, Convert(effect.tranceGater));
        case FxEffectKind::Flanger: return tables.SetFlanger(id, pass, Convert(effect.flanger));
        case FxEffectKind::TapeScratch: return tables.SetTapeScratch(id, pass, Convert(effect.tapeScratch));
        case FxEffectKind::SideChain: return tables.SetSideChain(id, pass, Convert(effect.sideChain));
        case FxEffectKind::Wobbler: return tables.SetWobbler(id, pass, Convert(effect.wobbler));
        case FxEffectKind::BitCrusher: return tables.SetBitCrusher(id, pass, Convert(effect.bitCrusher));
        case FxEffectKind::ShortRepeat2: return tables.SetShortRepeat2(id, pass, Convert(effect.shortRepeat2));
        case FxEffectKind::PitchShifter: return tables.SetPitchShifter(id, pass, Convert(effect.pitchShifter));
        case FxEffectKind::TapeScratch2: return tables.SetTapeScratch2(id, pass, Convert(effect.tapeScratch2));
        case FxEffectKind::LowPass: return tables.SetLowPassFilter(id, pass, Convert(effect.lowPass));
        case FxEffectKind::HighPass: return tables.SetHighPassFilter(id, pass, Convert(effect.highPass));
        case FxEffectKind::PitchShifterPG: return tables.SetPitchShifterPG(id, pass, Convert(effect.pitchShifterPG));
        default: return tables.SetNoEffect(id, pass);
    }
}

// Sets pass 0 from the first slot and does not look at the second. Kinds are compared by number:
// PitchShifter, 9, is still accepted, while TapeScratch2, 10, becomes no effect.
void SetUpLegacyChartEffects(EffectTables& tables, const NYLTYPES::NylData& chart) {
    for (int id = 0; const auto& effect : chart.fxEffects) {
        // Both branches advance the id, so a rejected effect does not shift the ones after it.
        if (effect.kind[0] > FxEffectKind::PitchShifter)
            tables.SetNoEffect(id++, 0);
        else
            SetFxEffect(tables, id++, 0, effect);
    }
}

void SetUpChartEffects(EffectTables& tables, const NYLTYPES::NylData& chart) {
    for (int id = 0; id < std::ssize(chart.fxEffects); ++id) {
        // Both passes are set for every effect; a slot of kind None is entered as no effect.
        for (int pass = 0; pass < kPassCount; ++pass)
            SetFxEffect(tables, id, pass, chart.fxEffects[id]);
    }
    std::vector<TabParamAssign> rows;
    // The row's own `index` is not handed on; the rows keep the order of the chart's list.
    for (const NYLTYPES::TabParamAssign& row : chart.tabParamAssigns)
        rows.push_back({Unsigned(row.param), row.valueA, row.valueB});
    tables.SetTabParamAssigns(rows);
}

// Keeps the records' order and count. Start and end samples pass unchanged, while the values and
// the effect number become unsigned.
SegmentList ToSegments(const std::vector<NYLTYPES::TimelineRecord>& records) {
    SegmentList segments;
    for (const auto& r : records)
        segments.push_back(
            {r.startSample, r.endSample, Unsigned(r.startValue), Unsigned(r.endValue), Unsigned(r.effect)});
    return segments;
}

}  // namespace

std::shared_ptr<CRfxEffectedAudioGenerator> CreateChartEffectGenerator(const NYLTYPES::NylData& chart) {
    auto generator = CreateTrackEffectGenerator();
    // Clearing comes before any effect is entered and finalizing after the last one, so nothing
    // may be set outside these two calls.
    generator->ClearEffects();
    // Ids count from 0 here and again for the FX effects, each following its own list.
    for (int id = 0; const auto& effect : chart.tabEffects)
        SetTabEffect(*generator, id++, effect);
    if (Unsigned(chart.formatVersion) < kFirstTwoPassVersion)
        SetUpLegacyChartEffects(*generator, chart);
    else
        SetUpChartEffects(*generator, chart);
    generator->FinalizeEffects();
    return generator;
}

namespace assets {

EffectTimeline ToRenderTimeline(const NYLTYPES::EffectTimeline& timeline) {
    // Left and right FX buttons become lists A and B, lasers the tab list and the automatic tabs
    // the knob list. Designated initializers must keep the order in which the target declares its
    // members.
    EffectTimeline result{.fxListA = ToSegments(timeline.fxLeftTimeline),
                          .fxListB = ToSegments(timeline.fxRightTimeline),
                          .tabList = ToSegments(timeline.laserTimeline),
                          .knobFxList = ToSegments(timeline.autoTabTimeline)};
    // Tempo and meter changes go to separate lists, each entry with the sample at which it takes
    // effect.
    for (const auto& tempo : timeline.tempoTimeline)
        result.tempo.tempoList.push_back({Unsigned(tempo.sample), tempo.bpm});
    for (const auto& meter : timeline.meterTimeline)
        result.tempo.beatList.push_back(
            {Unsigned(meter.sample), Unsigned(meter.numerator), Unsigned(meter.denominator)});
    return result;
}

}  // namespace assets
