/*
 * Fills the chart's effect tables from four kinds of section. Rows of the tab and FX tables begin
 * with a kind number that selects which struct the remaining values go into, and values that a row
 * leaves out keep their defaults. The tab, FX and parameter tables are cleared before reading, so
 * a later section of the same kind replaces an earlier one, while reverb rows are added to those
 * already there.
 */
#include <cstddef>

#include "chart/reader/row_scanner.h"
#include "chart/reader/sections.h"

namespace NYLTYPES {
namespace {

/// Reads the values after an effect row's kind. Those that are missing keep what they held.
template <typename... Values>
void ReadValues(std::string_view row, Values&... values) {
    // Read only to step over the first value, which the caller has already used to pick the
    // struct. The result of the scan is ignored, which is what lets a short row pass.
    int32_t kind = 0;
    RowScanner(row).List(kind, values...);
}

// clang-format off
void Read(std::string_view row, FilterValues& v) { ReadValues(row, v.wet, v.minFreq, v.maxFreq, v.q); }
// The order of the arguments is the order of the columns: after the kind, "50, 4" sets `wet` to 50
// and `step` to 4. Swapping two of them would still compile and would misread every such row.
void Read(std::string_view row, BitCrusherValues& v) { ReadValues(row, v.wet, v.step); }
void Read(std::string_view row, TranceGaterValues& v) { ReadValues(row, v.wet, v.steps, v.beats); }
void Read(std::string_view row, TapeScratchValues& v) { ReadValues(row, v.wet, v.slowdown, v.seconds); }
void Read(std::string_view row, SideChainValues& v) { ReadValues(row, v.wet, v.beats, v.attack, v.hold, v.release); }
void Read(std::string_view row, PitchShifterValues& v) { ReadValues(row, v.wet, v.semitones); }
void Read(std::string_view row, PitchShifterPGValues& v) { ReadValues(row, v.mix, v.semitones, v.speed); }
// clang-format on

void Read(std::string_view row, ShortRepeatValues& v) {
    ReadValues(row, v.count, v.wet, v.beats, v.decay, v.gate, v.fade);
}

void Read(std::string_view row, ShortRepeat2Values& v) {
    // The first six values are laid out as for ShortRepeatValues, with one more at the end.
    ReadValues(row, v.count, v.wet, v.beats, v.decay, v.gate, v.fade, v.preRollBeats);
}

void Read(std::string_view row, FlangerValues& v) {
    ReadValues(row, v.wet, v.delayMs, v.cyclesPerMeasure, v.depth, v.stages);
}

void Read(std::string_view row, TapeScratch2Values& v) {
    ReadValues(row, v.wet, v.slowdown, v.stopBeats, v.restartBeats, v.spinUpBeats);
}

void Read(std::string_view row, WobblerValues& v) {
    // The filter type and the shape come before `wet` here, unlike in the other filter rows.
    ReadValues(row, v.filterType, v.shape, v.wet, v.freqA, v.freqB, v.cyclesPerBeat, v.q);
}

void ReadFxSlot(std::string_view row, FxEffectKind kind, size_t slot, FxEffectInfo& effect) {
    // Only the kind is stored per slot. The values lie in one struct per kind, which the slots of
    // an entry share.
    effect.kind[slot] = kind;
    switch (kind) {
        case FxEffectKind::None: break;
        case FxEffectKind::ShortRepeat: return Read(row, effect.shortRepeat);
        case FxEffectKind::TranceGater: return Read(row, effect.tranceGater);
        case FxEffectKind::Flanger: return Read(row, effect.flanger);
        case FxEffectKind::TapeScratch: return Read(row, effect.tapeScratch);
        case FxEffectKind::SideChain: return Read(row, effect.sideChain);
        case FxEffectKind::Wobbler: return Read(row, effect.wobbler);
        case FxEffectKind::BitCrusher: return Read(row, effect.bitCrusher);
        case FxEffectKind::ShortRepeat2: return Read(row, effect.shortRepeat2);
        case FxEffectKind::PitchShifter: return Read(row, effect.pitchShifter);
        case FxEffectKind::TapeScratch2: return Read(row, effect.tapeScratch2);
        case FxEffectKind::LowPass: return Read(row, effect.lowPass);
        case FxEffectKind::HighPass: return Read(row, effect.highPass);
        case FxEffectKind::PitchShifterPG: return Read(row, effect.pitchShifterPG);
    }
}

// ReadFxEffects treats any kind above this as unknown. The comparison works on the enum's numeric
// values, so a new kind must be numbered with these limits in mind.
FxEffectKind HighestFxKind(Dialect dialect) {
    switch (dialect) {
        case Dialect::Version10: return FxEffectKind::PitchShifterPG;
        case Dialect::Version6: return FxEffectKind::TapeScratch2;
        default: return FxEffectKind::PitchShifter;
    }
}

}  // namespace

void ReadTabEffects(const Section& section) {
    section.chart.tabEffects.clear();
    for (const std::string_view row : section.rows) {
        TabEffectInfo effect;
        RowScanner(row).Columns(effect.kind);
        // In the default case `continue` applies to the row loop and not to the switch, so a row
        // of any other kind is dropped before the push.
        switch (effect.kind) {
            case TabEffectKind::LowPass: Read(row, effect.lowPass); break;
            case TabEffectKind::HighPass: Read(row, effect.highPass); break;
            case TabEffectKind::BitCrusher: Read(row, effect.bitCrusher); break;
            default: continue;
        }
        section.chart.tabEffects.push_back(effect);
    }
}

void ReadFxEffects(const Section& section) {
    // From version 6 an entry takes two rows, and a row of an unknown kind is an empty slot.
    const bool hasTwoSlots = section.dialect >= Dialect::Version6;
    section.chart.fxEffects.clear();

    // These two live across rows, since an entry may be built from two of them.
    FxEffectInfo effect;
    size_t slot = 0;
    for (const std::string_view row : section.rows) {
        const auto kind = LeadingNumber<FxEffectKind>(row);
        const bool isKnown = kind && *kind > FxEffectKind::None && *kind <= HighestFxKind(section.dialect);
        // A row without a leading number is passed over and uses up no slot. A number of unknown
        // kind is passed over only before version 6; from then on it takes a slot and leaves it
        // empty, so that the rows after it still pair up correctly.
        if (!kind || (!isKnown && !hasTwoSlots))
            continue;
        if (isKnown)
            ReadFxSlot(row, *kind, slot, effect);
        // With two slots the first row raises `slot` to 1 and waits, and the second raises it to 2
        // and lets the entry through. With one slot the left side is false, `slot` stays 0 and
        // each accepted row is an entry of its own.
        if (hasTwoSlots && ++slot < effect.kind.size())
            continue;
        section.chart.fxEffects.push_back(effect);
        // Without this reset the next entry would inherit kinds and values that its own rows leave
        // out.
        effect = {};
        slot = 0;
    }
}

void ReadTabParamAssigns(const Section& section) {
    section.chart.tabParamAssigns.clear();
    for (const std::string_view row : section.rows) {
        TabParamAssign assign;
        // Unlike an effect row, an assignment is kept only if the scan of its four values
        // succeeds.
        if (RowScanner(row).List(assign.index, assign.param, assign.valueA, assign.valueB))
            section.chart.tabParamAssigns.push_back(assign);
    }
}

void ReadReverbParams(const Section& section) {
    for (const std::string_view row : section.rows) {
        ReverbParam reverb;
        auto& values = reverb.values;
        // The position and all four values are read in one chain, so a failure in any part drops
        // the row.
        if (RowScanner(row).Position(reverb.pos).Columns(values[0], values[1], values[2], values[3]))
            section.chart.reverbParams.push_back(reverb);
    }
}

}  // namespace NYLTYPES
