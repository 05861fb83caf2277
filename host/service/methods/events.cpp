#include <algorithm>
#include <set>
#include <vector>

#include "host/service/methods/methods.h"
#include "host/service/methods/possessions.h"
#include "host/service/settings.h"

namespace service {
namespace {

/// An event in which the energy that plays earn for a target fills gauges, by its node in the settings and in the
/// load reply.
class EnergyEvent {
public:
    EnergyEvent(Context& call, Player player, std::string node)
        : m_call(call), m_owned(call.db, player), m_node(std::move(node)) {
        for (const ZelNode* info : zel::FindAll(m_settings.get(), m_node + "/info")) {
            const std::int64_t now = call.now * kMsPerSecond;
            if (Number(info, "start_date") <= now && now < Number(info, "end_date")) {
                m_gauges.push_back(info);
                m_targets.insert(Number(info, "target_id"));
            }
        }
    }

    void Load() const {
        for (const ZelNode* gauge : m_gauges) {
            ZelNode* list = zel_property_node_create(m_call.reply, ZelType::Void, m_node);
            Put(zel_property_node_copy(list, gauge), {{"exp", m_owned.Get(GaugeName(gauge))}});
        }
        for (const std::int64_t target : m_targets) {
            Put(zel::Append(m_call.reply, m_node + "/energy"),
                {{"target_id", target}, {"energy", m_owned.Get(EnergyName(target))}});
        }
    }

    void Earn() {
        for (const std::int64_t target : m_targets)
            m_owned.Add(EnergyName(target), GetSetting(m_node + "/energy_per_play"));
    }

    /// What the gauge has no room for stays the player's.
    void Spend() {
        const auto gauge =
            std::ranges::find(m_gauges, m_call.Number("id"), [](auto* info) { return Number(info, "id"); });
        zel::Write<std::int8_t>(m_call.reply, "result", gauge == m_gauges.end());
        if (gauge == m_gauges.end())
            return;
        std::int64_t room = 0;
        for (const ZelNode* stage : zel::FindAll(*gauge, "music"))
            room = std::max(room, Number(stage, "point") - m_owned.Get(GaugeName(*gauge)));
        const std::string energy = EnergyName(Number(*gauge, "target_id"));
        const auto spent = std::clamp<std::int64_t>(m_call.Number("energy"), 0, std::min(room, m_owned.Get(energy)));
        m_owned.Add(energy, -spent);
        Put(m_call.reply, {{"after", m_owned.Add(GaugeName(*gauge), spent)}});
    }

private:
    std::string GaugeName(const ZelNode* gauge) const {
        return "private/" + m_node + "/gauge/" + std::to_string(Number(gauge, "id"));
    }
    std::string EnergyName(std::int64_t target) const {
        return "private/" + m_node + "/energy/" + std::to_string(target);
    }

    Context& m_call;
    Possessions m_owned;
    std::string m_node;
    std::shared_ptr<const ZelNode> m_settings = GetSettings();
    std::vector<const ZelNode*> m_gauges;  ///< Those that run now.
    std::set<std::int64_t> m_targets;
};

constexpr const char* kPrismBreak = "pb";
constexpr const char* kForumInflux = "foruminflux";
constexpr const char* kProLeague = "xrg_campaign";

/// While the settings have the pro-league campaign's node, each play earns its tickets once, and the event save's
/// reply tells what this send earned and what the player now holds.
void SaveProLeagueTickets(Context& call, Player player, bool firstSend) {
    const auto settings = GetSettings();
    if (!zel_property_search(settings.get(), kProLeague))
        return;
    const std::int64_t earned = firstSend ? GetSetting(std::string(kProLeague) + "/tickets_per_play") : 0;
    const std::int64_t total =
        Possessions(call.db, player).Add(std::string("private/") + kProLeague + "/tickets", earned);
    Put(zel::Append(call.reply, kProLeague), {{"get_ticket", earned}, {"total_ticket", total}});
}

void WriteWeeklyScores(Context& call, Player player) {
    Rows row = call.db.Query(
        "SELECT week, music, chart, ex_score, 1 + (SELECT count(*) FROM weekly_scores AS other WHERE "
        "(other.week, other.music, other.chart) = (own.week, own.music, own.chart) AND other.ex_score > own.ex_score) "
        "FROM weekly_scores AS own WHERE week = ? AND player = ?",
        {WeekOfDay(DayOf(call.now)), player});
    while (row.Next()) {
        ZelNode* node = zel::Append(call.reply, "weekly_music");
        for (int column = 0; const char* name : {"week_id", "music_id", "music_type", "exscore", "rank"})
            Put(node, {{name, row.Number(column++)}});
    }
}

void WriteRankings(Context& call, Player player, std::string_view path) {
    Rows row = call.db.Query(
        "SELECT ranking, value, 1 + (SELECT count(*) FROM rankings AS other "
        "WHERE other.ranking = own.ranking AND other.value > own.value) FROM rankings AS own WHERE player = ?",
        {player});
    while (row.Next()) {
        Put(zel::Append(call.reply, path),
            {{"ranking_id", row.Number(0)}, {"value", row.Number(1)}, {"rank", row.Number(2)}});
    }
}

}  // namespace

void AnnounceWeeklyMusic(Context& call) {
    const auto settings = GetSettings();
    const std::vector<ZelNode*> musics = zel::FindAll(settings.get(), "weekly_music/music");
    if (musics.empty())
        return;
    const std::int64_t week = WeekOfDay(DayOf(call.now));
    Put(zel::Append(call.reply, "weekly_music"), {{"week_id", week},
                                                  {"music_id", Number(musics[week % musics.size()], "")},
                                                  {"time_start", StartOfDay(FirstDayOfWeek(week)) * kMsPerSecond},
                                                  {"time_end", StartOfDay(FirstDayOfWeek(week + 1)) * kMsPerSecond}});
}

void LoadEvents(Context& call, Player player) {
    WriteWeeklyScores(call, player);
    WriteRankings(call, player, "something/info");
    for (const char* event : {kPrismBreak, kForumInflux})
        EnergyEvent(call, player, event).Load();
}

void AnswerSaveEvent(Context& call) {
    const Player player = call.RequireProfile();
    for (const ZelNode* ranking : zel::FindAll(call.request, "something"))
        call.db.Run("REPLACE INTO rankings VALUES (?, ?, ?)",
                    {Number(ranking, "ranking_id"), player, Number(ranking, "value")});
    for (const ZelNode* week : zel::FindAll(call.request, "weekly_music")) {
        call.db.Run(
            "INSERT INTO weekly_scores VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT DO UPDATE SET ex_score = max(ex_score, "
            "?5)",
            {Number(week, "week_id"), Number(week, "music_id"), Number(week, "music_type"), player,
             Number(week, "exscore")});
    }
    const bool firstSend = call.CountOnce(call.Number("playid"), player, "event");
    if (firstSend) {
        for (const char* event : {kPrismBreak, kForumInflux})
            EnergyEvent(call, player, event).Earn();
    }
    SaveProLeagueTickets(call, player, firstSend);
    WriteRankings(call, player, "something");
    WriteWeeklyScores(call, player);
}

void AnswerSavePrismBreak(Context& call) {
    EnergyEvent(call, call.RequireProfile(), kPrismBreak).Spend();
}

void AnswerSaveForumInflux(Context& call) {
    EnergyEvent(call, call.RequireProfile(), kForumInflux).Spend();
}

}  // namespace service
