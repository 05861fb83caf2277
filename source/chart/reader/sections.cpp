/*
 * Cuts a chart text into lines and hands each section it knows to the function that reads it.
 * ReadSections goes through the lines once, looks up headers with FindReader, and passes on the
 * rows up to the closing line. Sections are read in the order of the text, so a later one can
 * build on what earlier ones left in the chart or in the shared curves. The lines are views, so
 * the text must outlive them.
 */
#include "chart/reader/sections.h"

#include <algorithm>

#include "chart/reader/lane_curves.h"
#include "platform/text/strings.h"

namespace NYLTYPES {
namespace {

/// A section and the dialects that know it. A line that begins with its name opens it.
struct SectionReader {
    std::string_view name;
    void (*read)(const Section&);
    // Both bounds are inclusive and compare by the order of Dialect's enumerators, so a new
    // dialect has to be listed by age.
    Dialect since;
    Dialect until = Dialect::Version10;
    int track = 0;
};

using enum Dialect;

// Chart files rely on the odd spellings.
constexpr SectionReader kSectionReaders[] = {
    {"#FORMAT VERSION", ReadFormatVersion, Legacy},
    {"#BEAT INFO", ReadBeatInfo, Legacy},
    {"#BPM", ReadBpmInfo, Legacy, Legacy},
    {"#BPM INFO", ReadBpmInfo, Base},
    {"#TILT MODE INFO", ReadTiltModes, Base},
    {"#REVERB PARAM INFO", ReadReverbParams, Version6},
    {"#LYRIC INFO", ReadLyrics, Base},
    {"#END POSISION", ReadEndPosition, Legacy, Legacy},
    {"#END POSITION", ReadEndPosition, Base},
    {"#TAB EFFECT INFO", ReadTabEffects, Base},
    {"#FXBUTTON EFFECT INFO", ReadFxEffects, Base},
    {"#TAB PARAM ASSIGN INFO", ReadTabParamAssigns, Version6},
    {"#BEAT RESOLUTION", ReadBeatResolution, Version10},
    {"#TRACK1", ReadTrack, Legacy, Version10, kTrackLeftLaser},
    {"#TRACK2", ReadTrack, Legacy, Version10, kTrackFxL},
    {"#TRACK3", ReadTrack, Legacy, Version10, kTrackBtA},
    {"#TRACK4", ReadTrack, Legacy, Version10, kTrackBtB},
    {"#TRACK5", ReadTrack, Legacy, Version10, kTrackBtC},
    {"#TRACK6", ReadTrack, Legacy, Version10, kTrackBtD},
    {"#TRACK7", ReadTrack, Legacy, Version10, kTrackFxR},
    {"#TRACK8", ReadTrack, Legacy, Version10, kTrackRightLaser},
    {"#TRACK9", ReadTrack, Version6, Version10, kTrackSpareLaser},
    {"#TRACK AUTO TAB", ReadAutoTab, Version6, Version10, kTrackAutoTab},
    {"#SPCONTROLER", ReadSpControls, Version6},
    {"#POSTEFFECT", ReadPostEffects, Version10},
    {"#SCRIPT_DEFINE", ReadScriptDefinitions, Version10},
    {"#SCRIPTED_TRACK1", ReadScriptedTrack, Version10, Version10, kTrackLeftLaser},
    {"#SCRIPTED_TRACK2", ReadScriptedTrack, Version10, Version10, kTrackFxL},
    {"#SCRIPTED_TRACK3", ReadScriptedTrack, Version10, Version10, kTrackBtA},
    {"#SCRIPTED_TRACK4", ReadScriptedTrack, Version10, Version10, kTrackBtB},
    {"#SCRIPTED_TRACK5", ReadScriptedTrack, Version10, Version10, kTrackBtC},
    {"#SCRIPTED_TRACK6", ReadScriptedTrack, Version10, Version10, kTrackBtD},
    {"#SCRIPTED_TRACK7", ReadScriptedTrack, Version10, Version10, kTrackFxR},
    {"#SCRIPTED_TRACK8", ReadScriptedTrack, Version10, Version10, kTrackRightLaser},
    {"#LOCKED_SPCONTROLER", ReadSpControls, Version10},
};

const SectionReader* FindReader(std::string_view line, Dialect dialect) {
    if (!line.starts_with('#'))
        return nullptr;
    for (const SectionReader& reader : kSectionReaders) {
        // A prefix is enough and the first fitting entry wins, so names that begin alike depend on
        // table order and dialect: a new "#TRACK10" would have to stand before "#TRACK1".
        if (reader.since <= dialect && dialect <= reader.until && line.starts_with(reader.name))
            return &reader;
    }
    return nullptr;
}

bool EndsSection(std::string_view line) {
    return line.starts_with("#END");
}

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines = platform::SplitTokens(text.substr(0, text.find('\0')), "\r\n");
    // Only a line that begins with the slashes goes; behind a blank or a field they stay in the
    // row.
    std::erase_if(lines, [](std::string_view line) { return line.starts_with("//"); });
    return lines;
}

void ReadSections(NylData& chart, std::span<const std::string_view> lines, Dialect dialect) {
    chart.Clear();
    // Made anew for each reading, so curves replaced in one reading do not carry over when Parse
    // reads the same text again.
    LaneCurves curves;
    for (auto line = lines.begin(); line != lines.end();) {
        // Steps past the header before the end is searched for, because "#END POSITION" is a
        // header that would itself count as an end. Lines of an unknown section come through here
        // one at a time and are skipped.
        const SectionReader* reader = FindReader(*line++, dialect);
        if (!reader)
            continue;
        const auto end = std::find_if(line, lines.end(), EndsSection);
        reader->read({chart, curves, dialect, {line, end}, reader->track});
        // A section without an end runs to the last line, and end + 1 would then step outside the
        // span.
        line = end == lines.end() ? end : end + 1;
    }
}

}  // namespace NYLTYPES
