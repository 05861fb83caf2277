/*
 * Decides whether a chart text can be played and returns the first fault found, or nothing. The
 * raw text is checked first, then it is parsed, and then come the header, a missing section end,
 * the placement of entries, the parser's own verdict and the presence of notes. The order matters,
 * as later checks lean on values that earlier ones have passed, and as faults that can name a line
 * come before the vaguer ones. Line numbers are found by scanning the text again for an entry's
 * section and position.
 */
#include "chart/reader/chart_check.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "chart/reader/nyl_file.h"
#include "chart/reader/row_scanner.h"
#include "chart/reader/sections.h"
#include "chart/timing/chart_maps.h"
#include "chart/timing/timing.h"
#include "platform/text/format.h"
#include "platform/text/strings.h"

namespace NYLTYPES {
namespace {

constexpr int32_t kOldestVersion = 4;
constexpr int32_t kNewestVersion = 12;
constexpr int32_t kFirstJudgeTickVersion = 10;
constexpr double kMinutesPerHour = 60.0;

/// Finds the lines of a text that its entries came from.
class RowFinder {
public:
    // Holds views only, so the text must outlive the finder. Find subtracts pointers, which works
    // only while the lines are views into this same text and not copies.
    explicit RowFinder(std::string_view text) : m_text(text), m_lines(SplitLines(text)) {}

    /// From 1: the line that holds a byte of the text.
    int LineAt(std::size_t offset) const {
        return 1 + static_cast<int>(std::count(m_text.begin(), m_text.begin() + offset, '\n'));
    }

    /// The first row of a section named `header` that begins at `pos`; with no `pos`, its first row. 0 when none does.
    int Find(std::string_view header, const EventPos* pos = nullptr) const {
        bool inside = false;
        for (const std::string_view line : m_lines) {
            // The header is tested before "#END", so that "#END POSITION" can open a section of
            // its own. The header line itself is never taken for a row.
            if (!inside) {
                inside = line.starts_with(header);
                continue;
            }
            if (line.starts_with("#END")) {
                // The scan goes on after a section ends, since a later section may have the same
                // header and hold the wanted row.
                inside = false;
                continue;
            }
            EventPos rowPos;
            if (!pos || (RowScanner(line).Position(rowPos) && rowPos == *pos))
                return LineAt(static_cast<std::size_t>(line.data() - m_text.data()));
        }
        return 0;
    }

private:
    std::string_view m_text;
    std::vector<std::string_view> m_lines;
};

// Written like a chart's own positions, padded with zeros: measure 12, beat 3, tick 24 reads
// "012,03,24".
std::string DescribePos(const EventPos& pos) {
    return FormatString("%03u,%02u,%02u", pos.measure, pos.beat, pos.tick);
}

// Tracks count from 0 here and from 1 in the text, so track 0 is "#TRACK1". The auto tab track has
// a separate section for its buttons, while its lasers stay under the numbered header.
std::string TrackHeader(int track, bool buttons) {
    if (track == kTrackAutoTab && buttons)
        return "#TRACK AUTO TAB";
    return FormatString("#TRACK%d", track + 1);
}

/// Every placed entry of a chart, with the section that it is written in, until `visit` says to stop.
using EntryVisit = std::function<bool(std::string_view header, const EventPos& pos, int64_t endTick)>;

// Returns false as soon as `visit` does, and true when every entry was visited. Entries come
// section by section and not in order of time, so the first one refused need not be the earliest
// in the song.
bool VisitEntries(const NylData& chart, const EntryVisit& visit) {
    const auto all = [&](std::string_view header, const auto& list) {
        return std::ranges::all_of(list,
                                   [&](const auto& entry) { return visit(header, entry.pos, entry.pos.absTick); });
    };
    if (!all("#BEAT INFO", chart.beatInfos) || !all("#BPM INFO", chart.bpmInfos) ||
        !all("#TILT MODE INFO", chart.tiltModes) || !all("#LYRIC INFO", chart.lyrics) ||
        !all("#SPCONTROLER", chart.spControls))
        return false;
    for (const PostEffectInfo& effect : chart.postEffects) {
        // An effect that starts at a time in milliseconds has no position to check.
        if (!effect.startMs && !visit("#POSTEFFECT", effect.pos, effect.pos.absTick))
            return false;
    }
    // A default position means that the chart gave no end, so there is nothing to visit.
    if (chart.endPosition != EventPos{} && !visit("#END POSITION", chart.endPosition, chart.endPosition.absTick))
        return false;
    for (int track = 0; track < kTrackCount; ++track) {
        const TrackLane& lane = chart.tracks[track];
        if (!all(TrackHeader(track, false), lane.lasers))
            return false;
        for (const ButtonInfo& note : lane.buttons) {
            // The tick is widened to 64 bits before the length is added; in 32 bits a very long
            // hold could wrap round to a small tick and pass the range check.
            if (!visit(TrackHeader(track, true), note.pos, int64_t{note.pos.absTick} + note.length))
                return false;
        }
    }
    return true;
}

/// The header of the section that the text ends in, as a file cut short ends; nothing when every section ends.
std::optional<std::string_view> FindUnendedSection(std::string_view text) {
    // Keeps the header line as a view into `text`, from whose address FindChartFault works out the
    // line number.
    std::optional<std::string_view> open;
    for (const std::string_view line : SplitLines(text)) {
        // "#END POSITION" heads a section; a line of "#END" alone outside one ends nothing.
        const bool endsOne = line.starts_with("#END");
        if (open && endsOne)
            open.reset();
        else if (!open && line.starts_with('#') && !(endsOne && platform::Trim(line) == "#END"))
            open = line;
    }
    return open;
}

std::optional<ChartFault> FindTextFault(std::string_view text, const RowFinder& rows) {
    if (text.empty())
        return ChartFault{0, "is empty"};
    // A text of exactly kMaxChartBytes passes. This comes before parsing, so an oversized text is
    // never modelled.
    if (text.size() > kMaxChartBytes)
        return TooLongFault(text.size());
    const std::size_t zero = text.find('\0');
    // Zero bytes that run to the end of the text are accepted as padding. A zero with anything
    // else after it is a fault, reported at the first zero.
    if (zero != text.npos && text.find_first_not_of('\0', zero) != text.npos)
        return ChartFault{rows.LineAt(zero), "holds a zero byte"};
    return std::nullopt;
}

std::optional<ChartFault> FindHeaderFault(const NylData& chart, const RowFinder& rows) {
    if (chart.formatVersion < kOldestVersion || chart.formatVersion > kNewestVersion)
        return ChartFault{rows.Find("#FORMAT VERSION"),
                          FormatString("has format version %d, not one of %d to %d", chart.formatVersion,
                                       kOldestVersion, kNewestVersion)};
    if (chart.beatInfos.empty())
        return ChartFault{rows.Find("#BEAT INFO"), "has no time signature"};
    if (chart.bpmInfos.empty())
        return ChartFault{rows.Find("#BPM INFO"), "has no tempo"};
    // Must come before the meter check below, which passes the resolution to TicksPerBeat.
    // ReadBeatResolution stores 0 for a negative number, so that case ends here too.
    if (chart.beatResolution == 0 || chart.beatResolution > kMaxBeatResolution)
        return ChartFault{rows.Find("#BEAT RESOLUTION"), FormatString("has %u ticks to a beat, not 1 to %u",
                                                                      chart.beatResolution, kMaxBeatResolution)};
    // The entry at index kMaxTempoChanges is the first one too many, and the size test guarantees
    // that it exists.
    if (chart.bpmInfos.size() > kMaxTempoChanges)
        return ChartFault{rows.Find("#BPM INFO", &chart.bpmInfos[kMaxTempoChanges].pos),
                          FormatString("changes its tempo more than %zu times", kMaxTempoChanges)};
    for (const BpmInfo& tempo : chart.bpmInfos) {
        // The finite test is needed for NaN, which compares false with both limits and would
        // otherwise pass.
        if (!std::isfinite(tempo.bpm) || tempo.bpm < kMinTempo || tempo.bpm > kMaxTempo)
            return ChartFault{rows.Find("#BPM INFO", &tempo.pos),
                              FormatString("has tempo %g at %s, not %g to %g", tempo.bpm,
                                           DescribePos(tempo.pos).c_str(), kMinTempo, kMaxTempo)};
    }
    for (const BeatInfo& meter : chart.beatInfos) {
        // ReadBeatInfo keeps only rows whose two numbers are positive, so what such rows can still
        // fail on is a denominator too fine for the resolution.
        if (meter.numerator <= 0 || TicksPerBeat(meter, chart.beatResolution) <= 0)
            return ChartFault{rows.Find("#BEAT INFO", &meter.pos),
                              FormatString("has time signature %d/%d at %s, whose beat is shorter than a tick",
                                           meter.numerator, meter.denominator, DescribePos(meter.pos).c_str())};
    }
    return std::nullopt;
}

std::optional<ChartFault> FindPlacementFault(const NylData& chart, const RowFinder& rows) {
    std::optional<ChartFault> fault;
    VisitEntries(chart, [&](std::string_view header, const EventPos& pos, int64_t endTick) {
        // Start and end are both tested, as a hold can begin within the clock and end beyond it.
        if (IsPlacedInRange(pos) && IsTickInRange(endTick))
            return true;
        // The result of VisitEntries is not needed: `fault` is set just before the visit stops,
        // and stays empty when every entry passes.
        fault = ChartFault{rows.Find(header, &pos),
                           FormatString("has an entry at %s that lies before the start or after tick %d or hour %d",
                                        DescribePos(pos).c_str(), kMaxAbsTick,
                                        static_cast<int>(kMaxTimeMs / (kMsPerMinute * kMinutesPerHour)))};
        return false;
    });
    return fault;
}

// Buttons on the auto tab track do not count as notes, though its lasers do, so a chart with
// nothing but such buttons is reported as having none.
bool HasNotes(const NylData& chart) {
    for (int track = 0; track < kTrackCount; ++track) {
        const TrackLane& lane = chart.tracks[track];
        if (!lane.lasers.empty() || (track != kTrackAutoTab && !lane.buttons.empty()))
            return true;
    }
    return false;
}

}  // namespace

std::optional<ChartFault> FindChartFault(std::string_view text) {
    const RowFinder rows(text);
    if (auto fault = FindTextFault(text, rows))
        return fault;
    NylData chart;
    // The verdict is kept until the end instead of being returned here, so that the checks in
    // between can name a line and a reason. They read `chart` even when parsing failed.
    const bool parsed = CNylFile::Parse(chart, text);
    if (auto fault = FindHeaderFault(chart, rows))
        return fault;
    // After the header, which a text that is no chart at all lacks: a chart cut short may still place its entries.
    if (const auto open = FindUnendedSection(text))
        return ChartFault{rows.LineAt(static_cast<std::size_t>(open->data() - text.data())),
                          "is cut short: the section that it ends in has no #END"};
    if (auto fault = FindPlacementFault(chart, rows))
        return fault;
    // The parser gives only yes or no, so the reason is chosen by the format version.
    if (!parsed && chart.formatVersion >= kFirstJudgeTickVersion)
        return ChartFault{0, "asks for more judgement ticks than a chart may have"};
    if (!parsed)
        return ChartFault{0, "is refused by the chart reader"};
    if (!HasNotes(chart))
        return ChartFault{0, "has no notes"};
    return std::nullopt;
}

// Needs only the size and not the text. The cast matches %llu on platforms where a 64-bit integer
// is an `unsigned long`.
ChartFault TooLongFault(std::uint64_t bytes) {
    return ChartFault{0, FormatString("is %llu bytes long, more than the %zu a chart may have",
                                      static_cast<unsigned long long>(bytes), kMaxChartBytes)};
}

}  // namespace NYLTYPES
