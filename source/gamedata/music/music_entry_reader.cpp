/*
 * Fills music entries from two sources that name and count things differently. ReadMusicDbEntry
 * builds a new entry from the file, with a fallback for what is missing; ReadServiceMusicEntry
 * lays the service's values over an entry that exists already. Both convert to the same form, with
 * levels counted from 0 and radar values scaled by 100, so that later code need not know the
 * source. Both end by deriving the display title and strongest radar axis and validating the
 * entry.
 */
#include "gamedata/music/music_entry_reader.h"

#include <algorithm>
#include <utility>

#include "gamedata/node_reader.h"
#include "platform/files.h"
#include "platform/text/characters.h"

namespace {

constexpr std::size_t kMaxLabelBytes = 7;
constexpr std::size_t kMaxAsciiBytes = 63;
constexpr std::size_t kMaxTags = 8;
// Both sources send the unscaled number: 57 is kept as 5700.
constexpr std::uint32_t kRadarScale = 100;
constexpr std::uint8_t kLimitedCodeUnavailable = 1;

// The file and the service spell the nodes differently. The position in the table is the chart
// slot, so the order must not change.
constexpr struct {
    std::string_view file, service;
} kChartNodes[gamedata::kChartCount] = {
    {"novice", "NOVICE"},   {"advanced", "ADVANCED"}, {"exhaust", "EXHAUST"},
    {"orvelle", "ORVELLE"}, {"maximum", "MAXIMUM"},
};

constexpr struct {
    RadarAxis axis;
    std::string_view file, service;
} kRadarNodes[] = {
    {RadarAxis::Notes, "radar/notes", "radar/notes"},
    {RadarAxis::Peak, "radar/peak", "radar/peak"},
    {RadarAxis::Tsumami, "radar/tsumami", "radar/tsumami"},
    {RadarAxis::Tricky, "radar/tricky", "radar/tricky"},
    {RadarAxis::OneHand, "radar/one-hand", "radar/one_hand"},
    {RadarAxis::HandTrip, "radar/hand-trip", "radar/hand_trip"},
};

// Serves both readers, since the two sources share these node names. The byte limits hold for
// either.
constexpr struct {
    std::string_view node;
    std::string MusicInfoEntry::*field;
    std::size_t maxBytes;
} kTexts[] = {
    {"title_name", &MusicInfoEntry::title_name, gamedata::kMaxTextBytes},
    {"title_yomigana", &MusicInfoEntry::title_yomigana, gamedata::kMaxTextBytes},
    {"artist_name", &MusicInfoEntry::artist_name, gamedata::kMaxTextBytes},
    {"artist_yomigana", &MusicInfoEntry::artist_yomigana, gamedata::kMaxTextBytes},
    {"license_text", &MusicInfoEntry::license_text, gamedata::kMaxTextBytes},
    {"ascii", &MusicInfoEntry::ascii, kMaxAsciiBytes},
    {"label", &MusicInfoEntry::label, kMaxLabelBytes},
};

// Has to run again whenever title_name changes. Doubling "[" lengthens the text ("A[B" becomes
// "A[[B"), so the cut comes after it.
void UpdateDisplayTitle(MusicInfoEntry& entry) {
    entry.display_title = platform::CutToBytes(StrReplaceSjis(entry.title_name, "[", "[["), gamedata::kMaxTextBytes);
}

/// A value of the file's width, as a number of the entry.
template <class Stored>
int ReadAs(platform::PropertyNode node, std::string_view path, int fallback) {
    Stored value{};
    return node.Read(path, value) ? value : fallback;
}

/// A byte that the file counts from 1, counted from 0; -1 when it is missing.
int ReadOrdinal(platform::PropertyNode node, std::string_view path) {
    // A stored 0 gives -1 as well, just like a missing node.
    return ReadAs<std::uint8_t>(node, path, 0) - 1;
}

void ReadFileChart(MusicInfoEntry& entry, int chart, platform::PropertyNode node) {
    // A "difnum" of 18 is kept as level 17. A missing one gives -1, which lies below every battle
    // range.
    entry.level[chart] = ReadOrdinal(node, "difnum");
    entry.illustrator[chart] = gamedata::ReadStoredText(node, "illustrator");
    entry.effected_by[chart] = gamedata::ReadStoredText(node, "effected_by");
    // Without the node the chart gets the code for unavailable, so a chart that the file leaves
    // out is not taken for an open one.
    entry.limited[chart] = ConvertLimitedCode(node.Get("limited", kLimitedCodeUnavailable));
    entry.price[chart] = node.Get("price", gamedata::kNoPrice);
    entry.jacket_print[chart] = node.Get("jacket_print", gamedata::kJacketPrintUnset);
    entry.jacket_mask[chart] = node.Get("jacket_mask");
    entry.max_exscore[chart] = node.Get("max_exscore");
    // The scale is 32 bits wide, so the product is too: a byte of 255 gives 25500 and does not
    // wrap.
    for (const auto& radar : kRadarNodes)
        entry.radar[chart][radar.axis] = node.Get<std::uint8_t>(radar.file) * kRadarScale;
}

// Values that need converting go through a local first, so the entry changes only when the node
// was really sent. The others are read straight into their fields.
void ReadServiceChart(MusicInfoEntry& entry, int chart, platform::PropertyNode node) {
    gamedata::OverrideWithServiceText(node, "illustrator", entry.illustrator[chart]);
    gamedata::OverrideWithServiceText(node, "effected_by", entry.effected_by[chart]);
    // The clamp precedes the subtraction: 18 becomes 17, while 0 and any negative number become
    // -1, the mark of a chart without a level.
    if (int level = 0; node.Read("level", level))
        entry.level[chart] = std::max(level, 0) - 1;
    node.Read("price", entry.price[chart]);
    if (std::uint32_t code = 0; node.Read("limited", code))
        entry.limited[chart] = ConvertLimitedCode(code);
    node.Read("jacket_print", entry.jacket_print[chart]);
    node.Read("jacket_mask", entry.jacket_mask[chart]);
    node.Read("max_exscore", entry.max_exscore[chart]);
    for (const auto& radar : kRadarNodes) {
        if (std::uint32_t value = 0; node.Read(radar.service, value))
            entry.radar[chart][radar.axis] = value * kRadarScale;
    }
}

void ReadServiceCharts(MusicInfoEntry& entry, platform::PropertyNode holder) {
    for (int chart = 0; chart < gamedata::kChartCount; ++chart)
        ReadServiceChart(entry, chart, holder.Find(kChartNodes[chart].service));
}

}  // namespace

MusicInfoEntry ReadMusicDbEntry(platform::PropertyNode music) {
    MusicInfoEntry entry;
    music.Read("id@", entry.id);

    platform::PropertyNode info = music.Find("info");
    for (const auto& text : kTexts)
        entry.*text.field = gamedata::ReadStoredText(info, text.node, text.maxBytes);
    UpdateDisplayTitle(entry);
    info.Read("bpm_max", entry.bpm_max);
    info.Read("bpm_min", entry.bpm_min);
    info.Read("distribution_date", entry.distribution_date);
    info.Read("volume", entry.volume);
    info.Read("genre", entry.genre);
    // The file stores these three in narrower types than the entry does, so each is read at its
    // own width and then widened; a signed byte of -1 stays -1.
    entry.bg_no = ReadAs<std::uint16_t>(info, "bg_no", entry.bg_no);
    entry.demo_pri = ReadAs<std::int8_t>(info, "demo_pri", entry.demo_pri);
    entry.is_fixed = ReadAs<std::uint8_t>(info, "is_fixed", 0) != 0;
    // An edition of 1 in the file becomes 0, and a missing one -1.
    entry.version = ReadOrdinal(info, "version");
    entry.orv_ver = ReadOrdinal(info, "orv_ver");

    // A chart that the file leaves out reads as one whose every node is missing.
    platform::PropertyNode difficulty = music.Find("difficulty");
    for (int chart = 0; chart < gamedata::kChartCount; ++chart)
        ReadFileChart(entry, chart, difficulty.Find(kChartNodes[chart].file));
    // Tags past the eighth are dropped without an error.
    for (platform::PropertyNode tag : music.All("tag")) {
        if (entry.tags.size() < kMaxTags)
            entry.tags.push_back(tag.Get<std::uint32_t>("id@"));
    }

    // Both calls take the whole entry, so they come after the last field has been read.
    UpdateRadarStrongest(entry);
    ValidateMusicEntry(entry);
    return entry;
}

void ReadServiceMusicEntry(MusicInfoEntry& entry, platform::PropertyNode info) {
    // Kept because the loop below may overwrite the name with one that cannot serve as a file
    // name.
    std::string previousName = entry.ascii;
    for (const auto& text : kTexts) {
        // `sent` is new for each text, so only texts that the service did send replace the
        // entry's, cut to the same limits as the file's.
        if (std::string sent; gamedata::OverrideWithServiceText(info, text.node, sent))
            entry.*text.field = platform::CutToBytes(sent, text.maxBytes);
    }
    // The check sees the name after the cut, in the form that would be used. If it fails, the
    // earlier name returns and the other texts keep their new values.
    if (!platform::IsSafeFileName(entry.ascii))
        entry.ascii = std::move(previousName);
    // Has to follow the loop, which may have replaced the title.
    UpdateDisplayTitle(entry);

    info.Read("bpm_max", entry.bpm_max);
    info.Read("bpm_min", entry.bpm_min);
    // The service calls this node "date", where the file has "distribution_date".
    info.Read("date", entry.distribution_date);
    info.Read("volume", entry.volume);
    // Unlike the file, the service counts editions from 0.
    info.Read("version", entry.version);
    info.Read("orv_ver", entry.orv_ver);
    info.Read("bg_no", entry.bg_no);
    info.Read("genre", entry.genre);
    info.Read("demo_pri", entry.demo_pri);

    // Charts may lie in the "info" itself or in the node after it. The following node is read
    // second, so its value stays where both send one: a price of 5 here and 8 there ends as 8.
    ReadServiceCharts(entry, info);
    // A following "info" that names a music is the next override, and its charts are its own.
    platform::PropertyNode next = info.NextSibling();
    if (!next.Has("music_id"))
        ReadServiceCharts(entry, next);

    // New radar values may have changed which axis is strongest, so this is worked out again after
    // both chart passes.
    UpdateRadarStrongest(entry);
    ValidateMusicEntry(entry);
}
