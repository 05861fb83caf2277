// The tilt modes and the three lists that notes point into: tab effects, effect-button effects and
// tab parameter assignments. The lists are the source charts' lists one after another.
#include <algorithm>

#include "generator/nyldj/chart_assembly.h"
#include "generator/nyldj/chart_rows.h"
#include "platform/text/format.h"

namespace NylDj {
namespace {

using NYLTYPES::FxEffectInfo;
using NYLTYPES::FxEffectKind;
using NYLTYPES::NylData;
using NYLTYPES::TabEffectKind;
using NYLTYPES::TiltInfo;

// CountFxSlots never counts a chart below this, and the version 1.1 section pads shorter lists to
// it.
constexpr size_t kMinimumFxSlots = 12;
// From 13 effects on, version 1 puts two effects into each slot; with 12 or fewer, each effect has
// a slot of its own.
constexpr size_t kVer1PairedSlots = 13;
// The first column of a parameter row is raised by this much for each source id, so the rows of
// source 2 start at 24.
constexpr int32_t kTabParamBasePerSource = 12;
constexpr int kDefaultTabParamAssigns = 24;

/// One side of an effect slot in the row format of its kind.
std::string FormatFxSide(const FxEffectInfo& e, FxEffectKind kind, bool ver1) {
    // The kind's number is the first column. The caller's kind, not e.kind, decides which member
    // is read, so one effect can be formatted once for each of its two sides.
    const int k = static_cast<int>(kind);
    switch (kind) {
        case FxEffectKind::ShortRepeat: {
            const auto& v = e.shortRepeat;
            return FormatString("%d, \t%d, \t%f, \t%f, \t%f, \t%f, \t%f", k, v.count, v.wet, v.beats, v.decay, v.gate,
                                v.fade);
        }
        case FxEffectKind::TranceGater: {
            const auto& v = e.tranceGater;
            return FormatString("%d,\t%f,\t%d,\t%f", k, v.wet, v.steps, v.beats);
        }
        case FxEffectKind::Flanger: {
            const auto& v = e.flanger;
            return FormatString("%d,\t%f,\t%f,\t%f,\t%d,\t%f", k, v.wet, v.delayMs, v.cyclesPerMeasure, v.depth,
                                v.stages);
        }
        case FxEffectKind::TapeScratch: {
            const auto& v = e.tapeScratch;
            return FormatString("%d,\t%f,\t%f,\t%f", k, v.wet, v.slowdown, v.seconds);
        }
        case FxEffectKind::SideChain: {
            const auto& v = e.sideChain;
            return FormatString("%d,\t%f,\t%f,\t%d,\t%d,\t%d", k, v.wet, v.beats, v.attack, v.hold, v.release);
        }
        case FxEffectKind::Wobbler: {
            const auto& v = e.wobbler;
            return FormatString("%d,\t%d,\t%d,\t%f,\t%f,\t%f,\t%f,\t%f", k, v.filterType, v.shape, v.wet, v.freqA,
                                v.freqB, v.cyclesPerBeat, v.q);
        }
        case FxEffectKind::BitCrusher: return FormatString("%d,\t%f,\t%d", k, e.bitCrusher.wet, e.bitCrusher.step);
        case FxEffectKind::ShortRepeat2: {
            const auto& v = e.shortRepeat2;
            return FormatString("%d,\t%d,\t%f,\t%f,\t%f,\t%f,\t%f,\t%f", k, v.count, v.wet, v.beats, v.decay, v.gate,
                                v.fade, v.preRollBeats);
        }
        case FxEffectKind::PitchShifter:
            return FormatString("%d,\t%f,\t%f", k, e.pitchShifter.wet, e.pitchShifter.semitones);
        case FxEffectKind::TapeScratch2: {
            const auto& v = e.tapeScratch2;
            return FormatString("%d,\t%f,\t%f,\t%f,\t%f,\t%f", k, v.wet, v.slowdown, v.stopBeats, v.restartBeats,
                                v.spinUpBeats);
        }
        case FxEffectKind::LowPass:
        case FxEffectKind::HighPass: {
            // Both filters have the same fields and row format, so only the kind's number and the
            // member differ.
            const auto& v = kind == FxEffectKind::LowPass ? e.lowPass : e.highPass;
            return FormatString("%d,\t%f,\t%f,\t%f,\t%f", k, v.wet, v.minFreq, v.maxFreq, v.q);
        }
        case FxEffectKind::PitchShifterPG: {
            // Version 1 gets no row for this kind: the break leads to the plain "0" below.
            if (ver1)
                break;
            const auto& v = e.pitchShifterPG;
            return FormatString("%d,\t%f,\t%f,\t%f", k, v.mix, v.semitones, v.speed);
        }
        case FxEffectKind::None: break;
    }
    // Reached by None, by PitchShifterPG in version 1 and by any value without a case. It must not
    // be empty, because the line stands for one side of a slot.
    return "0";
}

// A slot is always a left line, a right line and a blank line, so a side without an effect is
// passed as "0".
void AppendFxSlot(std::string& text, const std::string& left, const std::string& right) {
    text += left + "\n" + right + "\n\n";
}

// Adds the tilt rows of one group. Start and end are positions in the source chart, and delta is
// added to the measure to reach the new chart.
void CopyTiltModes(std::vector<TiltInfo>& rows, const NylData* chart, EventPos start, const EventPos& end,
                   uint32_t delta) {
    const auto shifted = [delta](EventPos pos) {
        pos.measure += delta;
        return pos;
    };
    // Without a chart or tilt rows the group opens with mode 0, so that the mode of the group
    // before does not run on into it.
    if (!chart || chart->tiltModes.empty()) {
        rows.push_back({shifted(start), 0});
        return;
    }
    const auto& modes = chart->tiltModes;
    // Searching from the back finds the last row at or before the start, which is the mode in
    // force there; this relies on rows in ascending order. When all rows come later, no row is
    // written for the start.
    const auto atStart = std::find_if(modes.rbegin(), modes.rend(), [&](const TiltInfo& t) { return t.pos <= start; });
    if (atStart != modes.rend())
        rows.push_back({shifted(start), atStart->mode});
    for (const TiltInfo& t : modes) {
        // Both ends are exclusive: a row exactly at the start is already covered by atStart, and
        // one at the end belongs to the next group.
        if (t.pos > start && t.pos < end)
            rows.push_back({shifted(t.pos), t.mode});
    }
}

}  // namespace

// Handles the segments as groups that each open with a segment marked first, and copies each
// group's modes in a single pass. The last segment only serves as an end, so fewer than two
// segments give an empty section.
void WriteTiltModes(const ChartAssembly& a, std::string& text) {
    const auto& segments = a.Segments();
    std::vector<TiltInfo> rows;
    for (size_t i = 0; i + 1 < segments.size();) {
        size_t j = i + 1;
        // Extends the group over the segments that continue it; j stops at the next first segment
        // or at the open end.
        while (j + 1 < segments.size() && !segments[j].first)
            ++j;
        const TrackSegment& s = segments[i];
        const TrackSegment& e = segments[j];
        // Unsigned, and may wrap when the source measure is the larger one. With measure 10 in the
        // new chart and 42 in the source, adding delta to source measure 45 still gives 13.
        const uint32_t delta = s.pos.measure - s.sourcePos.measure;
        // Only the measure is converted to the source's count; beat and tick stay those of the new
        // chart, matching the shift by whole measures.
        EventPos start = s.pos;
        start.measure = s.sourcePos.measure;
        EventPos end = e.pos;
        end.measure -= delta;
        CopyTiltModes(rows, a.ChartOf(s), start, end, delta);
        i = j;
    }
    // Drops rows that repeat the mode before them, so modes 0, 0, 1, 1, 0 become 0, 1, 0. Going
    // backwards keeps the remaining indexes valid after an erase.
    for (size_t i = rows.size(); i-- > 1;) {
        if (rows[i].mode == rows[i - 1].mode)
            rows.erase(rows.begin() + static_cast<ptrdiff_t>(i));
    }
    OpenSection(text, "TILT MODE INFO");
    for (const TiltInfo& row : rows) {
        AppendFormat(text, "%03d,%02d,%02d\t%d\n", static_cast<int>(row.pos.measure), static_cast<int>(row.pos.beat),
                     static_cast<int>(row.pos.tick), row.mode);
    }
    CloseSection(text);
}

// Each section walks source ids upwards from 0 and stops at the first id without a source, then
// takes the parts by index. CountFxSlots and CountTabEffects follow the same chart order, so a
// change of order here has to be made there too.
void WriteEffectSections(const ChartAssembly& a, std::string& text) {
    const bool debug = a.IsDebug();
    OpenSection(text, "TAB EFFECT INFO");
    for (uint32_t id = 0; const SourceCharts* source = a.FindSource(id); ++id) {
        const std::string name = a.GetSourceName(id);
        for (uint32_t part = 0; part < source->charts.size(); ++part) {
            const NylData* chart = source->charts[part].get();
            // Such a chart leaves no trace in the section, not even a comment, and CountTabEffects
            // gives it 0.
            if (!chart || chart->tabEffects.empty())
                continue;
            AppendChartComment(text, debug, name, part);
            for (const NYLTYPES::TabEffectInfo& e : chart->tabEffects) {
                const auto& filter = e.kind == TabEffectKind::HighPass ? e.highPass : e.lowPass;
                switch (e.kind) {
                    case TabEffectKind::LowPass:
                    case TabEffectKind::HighPass:
                        AppendFormat(text, "%d,\t%f,\t%f,\t%f,\t%f\n", static_cast<int>(e.kind), filter.wet,
                                     filter.minFreq, filter.maxFreq, filter.q);
                        break;
                    case TabEffectKind::BitCrusher:
                        AppendFormat(text, "%d,\t%f,\t%d\n", static_cast<int>(e.kind), e.bitCrusher.wet,
                                     e.bitCrusher.step);
                        break;
                    // An effect of another kind still takes a row, which keeps the row count equal
                    // to the list's size as CountTabEffects reports it.
                    default: text += "0\n";
                }
            }
        }
    }
    CloseSection(text);

    OpenSection(text, "FXBUTTON EFFECT INFO");
    const bool ver1 = a.IsVer1();
    for (uint32_t id = 0; const SourceCharts* source = a.FindSource(id); ++id) {
        const std::string name = a.GetSourceName(id);
        for (uint32_t part = 0; part < source->charts.size(); ++part) {
            const NylData* chart = source->charts[part].get();
            // The conditional yields a temporary, so effects is a copy that the reference keeps
            // alive; a null chart gives an empty list.
            const auto& effects = chart ? chart->fxEffects : std::vector<FxEffectInfo>{};
            // Version 1 skips a chart without effects, comment included, while version 1.1 goes on
            // and writes twelve "0" slots for it.
            if (ver1 && effects.empty())
                continue;
            AppendChartComment(text, debug, name, part);
            if (!ver1) {
                for (const FxEffectInfo& e : effects)
                    AppendFxSlot(text, FormatFxSide(e, e.kind[0], false), FormatFxSide(e, e.kind[1], false));
                // A chart with 5 effects gets 7 blank slots here, and one with 14 gets none.
                for (size_t n = effects.size(); n < kMinimumFxSlots; ++n)
                    AppendFxSlot(text, "0", "0");
            } else if (effects.size() < kVer1PairedSlots) {
                for (const FxEffectInfo& e : effects)
                    AppendFxSlot(text, FormatFxSide(e, e.kind[0], true), "0");
            } else {
                // Takes the effects two by two, left then right. Thirteen effects make seven
                // slots, the last with "0" on its right.
                for (size_t n = 0; n < effects.size(); n += 2) {
                    const std::string right =
                        n + 1 < effects.size() ? FormatFxSide(effects[n + 1], effects[n + 1].kind[0], true) : "0";
                    AppendFxSlot(text, FormatFxSide(effects[n], effects[n].kind[0], true), right);
                }
            }
        }
    }
    CloseSection(text);

    OpenSection(text, "TAB PARAM ASSIGN INFO");
    for (uint32_t id = 0; const SourceCharts* source = a.FindSource(id); ++id) {
        const std::string name = a.GetSourceName(id);
        const int32_t base = kTabParamBasePerSource * static_cast<int32_t>(id);
        for (uint32_t part = 0; part < source->charts.size(); ++part) {
            const NylData* chart = source->charts[part].get();
            AppendChartComment(text, debug, name, part);
            // A chart without assignments, or a null one, gets 24 zero rows that all carry the
            // source's base as index.
            if (!chart || chart->tabParamAssigns.empty()) {
                for (int n = 0; n < kDefaultTabParamAssigns; ++n)
                    AppendFormat(text, "%d,%d,\t%f,\t%f\n", base, 0, 0.0, 0.0);
                continue;
            }
            // Index 3 in a chart of source 2 is written as 27.
            for (const NYLTYPES::TabParamAssign& r : chart->tabParamAssigns)
                AppendFormat(text, "%d,%d,\t%f,\t%f\n", r.index + base, r.param, r.valueA, r.valueB);
        }
    }
    CloseSection(text);
}

/// How many effect slots the effect section gives each chart, in chart order.
std::vector<size_t> CountFxSlots(const ChartAssembly& a) {
    std::vector<size_t> counts;
    // Null charts are counted as well, so that a chart's place in the order also indexes this
    // list.
    for (const NylData* chart : a.ChartsInOrder())
        counts.push_back(std::max(kMinimumFxSlots, chart ? chart->fxEffects.size() : size_t{0}));
    return counts;
}

/// How many tab-effect rows the tab-effect section gives each chart, in chart order.
std::vector<size_t> CountTabEffects(const ChartAssembly& a) {
    std::vector<size_t> counts;
    // A null chart adds 0 but keeps its entry, so later charts do not move up.
    for (const NylData* chart : a.ChartsInOrder())
        counts.push_back(chart ? chart->tabEffects.size() : 0);
    return counts;
}

}  // namespace NylDj
