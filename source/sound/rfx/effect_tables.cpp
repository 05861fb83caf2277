/*
 * Keeps the tables that turn effect ids into kinds and parameters, for FX effects with two passes,
 * for tab effects and for the knob ranges of each FX effect. The constructor fills in a stock set;
 * a caller can clear it, set its own entries and then call FinalizeEffects, which appends the
 * built-in ones at the next free ids. Lookups return pointers into the maps. Parameters are stored
 * as given, without range checks.
 */
#include "sound/rfx/effect_tables.h"

#include <sstream>

namespace QZSoundLibRfx {
namespace {

constexpr int kNoEffectId = -1;
constexpr int kNoIndex = -1;
constexpr int kOriginalEffectCount = 20;

// Indexed by the numeric value of EffectKind, so the order must follow the enum from 0 to 15.
constexpr const char* kKindNames[] = {"NONE",         "CHANGETRACK", "BITCRASHER",      "SHORTREPEAT",
                                      "SHORTREPEAT2", "TRANCEGATER", "FLANGER",         "TAPESCRATCH",
                                      "TAPESCRATCH2", "SIDECHAIN",   "WOBBLER",         "PITCHSHIFTER",
                                      "LPF",          "HPF",         "PITCHSHIFTER_PG", "ORIGINALEFFECT"};

template <typename Entry>
const Entry* Find(const std::map<int, Entry>& table, int id) {
    const auto found = table.find(id);
    return found == table.end() ? nullptr : &found->second;
}

/// Prints a record's fields in their order, each after a comma.
struct FieldPrinter {
    std::ostream& out;

    // The fold over the comma operator writes the fields from left to right.
    void Print(auto... fields) const { ((out << ',' << fields), ...); }

    void operator()(std::monostate) const {}
    void operator()(const FilterParams& p) const { Print(p.wet, p.minFreq, p.maxFreq, p.q); }
    void operator()(const BitCrusherParams& p) const { Print(p.wet, p.step); }
    void operator()(const ShortRepeatParams& p) const { Print(p.count, p.wet, p.beats, p.decay, p.gate, p.fade); }
    void operator()(const FlangerParams& p) const { Print(p.wet, p.delayMs, p.cyclesPerMeasure, p.depth, p.stages); }
    void operator()(const TapeScratchParams& p) const { Print(p.wet, p.slowdown, p.seconds); }
    void operator()(const SideChainParams& p) const { Print(p.wet, p.beats, p.attack, p.hold, p.release); }
    void operator()(const PitchShifterParams& p) const { Print(p.wet, p.semitones); }
    void operator()(const PitchShifterPGParams& p) const { Print(p.mix, p.semitones, p.speed); }
    void operator()(const TapeScratch2Params& p) const {
        Print(p.wet, p.slowdown, p.stopBeats, p.restartBeats, p.spinUpBeats);
    }
    void operator()(const WobblerParams& p) const {
        // Scoped enums have no stream output of their own, hence the casts to numbers.
        Print(static_cast<unsigned>(p.filterType), static_cast<unsigned>(p.shape), p.wet, p.freqA, p.freqB,
              p.cyclesPerBeat, p.q);
    }
    void operator()(const ShortRepeat2Params& p) const {
        (*this)(p.repeat);
        Print(p.preRollBeats);
    }
    // Writes 35 fields: three settings and then the 32 levels.
    void operator()(const TranceGaterParams& p) const {
        Print(p.wet, p.steps, p.beats);
        for (const std::uint32_t level : p.pattern)
            Print(level);
    }
};

void PrintSlot(std::ostream& out, const EffectSlot& slot) {
    const int kind = static_cast<int>(slot.kind);
    // Unassigned is -1 and would index before the first name, so it is caught first.
    out << ':' << kind << (slot.kind == EffectKind::Unassigned ? "ERROR" : kKindNames[kind]);
    if (slot.kind == EffectKind::None || slot.kind == EffectKind::ChangeTrack)
        out << ',';
    // A slot without parameters shows its index instead, so wave 3 of the song's own effects
    // prints as ":15ORIGINALEFFECT3". A first pass with parameters prints like
    // ":3SHORTREPEAT,4,95,2,1,0.85,0.15".
    if (std::holds_alternative<std::monostate>(slot.params))
        out << slot.index;
    std::visit(FieldPrinter{out}, slot.params);
}

}  // namespace

EffectTables::EffectTables() {
    ResetEffect(kNoEffectId);
    // The fields are wet, lowest and highest frequency, and q: here 90 percent, 400, 18000 and
    // 0.7.
    SetTabLowPass(0, {90, 400, 18000, 0.7f});
    SetTabLowPass(1, {90, 600, 15000, 5});
    SetTabHighPass(2, {90, 40, 5000, 0.7f});
    SetTabHighPass(3, {90, 40, 2000, 3});
    SetTabBitCrusher(4, {100, 8});

    SetShortRepeat(0, 0, {4, 95, 2, 1, 0.85f, 0.15f});
    SetShortRepeat(1, 0, {8, 95, 2, 1, 0.75f, 0.1f});
    // The pattern is left out, so the default table of alternating levels 32 and 4 applies.
    SetTranceGater(2, 0, {98, 8, 1});
    SetFlanger(3, 0, {75, 2, 0.5f, 90, 2});
    SetShortRepeat(4, 0, {16, 95, 2, 1, 0.87f, 0.13f});
    SetTranceGater(5, 0, {98, 4, 1});
    SetShortRepeat(6, 0, {4, 100, 4, 0.6f, 1, 0.85f});
    SetTapeScratch(7, 0, {100, 2, 0.4f});
    SetSideChain(8, 0, {90, 1, 45, 50, 60});
    SetWobbler(9, 0, {FilterType::LowPass, WobblerShape::Triangle, 80, 500, 18000, 4, 1.4f});
    SetShortRepeat(10, 0, {6, 95, 2, 1, 0.85f, 0.15f});
    SetBitCrusher(11, 0, {100, 12});
    // The inner braces hold the repeat settings; the last 0 is the pre-roll in beats.
    SetShortRepeat2(12, 0, {{16, 95, 16, 1, 0.87f, 0.13f}, 0});

    // Gives every stock effect an entry with target 0, so that the knob sweeps nothing unless a
    // line below says otherwise.
    for (const auto& [id, effect] : m_fxEffects)
        m_assigns[id] = {};
    m_assigns[3] = {{{2, 0.25f, 5}, {0, 0, 100}}};
    m_assigns[5][0] = {1, 4, 8};
    m_assigns[9][0] = {2, 500, 13000};
    m_assigns[10][0] = {1, 0, 5};
    m_assigns[11][0] = {1, 0, 12};
    m_assigns[12][0] = {1, 0, 12};
}

void EffectTables::ClearEffects() {
    m_fxEffects.clear();
    m_tabEffects.clear();
    m_assigns.clear();
}

void EffectTables::SetFx(int id, int pass, EffectKind kind, EffectParams params) {
    // A new id starts with two None passes, and the other pass of an existing id is kept. A pass
    // other than 0 or 1 makes at() throw std::out_of_range.
    m_fxEffects[id].at(pass) = {kind, kNoIndex, params};
}

void EffectTables::SetNoEffect(int id, int pass) {
    // The parameters default to an empty variant, which replaces whatever this pass held.
    SetFx(id, pass, EffectKind::None);
}

void EffectTables::SetBitCrusher(int id, int pass, const BitCrusherParams& params) {
    SetFx(id, pass, EffectKind::BitCrusher, params);
}

void EffectTables::SetShortRepeat(int id, int pass, const ShortRepeatParams& params) {
    SetFx(id, pass, EffectKind::ShortRepeat, params);
}

void EffectTables::SetShortRepeat2(int id, int pass, const ShortRepeat2Params& params) {
    SetFx(id, pass, EffectKind::ShortRepeat2, params);
}

void EffectTables::SetTranceGater(int id, int pass, const TranceGaterParams& params) {
    SetFx(id, pass, EffectKind::TranceGater, params);
}

void EffectTables::SetFlanger(int id, int pass, const FlangerParams& params) {
    SetFx(id, pass, EffectKind::Flanger, params);
}

void EffectTables::SetTapeScratch(int id, int pass, const TapeScratchParams& params) {
    SetFx(id, pass, EffectKind::TapeScratch, params);
}

void EffectTables::SetTapeScratch2(int id, int pass, const TapeScratch2Params& params) {
    SetFx(id, pass, EffectKind::TapeScratch2, params);
}

void EffectTables::SetSideChain(int id, int pass, const SideChainParams& params) {
    SetFx(id, pass, EffectKind::SideChain, params);
}

void EffectTables::SetWobbler(int id, int pass, const WobblerParams& params) {
    SetFx(id, pass, EffectKind::Wobbler, params);
}

void EffectTables::SetPitchShifter(int id, int pass, const PitchShifterParams& params) {
    SetFx(id, pass, EffectKind::PitchShifter, params);
}

void EffectTables::SetLowPassFilter(int id, int pass, const FilterParams& params) {
    // Low-pass and high-pass share FilterParams, so only the kind tells them apart.
    SetFx(id, pass, EffectKind::LowPass, params);
}

void EffectTables::SetHighPassFilter(int id, int pass, const FilterParams& params) {
    SetFx(id, pass, EffectKind::HighPass, params);
}

void EffectTables::SetPitchShifterPG(int id, int pass, const PitchShifterPGParams& params) {
    SetFx(id, pass, EffectKind::PitchShifterPG, params);
}

void EffectTables::ResetEffect(int tabId) {
    // The entry is emptied but not erased, because FinalizeEffects works out the next free id from
    // the size of the map.
    m_tabEffects[tabId] = {};
}

void EffectTables::SetTabLowPass(int tabId, const FilterParams& params) {
    m_tabEffects[tabId] = {TabEffectType::LowPass, params};
}

void EffectTables::SetTabHighPass(int tabId, const FilterParams& params) {
    m_tabEffects[tabId] = {TabEffectType::HighPass, params};
}

void EffectTables::SetTabBitCrusher(int tabId, const BitCrusherParams& params) {
    m_tabEffects[tabId] = {TabEffectType::BitCrusher, params};
}

void EffectTables::SetTabParamAssigns(std::span<const TabParamAssign> rows) {
    // Takes rows in pairs and ignores an odd one at the end: five rows fill ids 0 and 1. Ids are
    // written whether or not an FX effect exists for them.
    for (int id = 0; rows.size() >= kPassCount; ++id, rows = rows.subspan(kPassCount))
        m_assigns[id] = {rows[0], rows[1]};
}

void EffectTables::FinalizeEffects() {
    // Both maps must hold id -1 before the sizes are read below. With it, size - 1 is the first
    // free id as long as ids run from 0 without gaps; a gap would make a new entry overwrite an
    // existing one.
    ResetEffect(kNoEffectId);
    SetFx(kNoEffectId, 0, EffectKind::ChangeTrack);

    const int drivingId = static_cast<int>(m_tabEffects.size()) - 1;
    m_tabEffects[drivingId] = {TabEffectType::DrivesFxParams};
    for (int wave = 0; wave < kOriginalEffectCount; ++wave) {
        // Read anew for each wave, as the map grows by one each time. After the 13 stock effects,
        // ids 13 to 32 are given out.
        const int id = static_cast<int>(m_fxEffects.size()) - 1;
        m_fxEffects[id] = {{{EffectKind::OriginalEffect, wave}, {EffectKind::Unassigned, kNoIndex}}};
        m_assigns[id] = {};
    }
}

std::string EffectTables::DumpEffects() const {
    std::ostringstream out;
    // The map is sorted by id, so the entry for -1 comes first once FinalizeEffects has run.
    for (const auto& [id, passes] : m_fxEffects) {
        out << id;
        for (const EffectSlot& slot : passes)
            PrintSlot(out, slot);
        out << '\n';
    }
    return out.str();
}

const EffectTables::FxEffect* EffectTables::FindFx(int id) const {
    return Find(m_fxEffects, id);
}

const EffectTables::FxAssigns* EffectTables::FindAssigns(int id) const {
    // Id -1 gives null even after FinalizeEffects, which stores no knob ranges for it.
    return Find(m_assigns, id);
}

const TabEffectSlot* EffectTables::FindTab(int tabId) const {
    return Find(m_tabEffects, tabId);
}

}  // namespace QZSoundLibRfx
