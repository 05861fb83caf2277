/*
 * Compiles the scripts that a chart defines and hangs their ids on the notes of a track.
 * ReadScriptDefinitions stores scripts by id; ReadScriptedTrack gathers ids by position and then
 * walks the notes already in the track. The text must therefore give the definitions and the
 * track's notes before its scripted track, as ids without a script and positions without a note
 * are dropped.
 */
#include <cstddef>
#include <map>
#include <optional>

#include "chart/reader/row_scanner.h"
#include "chart/reader/sections.h"
#include "chart/script/nyl_script.h"
#include "platform/text/strings.h"

namespace NYLTYPES {
namespace {

using ScriptIds = std::vector<int32_t>;
using ScriptIdsByPosition = std::map<EventPos, ScriptIds>;

/// A tab stays inside its piece.
std::vector<std::string_view> SplitBySpace(std::string_view text) {
    return platform::SplitTokens(text, " ");
}

/// The ids among `words` that name a script; nothing when a word is no number.
std::optional<ScriptIds> ReadScriptIds(std::span<const std::string_view> words, const NylData& chart) {
    ScriptIds ids;
    for (const std::string_view word : words) {
        const auto id = LeadingNumber<int32_t>(word);
        if (!id)
            return std::nullopt;
        // An id with no script is left out by itself, while a word that is no number gives up the
        // whole row.
        if (chart.scripts.contains(*id))
            ids.push_back(*id);
    }
    return ids;
}

void Append(ScriptIds& ids, const ScriptIds& more) {
    ids.insert(ids.end(), more.begin(), more.end());
}

/// Takes the position's ids out of `waiting`, so that only the first note there gets them.
void Attach(ScriptIdsByPosition& waiting, const EventPos& pos, ScriptIds& ids) {
    if (const auto entry = waiting.extract(pos))
        Append(ids, entry.mapped());
}

}  // namespace

void ReadScriptDefinitions(const Section& section) {
    std::optional<int32_t> openId;
    size_t firstLine = 0;
    for (size_t i = 0; i < section.rows.size(); ++i) {
        const auto words = SplitBySpace(section.rows[i]);
        if (words.empty())
            continue;
        // A start without a number opens nothing. While a script is open this test fails, so a
        // further @SCRIPTSTART is compiled as part of the body.
        if (!openId && words[0] == "@SCRIPTSTART" && words.size() > 1) {
            openId = LeadingNumber<int32_t>(words[1]);
            firstLine = i + 1;
        } else if (openId && words[0] == "@SCRIPTEND") {
            // With the start in row 4 and the end in row 7, firstLine is 5 and rows 5 and 6 are
            // compiled. A repeated id replaces the earlier script, and a script with no @SCRIPTEND
            // is not stored.
            section.chart.scripts[*openId] = NylScript::Compile(section.rows.subspan(firstLine, i - firstLine));
            openId.reset();
        }
    }
}

void ReadScriptedTrack(const Section& section) {
    ScriptIdsByPosition waiting;
    for (const std::string_view row : section.rows) {
        const auto words = SplitBySpace(row);
        EventPos pos;
        if (words.size() < 2 || !RowScanner(row).Position(pos))
            continue;
        // The first piece holds the position, so the ids begin at the second. Rows for the same
        // position add up in the order of the text.
        if (const auto ids = ReadScriptIds(std::span(words).subspan(1), section.chart))
            Append(waiting[pos], *ids);
    }

    TrackLane& track = section.chart.tracks[section.track];
    if (GetTrackKind(section.track) == TrackKind::Laser) {
        for (LaserPoint& point : track.lasers) {
            // Only the first point of a laser takes scripts; ids at the position of a later point
            // find no owner.
            if (point.pointKind == LaserPointKind::First)
                Attach(waiting, point.pos, point.scriptIds);
        }
    } else {
        for (ButtonInfo& note : track.buttons)
            Attach(waiting, note.pos, note.scriptIds);
    }
}

}  // namespace NYLTYPES
