/*
 * Builds the note lines that tell what a reprint leaves out. PrintHistoryNotes decodes the option
 * block according to the kind of card, collects pointers to the constant notes in reading order,
 * then joins them in one language. ChartsNote picks the one line that covers all charts of a
 * memorial or certification.
 */
#include "scene/test_menu/printer_history_notes.h"

#include <algorithm>
#include <vector>

#include "gamedata/progress/print_restrictions.h"
#include "platform/text/sjis.h"
#include "print/card_data.h"

namespace test_menu {
namespace {

constexpr std::size_t kMaxNotesBytes = 255;
/// A memorial's track slot with this music holds no track, as an empty slot does.
constexpr int kNoMusic = 0;

struct Note {
    const char* english;
    const char* japanese;
};

// Each text ends in a line break, so the notes can be joined without a separator.
const Note kAppealCardNote = {"※AppealCards are not printed\n"_sjis, "※アピールカードはプリントされません\n"_sjis};
const Note kChartsNote = {"※Jackets, song name, artist name and level are not printed\n"_sjis,
                          "※ジャケット、楽曲名、アーティスト名、レベルはプリントされません\n"_sjis};
const Note kSomeChartsNote = {"※Some jackets, song name, artist name and level are not printed\n"_sjis,
                              "※一部ジャケット、楽曲名、アーティスト名、レベルはプリントされません\n"_sjis};
const Note kJacketsNote = {"※Jackets are not printed\n"_sjis, "※ジャケットはプリントされません\n"_sjis};
const Note kSomeJacketsNote = {"※Some jackets are not printed\n"_sjis, "※一部ジャケットはプリントされません\n"_sjis};

/// The note of the charts of a total memorial or a certification, or null for none.
const Note* ChartsNote(int kind, const std::vector<gamedata::SourceChart>& charts) {
    const auto unavailable = [](const gamedata::SourceChart& chart) {
        return IsChartUnavailableForPrint(chart.musicId, chart.difficulty);
    };
    // The widest note is tested first, so one line covers the charts. With three charts of which
    // one is unavailable, this test fails and the next gives the "some" text; jackets are then not
    // looked at.
    if (charts.empty() || std::ranges::all_of(charts, unavailable))
        return &kChartsNote;
    if (std::ranges::any_of(charts, unavailable))
        return &kSomeChartsNote;
    if (kind != kTotalMemorialKind)
        return nullptr;
    switch (GetJacketPrintRestriction(charts)) {
        case gamedata::PrintRestriction::Some: return &kSomeJacketsNote;
        case gamedata::PrintRestriction::All: return &kJacketsNote;
        case gamedata::PrintRestriction::None: break;
    }
    return nullptr;
}

}  // namespace

std::string PrintHistoryNotes(int kind, const PrintOptionBlock& options, bool japanese) {
    std::vector<const Note*> notes;
    if (kind == kTrackMemorialKind) {
        const print::TrackMemorialData data = print::DecodeTrackMemorialData(options);
        if (IsAppealCardPrintRestricted(data.heading.appealCardId))
            notes.push_back(&kAppealCardNote);
        // One or the other: the chart note already names the jackets, so both would say the same
        // thing twice.
        if (IsChartUnavailableForPrint(data.track.musicId, data.track.chart))
            notes.push_back(&kChartsNote);
        else if (IsJacketPrintRestricted(data.track.musicId, data.track.chart))
            notes.push_back(&kJacketsNote);
    } else if (kind == kTotalMemorialKind || kind == kCertificationKind) {
        const print::MemorialCardData data = DecodeMemorialCardData(options);
        if (IsAppealCardPrintRestricted(data.heading.appealCardId))
            notes.push_back(&kAppealCardNote);
        std::vector<gamedata::SourceChart> charts;
        for (const print::MemorialTrack& track : data.tracks) {
            // Empty slots must stay out of the list, or they would be judged as charts and could
            // turn an "all" note into a "some" note.
            if (track.musicId != print::MemorialTrack::kNone && track.musicId != kNoMusic)
                charts.push_back({track.musicId, track.chart});
        }
        if (const Note* note = ChartsNote(kind, charts))
            notes.push_back(note);
    }
    std::string text;
    for (const Note* note : notes) {
        const std::string_view line = japanese ? note->japanese : note->english;
        // The limit counts bytes, not characters, and is tested before appending, so a note is
        // either whole or absent.
        if (text.size() + line.size() > kMaxNotesBytes)
            break;
        text += line;
    }
    return text;
}

}  // namespace test_menu
