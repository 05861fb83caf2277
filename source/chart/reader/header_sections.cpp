/*
 * Reads a chart's version, beat resolution, time signatures, tempos, tilt modes, lyrics and end
 * position. The version must be read before the tempos, because it decides how a tempo row is laid
 * out. Single values are overwritten by later rows, lists grow by one entry per readable row, and
 * unreadable rows add nothing to them.
 */
#include <optional>

#include "chart/reader/row_scanner.h"
#include "chart/reader/sections.h"

namespace NYLTYPES {
namespace {

/// The legacy version whose tempo section is one bare number.
constexpr int32_t kBareTempoVersion = 2;

// The row has no position, so the tempo is placed at the start of the song, measure 1, beat 1.
std::optional<BpmInfo> ReadBareTempo(std::string_view row) {
    BpmInfo tempo{.pos = {.measure = 1, .beat = 1}};
    return RowScanner(row).Columns(tempo.bpm) ? std::optional(tempo) : std::nullopt;
}

std::optional<BpmInfo> ReadTempo(std::string_view row, Dialect dialect) {
    BpmInfo tempo;
    RowScanner scanner(row);
    if (!scanner.Position(tempo.pos).Columns(tempo.bpm, tempo.unit))
        return std::nullopt;
    // Only versions 6 to 9 allow blanks before the stop mark.
    const std::string_view mark = dialect == Dialect::Version6 ? SkipWhiteSpace(scanner.Rest()) : scanner.Rest();
    // The mark is whatever follows the unit, so Rest must be asked after the columns are read. In
    // versions outside 6 to 9, a blank before the "-" means that the row is no stop.
    tempo.stop = mark.starts_with('-');
    return tempo;
}

}  // namespace

void ReadFormatVersion(const Section& section) {
    for (const std::string_view row : section.rows)
        RowScanner(row).Columns(section.chart.formatVersion);
}

void ReadBeatResolution(const Section& section) {
    for (const std::string_view row : section.rows) {
        // A chart without a resolution fails in the time pass.
        if (const auto resolution = LeadingNumber<int32_t>(row))
            section.chart.beatResolution = *resolution > 0 ? *resolution : 0;
    }
}

void ReadBeatInfo(const Section& section) {
    for (const std::string_view row : section.rows) {
        BeatInfo meter;
        // Zero or negative numbers are refused here, so later code never has to divide by a zero
        // denominator from these rows. If no row is left, FindHeaderFault reports a missing time
        // signature.
        if (RowScanner(row).Position(meter.pos).Columns(meter.numerator, meter.denominator) && meter.numerator > 0 &&
            meter.denominator > 0)
            section.chart.beatInfos.push_back(meter);
    }
}

void ReadBpmInfo(const Section& section) {
    // Both conditions are needed, as the legacy dialect also covers versions with full tempo rows.
    const bool isBare = section.dialect == Dialect::Legacy && section.chart.formatVersion == kBareTempoVersion;
    for (const std::string_view row : section.rows) {
        if (const auto tempo = isBare ? ReadBareTempo(row) : ReadTempo(row, section.dialect))
            section.chart.bpmInfos.push_back(*tempo);
    }
}

void ReadTiltModes(const Section& section) {
    for (const std::string_view row : section.rows) {
        TiltInfo tilt;
        if (RowScanner(row).Position(tilt.pos).Columns(tilt.mode))
            section.chart.tiltModes.push_back(tilt);
    }
}

void ReadLyrics(const Section& section) {
    for (const std::string_view row : section.rows) {
        EventPos pos;
        int32_t kind = 0;
        std::string_view word;
        // The word is only a view into the row, so it is copied into a string that the chart owns.
        if (RowScanner(row).Position(pos).Columns(kind, word))
            section.chart.lyrics.push_back({pos, kind, std::string(word)});
    }
}

// The last readable row wins. With none, the position keeps its default, which VisitEntries takes
// as no end given.
void ReadEndPosition(const Section& section) {
    for (const std::string_view row : section.rows) {
        EventPos pos;
        if (RowScanner(row).Position(pos))
            section.chart.endPosition = pos;
    }
}

}  // namespace NYLTYPES
