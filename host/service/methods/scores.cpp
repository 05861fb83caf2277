/*
 * Keeps players' play results and answers requests for them: charts, courses, rivals and the high
 * score pages. A saved track is merged into the player's own chart row, and its scores then
 * compete for the high score of the location; the partners it names become rivals. Loading reads
 * these tables back in the column order that the reply expects. A high score page is built by
 * three passes over one range of music, which share the nodes of a HiscorePage, so that tops,
 * averages and clear rates of one chart end up together.
 */
#include <algorithm>
#include <array>
#include <map>

#include "host/service/methods/methods.h"

namespace service {
namespace {

constexpr int kMaxRivals = 3;
constexpr int kChartCount = 5;
constexpr int kMaxScore = 10000000;
/// The averages are also kept for each skill level, from none to 12.
constexpr int kLevelGroupCount = 13;

/// Appends a node whose "param" begins with the row's columns.
template <std::size_t Size>
void AppendParams(ZelNode* parent, std::string_view name, const Rows& row, int columns = Size) {
    // The array starts as zeros and is sent at its full Size, so a row with fewer columns still
    // gives a "param" of fixed length. `columns` must not exceed Size or the number of columns in
    // the query.
    std::array<std::uint32_t, Size> params{};
    for (int column = 0; column < columns; ++column)
        params[column] = static_cast<std::uint32_t>(row.Number(column));
    zel::WriteArray(zel::Append(parent, name), "param", std::span(params));
}

// Offers one track's score as the high score of its chart at this location, with normal and EX
// scores kept as separate records. An equal score does not replace the holder, since the update
// needs a strictly higher one. A score of 0 or less makes no record.
void SaveHiscore(Context& call, Player player, const ZelNode* track, bool isEx) {
    const std::int64_t score = Number(track, isEx ? "exscore" : "score");
    if (score <= 0)
        return;
    call.db.Run(
        "INSERT INTO hiscores VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO "
        "UPDATE SET player = excluded.player, score = excluded.score WHERE excluded.score > score",
        {Number(track, "music_id"), Number(track, "music_type"), isEx, call.Text("locid"), player, score});
}

// Chart numbers run from 0 to 4, and a score of exactly 10000000 still passes.
bool IsChartInRange(std::int64_t chart, std::int64_t score) {
    return chart >= 0 && chart < kChartCount && score <= kMaxScore;
}

// Merges one track into the player's row for the chart. Each result keeps its own best, so a row
// can hold the score of one play and the chain of another. A track out of range throws before any
// of it is written, which also ends the loop in SaveTracks.
void SaveTrack(Context& call, Player player, const ZelNode* track) {
    const auto value = [track](std::string_view name) { return Number(track, name); };
    if (!IsChartInRange(value("music_type"), value("score")))
        throw Refusal{kBadRequest};
    const bool isMix = value("mix_id") > 0;
    // A first record is inserted with one play. On a later one this value is what is added to the
    // plays, so when it is 0 the bests can still rise while the count stays.
    const bool isNew = call.CountOnce(value("play_id"), player, "track", value("track_no"));
    call.db.Run(
        "INSERT INTO charts VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, 1, ?10, ?11, ?12, ?13) ON CONFLICT DO UPDATE SET "
        "score = max(score, ?4), ex_score = max(ex_score, ?5), clear = max(clear, ?6), grade = max(grade, ?7), "
        "max_chain = max(max_chain, ?8), plays = plays + ?9, button_rate = max(button_rate, ?10), "
        "long_rate = max(long_rate, ?11), knob_rate = max(knob_rate, ?12), liked = max(liked, ?13)",
        {player, value(isMix ? "mix_id" : "music_id"), isMix ? kMixChart : value("music_type"), value("score"),
         value("exscore"), value("clear_type"), value("score_grade"), value("max_chain"), isNew, value("btn_rate"),
         value("long_rate"), value("vol_rate"), value("mix_like")});
    // A mix is stored under its mix id in place of a music id, so it takes no part in the high
    // scores, which go by music and chart.
    if (!isMix) {
        SaveHiscore(call, player, track, false);
        SaveHiscore(call, player, track, true);
    }
    // The partner's code is looked up in the profiles: an unknown code selects no row, and the
    // player's own is excluded, so neither becomes a rival. The time stored here is what
    // AnswerLoadRival sorts by.
    for (const ZelNode* partner : zel::FindAll(track, "matching")) {
        call.db.Run("REPLACE INTO rivals SELECT ?1, player, ?2 FROM profiles WHERE code = ?3 AND player != ?1",
                    {player, call.now, zel::ReadText(partner, "code")});
    }
}

/// The "d" nodes of a page of high scores, made as they are asked for.
class HiscorePage {
public:
    explicit HiscorePage(ZelNode* reply) : m_list(zel::Append(reply, "sc")) {}

    // Looking up a new pair puts a null pointer in the map, and the reference lets the new node be
    // stored in that same place. Later calls for the pair, from whichever pass, get the same node
    // instead of a second "d".
    ZelNode* Get(std::int64_t music, std::int64_t chart) {
        ZelNode*& node = m_nodes[{music, chart}];
        if (!node)
            node = Put(zel::Append(m_list, "d"), {{"id", music}, {"ty", chart}});
        return node;
    }

private:
    ZelNode* m_list;
    std::map<std::pair<std::int64_t, std::int64_t>, ZelNode*> m_nodes;
};

/// The area is every location that shares the file.
void WriteTops(Context& call, HiscorePage& page, std::int64_t first, std::int64_t end) {
    // Rows come in rising order of score, so where several locations have a record for one chart,
    // the highest is written last. Holders without a profile are dropped by the join.
    Rows top = call.db.Query(
        "SELECT music, chart, is_ex, location = ?, code, name, score FROM hiscores JOIN profiles USING (player) "
        "WHERE music >= ? AND music < ? ORDER BY score",
        {call.Text("locid"), first, end});
    while (top.Next()) {
        ZelNode* node = page.Get(top.Number(0), top.Number(1));
        // Builds the names from the scope and the kind of score: an EX record gives "ax_sq",
        // "ax_nm" and "ax_sc", and also the "lx" three when it was set at the caller's location.
        const auto write = [&](std::string scope) {
            scope += top.Number(2) ? "x" : "";
            zel::Write(node, scope + "_sq", top.Text(4));
            zel::Write(node, scope + "_nm", top.Text(5));
            Put(node, {{scope + "_sc", top.Number(6)}});
        };
        write("a");
        if (top.Number(3))
            write("l");
    }
}

/// The mean of the scores that are not 0, over all players and by skill level.
class Average {
public:
    void Add(std::int64_t level, std::int64_t score) {
        if (score <= 0)
            return;
        // Each score counts twice, once in the total over all players and once in its level's
        // group. Levels outside the groups go to the nearest one: 15 counts as 12, and -3 as 0.
        for (Sum* sum : {&m_all, &m_byLevel[std::clamp<std::int64_t>(level, 0, kLevelGroupCount - 1)]}) {
            sum->total += score;
            ++sum->count;
        }
    }

    void Write(ZelNode* node, const std::string& name) const {
        std::array<std::uint32_t, kLevelGroupCount> means{};
        std::ranges::transform(m_byLevel, means.begin(), &Sum::Mean);
        zel::Write(node, name, m_all.Mean());
        zel::WriteArray(node, name + "_lv", std::span(means));
    }

private:
    struct Sum {
        // The division drops the fraction, so 9000000 and 9500001 give 9250000. A group without
        // scores gives 0 instead of dividing by zero.
        std::uint32_t Mean() const { return count > 0 ? static_cast<std::uint32_t>(total / count) : 0; }
        std::int64_t total = 0;
        std::int64_t count = 0;
    };
    Sum m_all;
    std::array<Sum, kLevelGroupCount> m_byLevel;
};

// Collects all rows before writing, because a mean is known only once the last player of its chart
// has been read. The left join keeps players who have no stored skill level, so their scores still
// count.
void WriteAverages(Context& call, HiscorePage& page, std::int64_t first, std::int64_t end) {
    std::map<ZelNode*, std::pair<Average, Average>> averages;
    Rows row = call.db.Query(
        "SELECT music, chart, value, score, ex_score FROM charts LEFT JOIN profile_values AS level "
        "ON level.player = charts.player AND name = 'skill_base_id' WHERE music >= ? AND music < ? AND chart >= 0",
        {first, end});
    while (row.Next()) {
        auto& [score, exScore] = averages[page.Get(row.Number(0), row.Number(1))];
        score.Add(row.Number(2), row.Number(3));
        exScore.Add(row.Number(2), row.Number(4));
    }
    for (const auto& [node, average] : averages) {
        average.first.Write(node, "avg_sc");
        average.second.Write(node, "avg_ex");
    }
}

/// The share of the players who played a chart that have cleared it, in hundredths of a percent.
void WriteClearRates(Context& call, HiscorePage& page, std::int64_t first, std::int64_t end) {
    // The comparison with this value gives 1 or 0 for each player, so the sum counts those who
    // cleared. Multiplying before the integer division keeps the hundredths: 2 clears among 3
    // players give 20000 / 3 = 6666, that is 66.66 percent.
    constexpr int kFirstClear = 2;
    Rows row = call.db.Query(
        "SELECT music, chart, 10000 * sum(clear >= ?) / count(*) FROM charts "
        "WHERE music >= ? AND music < ? AND chart >= 0 AND plays > 0 GROUP BY music, chart",
        {kFirstClear, first, end});
    while (row.Next())
        Put(page.Get(row.Number(0), row.Number(1)), {{"cr", row.Number(2)}});
}

}  // namespace

void SaveTracks(Context& call, Player player) {
    for (const ZelNode* track : zel::FindAll(call.request, "track"))
        SaveTrack(call, player, track);
}

// Gives a new profile its first chart records, each counted as one play. Unlike SaveTrack, an
// entry out of range is passed over and the rest are still stored, and a record that already
// exists is left as it is.
void SaveStartingCharts(Context& call, Player player, const ZelNode* settings) {
    for (const ZelNode* chart : zel::FindAll(settings, "new_profile/chart")) {
        const auto value = [chart](std::string_view name) { return Number(chart, name); };
        if (!IsChartInRange(value("music_type"), value("score")))
            continue;
        call.db.Run("INSERT OR IGNORE INTO charts VALUES (?1, ?2, ?3, ?4, 0, ?5, ?6, 0, 1, 0, 0, 0, 0)",
                    {player, value("music_id"), value("music_type"), value("score"), value("clear_type"),
                     value("score_grade")});
    }
}

void AnswerSaveMusic(Context& call) {
    if (call.FindPlayer())
        SaveTracks(call, call.RequireProfile());
}

void AnswerLoadMusic(Context& call) {
    // The values after these are the results of other editions.
    constexpr int kKeptParams = 11;
    // The reply carries 22 values for a chart. The query fills the first 11 in the order of its
    // columns, and the other 11 stay 0, so its column order must not change.
    constexpr std::size_t kParams = 22;
    const std::optional<Player> player = call.FindPlayer();
    if (!player)
        return;
    ZelNode* list = zel::Append(call.reply, "music");
    Rows chart = call.db.Query(
        "SELECT music, chart, score, ex_score, clear, grade, max_chain, plays, button_rate, long_rate, knob_rate "
        "FROM charts WHERE player = ? AND chart >= 0",
        {*player});
    while (chart.Next())
        AppendParams<kParams>(list, "info", chart, kKeptParams);
    LoadMixRecords(call, *player);
}

/// A player's rivals are the last three who were met in a match.
void AnswerLoadRival(Context& call) {
    constexpr std::size_t kParams = 6;
    Rows rival = call.db.Query(
        "SELECT rival, code, name FROM rivals JOIN profiles ON profiles.player = rival "
        "WHERE rivals.player = ? ORDER BY met DESC LIMIT ?",
        {call.FindPlayer().value_or(0), kMaxRivals});
    // The number starts at 0 for the rival met most recently, so a full list runs from 0 to 2.
    for (int number = 0; rival.Next(); ++number) {
        ZelNode* node = Put(zel::Append(call.reply, "rival"), {{"no", number}});
        zel::Write(node, "seq", rival.Text(1));
        zel::Write(node, "name", rival.Text(2));
        Rows chart = call.db.Query(
            "SELECT music, chart, score, ex_score, clear, grade FROM charts WHERE player = ? AND chart >= 0",
            {rival.Number(0)});
        while (chart.Next())
            AppendParams<kParams>(node, "music", chart);
    }
}

void AnswerHiscore(Context& call) {
    const std::int64_t first = call.Number("offset");
    // The end is not included: offset 100 and limit 50 cover music 100 to 149.
    const std::int64_t end = first + call.Number("limit");
    HiscorePage page(call.reply);
    WriteTops(call, page, first, end);
    WriteAverages(call, page, first, end);
    WriteClearRates(call, page, first, end);
}

// Keeps each best of a course separately, as SaveTrack does for charts. The type is set by the
// first record and not updated. The count of plays stops at 32767, however often the course is
// played again.
void SaveCourse(Context& call, Player player, const ZelNode* course) {
    const auto value = [course](std::string_view name) { return Number(course, name); };
    call.db.Run(
        "INSERT INTO courses VALUES (?1, ?2, ?3, ?4, 1, ?6, ?7, ?8, ?9, ?10) ON CONFLICT DO UPDATE SET "
        "plays = min(plays + ?5, 32767), medal = max(medal, ?6), grade = max(grade, ?7), rate = max(rate, ?8), "
        "score = max(score, ?9), ex_score = max(ex_score, ?10)",
        {player, value("ssnid"), value("crsid"), value("st"), call.CountOnce(call.Number("play_id"), player, "course"),
         value("ct"), value("gr"), value("ar"), value("sc"), value("ex")});
}

void AnswerSaveCourse(Context& call) {
    if (call.FindPlayer())
        SaveCourse(call, call.RequireProfile(), call.request);
}

void LoadCourses(Context& call, Player player) {
    Rows row = call.db.Query(
        "SELECT season, course, type, plays, medal, grade, rate, score, ex_score FROM courses WHERE player = ?",
        {player});
    while (row.Next()) {
        ZelNode* course = zel::Append(call.reply, "skill/course");
        // The names follow the columns of the query one by one, "cnt" being the plays, so a change
        // to either list needs the same change in the other.
        for (int column = 0; const char* name : {"ssnid", "crsid", "st", "cnt", "ct", "gr", "ar", "sc", "ex"})
            Put(course, {{name, row.Number(column++)}});
    }
}

// Stores no result: the request goes to the log as it came, under player 0 when there is no known
// player.
void AnswerSaveMegamix(Context& call) {
    call.Log("megamix " + std::to_string(call.FindPlayer().value_or(0)), call.GetRequestXml());
}

}  // namespace service
