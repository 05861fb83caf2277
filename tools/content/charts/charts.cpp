/*
 * Turns every song folder into its chart files and gathers one database file from the songs that
 * are not tutorials. PlanCharts only registers a job; when it runs, BuildCharts reads the contests
 * first, because the entries need their tags, then reads, writes and describes one song at a time.
 * An entry is a string built from the inside out: the Field tables pick attributes of song.xml,
 * Nodes converts and escapes them, and Node wraps the result, level by level. The scores that an
 * entry quotes are worked out from the same chart text that was written to disk.
 */
#include "tools/content/charts/charts.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include "tools/content/charts/ratings.h"
#include "tools/content/charts/song.h"
#include "tools/content/frame/text.h"
#include "tools/content/waves/waves.h"

namespace content {
namespace {

constexpr char kDatabase[] = "/vudo/others/music_db.xml";
/// The contests that songs were written for, which the database gives as tags.
constexpr char kContests[] = "music/contests.xml";
/// As many tags as the game keeps of a music.
constexpr std::size_t kMaxTags = 8;
/// The entry of the generated track, whose sound and charts the game makes itself.
constexpr char kGeneratedTrackEntry[] = "music/generated_track.xml";

/// A node of the database that a song.xml gives as an attribute.
struct Field {
    const char* node;
    const char* attribute;
    const char* fallback = nullptr;  ///< Without one it is required.
};

// The nodes come out in this order, after label and ascii and before the two tempos. WriteEntry's
// Allow list names the same attributes, plus the two credits, so a row added here needs its
// attribute added there.
constexpr Field kInfoFields[] = {
    {"title_name", "title"},       {"title_yomigana", "reading"},
    {"artist_name", "artist"},     {"artist_yomigana", "artist-reading"},
    {"distribution_date", "date"}, {"volume", "volume", "110"},
    {"bg_no", "background"},       {"genre", "genre"},
    {"is_fixed", "fixed", "1"},    {"version", "edition"},
    {"demo_pri", "demo", "-2"},    {"orv_ver", "orvelle-edition", "0"},
};
constexpr Field kChartFields[] = {
    {"difnum", "level"}, {"limited", "limited", "3"}, {"price", "price", "-1"}, {"jacket_print", "printable", "1"}};

// The text goes in as it is, so that nodes can nest: Node("a", Node("b", 1)) gives
// <a><b>1</b></a>. Text that may hold markup characters has to be escaped by the caller, as Nodes
// does.
std::string Node(const std::string& name, const std::string& text) {
    return "<" + name + ">" + text + "</" + name + ">";
}

std::string Node(const std::string& name, long number) {
    return Node(name, std::to_string(number));
}

std::string Nodes(const Element& element, std::span<const Field> fields) {
    std::string xml;
    for (const Field& field : fields) {
        const std::string text =
            field.fallback ? element.Get(field.attribute, field.fallback) : element.Get(field.attribute);
        // The ampersand is replaced first; the other way round, the one in a new &lt; would be
        // escaped again and "a<b" would end as "a&amp;lt;b". Replacing after the conversion does
        // no harm to double-byte characters, since the second byte of one is 0x40 or higher and
        // both replaced characters lie below that.
        xml += Node(field.node, ReplaceAll(ReplaceAll(ToCodePage932(text, element.where), "&", "&amp;"), "<", "&lt;"));
    }
    return xml;
}

/// The regions, by the letters of the cabinet's region code, where the chart's jacket and illustrator are withheld:
/// bit r for the r-th letter.
long RegionMask(const Element& chart) {
    constexpr std::string_view kRegionLetters = "jkayu";
    long mask = 0;
    for (const char letter : chart.Get("masked", "")) {
        const std::size_t region = kRegionLetters.find(letter);
        if (region == std::string_view::npos)
            chart.Fail("masked names regions by the letters j, k, a, y and u");
        // A letter given twice sets the same bit again. "ju" gives 1 | 16 = 17, and a chart
        // without the attribute gets 0.
        mask |= 1L << region;
    }
    return mask;
}

std::string WriteChartEntry(const Song& song, const SongChart& chart) {
    constexpr Field kCredits[] = {{"illustrator", "illustrator"}, {"effected_by", "charter"}};
    // Rated from the finished text, not from the structures it was written from, so the numbers
    // hold for what is in the file.
    const Ratings ratings = RateChart(chart.text, chart.element.where);
    std::string radar;
    for (const auto& [axis, value] : ratings.radar)
        radar += Node(axis, value);
    // The credits stand once in song.xml, on the song, and are repeated in the entry of each of
    // its charts.
    return Node(chart.slot.node, Nodes(chart.element, kChartFields) + Node("jacket_mask", RegionMask(chart.element)) +
                                     Nodes(song.element, kCredits) + Node("max_exscore", ratings.maxExScore) +
                                     Node("radar", radar));
}

/// The tags of each music id, in the order that the contests give them.
using TagsByMusic = std::map<int, std::vector<long>>;

TagsByMusic ReadContests(Job& job, const std::vector<SongFolder>& folders) {
    TagsByMusic tags;
    for (const Element& contest : ParseXml(job.Read(kContests), kContests).children) {
        contest.Allow({"tag songs"});
        const auto tag = static_cast<long>(contest.Number("tag"));
        if (tag < 1)
            contest.Fail("a contest's tag is a number from 1");
        for (const std::string& word : Words(contest.Get("songs"))) {
            const std::optional<double> id = ToNumber(word);
            // A word that is not a number and an id without a song folder fail alike, so a contest
            // cannot tag a song that this build does not have.
            if (!id || std::ranges::find(folders, static_cast<int>(*id), &SongFolder::id) == folders.end())
                contest.Fail("there is no song " + word);
            std::vector<long>& ofMusic = tags[static_cast<int>(*id)];
            ofMusic.push_back(tag);
            // Checked after the tag is added: the eighth contest of a song still passes and the
            // ninth fails.
            if (ofMusic.size() > kMaxTags)
                contest.Fail("song " + word + " is in more than " + std::to_string(kMaxTags) + " contests");
        }
    }
    return tags;
}

std::string WriteTags(const TagsByMusic& tags, int musicId) {
    std::string xml;
    // Looked up with find, as the map is const and most likely has no entry for a song without
    // contests; such a song gets no tag nodes.
    if (const auto found = tags.find(musicId); found != tags.end()) {
        for (const long tag : found->second)
            xml += "<tag id=\"" + std::to_string(tag) + "\"/>";
    }
    return xml;
}

std::string WriteEntry(const SongFolder& folder, const Song& song, const TagsByMusic& tags) {
    constexpr double kHundredths = 100;
    song.element.Allow({"title reading artist artist-reading illustrator charter",
                        "date volume background genre fixed edition demo orvelle-edition"});
    // Needs a score with at least one section, since an empty range has no least or greatest
    // element. The database takes whole hundredths, so a tempo of 128.5 is written as 12850.
    const auto [slowest, fastest] = std::ranges::minmax(song.score.sections, {}, &Section::tempo);
    const std::string info = Node("label", folder.id) + Node("ascii", folder.AsciiName()) +
                             Nodes(song.element, kInfoFields) +
                             Node("bpm_min", std::lround(slowest.tempo * kHundredths)) +
                             Node("bpm_max", std::lround(fastest.tempo * kHundredths));
    std::string charts = "\n";
    for (const SongChart& chart : song.charts)
        charts += WriteChartEntry(song, chart) + "\n";
    return "<music id=\"" + std::to_string(folder.id) + "\">\n" + Node("info", info) + "\n" +
           Node("difficulty", charts) + "\n" + WriteTags(tags, folder.id) + "\n</music>\n";
}

void BuildCharts(Job& job, const std::vector<SongFolder>& folders) {
    // The game's own reader counts the judgements that the highest EX score depends on.
    job.UsesCode("source/chart");
    job.UsesCode(kWavesCode);
    const TagsByMusic tags = ReadContests(job, folders);
    std::string entries = "\n";
    for (const SongFolder& folder : folders) {
        const Song song = ReadSong(job, folder);
        for (const SongChart& chart : song.charts) {
            job.Write(folder.Output(chart.slot.ending), chart.text);
            // A tutorial's charts are written to their output path like the others, but it gets no
            // second copy for the generator and no entry in the database.
            if (!folder.IsTutorial())
                job.Write(GeneratorPartPath(folder, chart.slot.ending), chart.text);
        }
        if (!folder.IsTutorial())
            entries += WriteEntry(folder, song, tags);
    }
    // The file is ready-made XML, so it is converted but not escaped; escaping would turn its tags
    // into text.
    if (job.Exists(kGeneratedTrackEntry))
        entries += ToCodePage932(job.Read(kGeneratedTrackEntry), {kGeneratedTrackEntry});
    BuildWaveInfo(job, folders);
    // The declared encoding matches the bytes, because the texts from song.xml and the generated
    // track's entry have both been through ToCodePage932.
    job.Write(kDatabase, "<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\n" + Node("mdb", entries) + "\n");
}

}  // namespace

void PlanCharts(Plan& plan) {
    const std::vector<SongFolder> songs = SongFolders(plan.GetSources());
    // One name to a line, so the string changes when a song folder is added, removed or renamed.
    std::string names;
    for (const SongFolder& song : songs)
        names += song.name + '\n';
    // One job for all, so that the database never describes charts other than those on disk.
    if (!songs.empty())
        plan.Add({kDatabase, [songs](Job& job) { BuildCharts(job, songs); }, 1, names});
}

}  // namespace content
