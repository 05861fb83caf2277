/*
 * Holds the fixed display names of the contest folders and hands them out as a read-only view.
 */
#include "scene/music_select/model/folder_names.h"

namespace MusicSelect {

namespace {

// The order is part of the data, because callers get names by position. There are 41, as many as
// the tags 1 to 41 that folder_charts.cpp tests.
constexpr std::string_view kContestNames[] = {
    "INKWELL CUP",       "QUILL OPEN",       "PARCHMENT GRAND PRIX", "NIB & STROKE",   "SEPIA SESSIONS",
    "MARGIN CONTEST",    "VELLUM CHALLENGE", "SERIF SHOWDOWN",       "BLOTTER BATTLE", "FOLIO FESTIVAL",
    "CALLIGRAPHY CUP",   "SCRIPTORIUM OPEN", "GALL INK AWARDS",      "COLOPHON CUP",   "GLYPH GRAND PRIX",
    "LIGATURE LEAGUE",   "PALIMPSEST PRIZE", "RUBRIC ROUND",         "DROP CAP DERBY", "FLOURISH FINALS",
    "ASCENDER ARENA",    "DESCENDER DUEL",   "KERNING CLASSIC",      "TITTLE TROPHY",  "SWASH SERIES",
    "QUIRE QUEST",       "CODEX CUP",        "LEDGER LIVE",          "SCROLL SPRINT",  "INKSTONE INVITE",
    "FEATHER FEST",      "PENKNIFE PRIX",    "SANDARAC SESSIONS",    "POUNCE POTLUCK", "GUM ARABIC GALA",
    "LAMPBLACK LIVE",    "OAK GALL OPEN",    "INKHORN INVITATIONAL", "BURNISHER BASH", "LECTERN LEAGUE",
    "NIGHT WRITERS CUP",
};

}  // namespace

std::span<const std::string_view> GetContestFolderNames() {
    // The span refers to static storage, so it stays valid for the whole run.
    return kContestNames;
}

}  // namespace MusicSelect
