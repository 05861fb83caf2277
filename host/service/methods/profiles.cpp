#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "host/service/methods/methods.h"
#include "host/service/methods/possessions.h"
#include "host/service/settings.h"
#include "host/zel/log.h"

namespace service {
namespace {

enum class LoadResult : std::uint8_t { Existing = 0, New = 1, Inheritable = 2 };

constexpr std::size_t kMaxNameBytes = 8;
constexpr int kBlasterStart = 2;
/// The game hands a player these blocks before their first play and sends only what the credit earned beside them,
/// so the first play's save keeps them.
constexpr std::int64_t kFirstPlayBlocks = 10000;

/// A node of the save request, and the node of the load reply that it goes into.
struct Field {
    std::string_view sent;
    std::string_view kept = sent;
    std::int64_t limit = INT32_MAX;
};

constexpr Field kChoices[] = {
    {"appeal_id"},
    {"skill_level"},
    {"skill_base_id"},
    {"skill_name_id"},
    {"skill_type"},
    {"hispeed"},
    {"lanespeed"},
    {"gauge_option"},
    {"ars_option"},
    {"notes_option"},
    {"early_late_disp"},
    {"draw_adjust"},
    {"eff_c_left"},
    {"eff_c_right"},
    {"sort_type"},
    {"narrow_down"},
    {"headphone"},
    {"music_id", "last_music_id"},
    {"music_type", "last_music_type"},
    {"festival/fes_id"},
    {"arena/season", "arena/last_play_season"},
};

constexpr Field kEarnings[] = {
    {"earned_gamecoin_packet", "gamecoin_packet"},
    {"earned_gamecoin_block", "gamecoin_block"},
    {"earned_blaster_energy", "blaster_energy"},
    {"earned_extrack_energy", "extrack_energy", UINT16_MAX},
    {"festival/earned_live_energy", "festival/live_energy"},
    {"arena/earned_rank_point", "arena/rank_point"},
    {"arena/earned_shop_point", "arena/shop_point"},
    {"arena/earned_ultimate_rate", "arena/ultimate_rate"},
    {"arena/earned_megamix_rate", "arena/megamix_rate"},
    {"arena/rank_play", "arena/rank_play_cnt"},
    {"arena/ultimate_play", "arena/ultimate_play_cnt"},
};

/// The counters of a player's days, or weeks, of play.
struct Streak {
    std::string_view last, periods, plays, chain, longestChain;
};
constexpr Streak kDays = {"private/last_day", "day_count", "today_count", "play_chain", "max_play_chain"};
constexpr Streak kWeeks = {"private/last_week", "week_count", "week_play_count", "week_chain", "max_week_chain"};

/// Forgets the plays of a period that is over, and a chain that is broken.
void Age(Possessions& owned, const Streak& streak, std::int64_t period) {
    const std::int64_t gap = period - owned.Get(streak.last);
    if (gap > 0)
        owned.Set(streak.plays, 0);
    if (gap > 1)
        owned.Set(streak.chain, 0);
}

void Extend(Possessions& owned, const Streak& streak, std::int64_t period) {
    Age(owned, streak, period);
    if (owned.Add(streak.plays, 1) > 1)
        return;
    owned.Set(streak.last, period);
    owned.Add(streak.periods, 1);
    owned.Set(streak.longestChain, std::max(owned.Get(streak.longestChain), owned.Add(streak.chain, 1)));
}

/// "QM-1234-5678". The factor has no divisor in common with the modulus, so no two players share a code.
std::string MakePlayerCode(Player player) {
    constexpr std::int64_t kFactor = 48271349, kHalf = 10000;
    const std::int64_t number = player * kFactor % (kHalf * kHalf);
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "QM-%04d-%04d", static_cast<int>(number / kHalf),
                  static_cast<int>(number % kHalf));
    return text.data();
}

/// Refuses a request whose other ids are not those of the card that its reference id names.
Player RequireOwnCard(Context& call) {
    const Player player = call.RequirePlayer();
    if (!call.db.Number("SELECT 1 FROM cards WHERE id = ?1 AND data_id = ?2 AND ?3 IN (card_id, '')",
                        {player, call.Text("dataid"), call.Text("cardno")}))
        throw Refusal{kUnknownPlayer};
    return player;
}

void LoadValues(Context& call, Player player) {
    Possessions owned(call.db, player);
    Age(owned, kDays, DayOf(call.now));
    Age(owned, kWeeks, WeekOfDay(DayOf(call.now)));
    Rows value = call.db.Query("SELECT name, value FROM profile_values WHERE player = ? AND name NOT LIKE 'private/%'",
                               {player});
    while (value.Next())
        Put(call.reply, {{value.Text(0), value.Number(1)}});

    if (const std::int64_t rate = owned.Get("arena/ultimate_rate"); rate > 0) {
        const auto better = call.db.Number(
            "SELECT count(*) FROM profile_values WHERE name = 'arena/ultimate_rate' AND value > ?", {rate});
        Put(call.reply, {{"arena/ultimate_rank_num", *better + 1}});
    }
}

void LoadLists(Context& call, Player player) {
    ZelNode* items = zel::Append(call.reply, "item");
    for (Rows item = call.db.Query("SELECT type, id, param FROM items WHERE player = ?", {player}); item.Next();)
        Put(zel::Append(items, "info"), {{"type", item.Number(0)}, {"id", item.Number(1)}, {"param", item.Number(2)}});

    zel::Append(call.reply, "param");
    for (Rows node = call.db.Query("SELECT list, xml FROM profile_nodes WHERE player = ?", {player}); node.Next();)
        CopyChildren(zel::Append(call.reply, node.Text(0) + "/info"), node.Text(1));
}

void SaveNode(Context& call, Player player, const std::string& list, const ZelNode* info, std::string_view idPath) {
    call.db.Run("REPLACE INTO profile_nodes VALUES (?, ?, ?, ?, ?)",
                {player, list, Number(info, "type"), Number(info, idPath), zel_property_write(info)});
}

/// Keeps the records of every `list` node under `parent`: a later record of the same key replaces an earlier one.
void SaveNodes(Context& call, Player player, const ZelNode* parent, const std::string& list, std::string_view idPath) {
    for (const ZelNode* node : zel::FindAll(parent, list)) {
        for (const ZelNode* info : zel::FindAll(node, "info"))
            SaveNode(call, player, list, info, idPath);
    }
}

void CountPlay(Context& call, Possessions& owned) {
    if (owned.Get("play_count") == 0)
        owned.Add("gamecoin_block", kFirstPlayBlocks);
    for (const Field& field : kEarnings) {
        if (const std::int64_t amount = call.Number(field.sent))
            owned.Add(field.kept, amount, field.limit);
    }
    owned.Add("play_count", 1);
    owned.Add("blaster_count", call.Number("start_option") == kBlasterStart);
    Extend(owned, kDays, DayOf(call.now));
    Extend(owned, kWeeks, WeekOfDay(DayOf(call.now)));
}

/// A card's load opens a play whose number the cabinet goes by until the credit is paid for, when the paid play takes
/// over. Either ends the load's play that is still open on the cabinet, so that one that no payment followed ends at
/// the next card or credit; a paid play that a cabinet never ended stays open.
void OpenPlay(Context& call, bool atLoad) {
    call.db.Run("UPDATE plays SET ended = ? WHERE cabinet = ? AND login = 1 AND ended IS NULL",
                {call.now, call.cabinet});
    const auto play = call.db.Insert("INSERT INTO plays (cabinet, started, login) VALUES (?, ?, ?)",
                                     {call.cabinet, call.now, atLoad ? 1 : 0});
    zel::Write(call.reply, "play_id", static_cast<std::uint32_t>(play));
}

}  // namespace

void AnswerNew(Context& call) {
    const Player player = RequireOwnCard(call);
    const std::string name = call.Text("name");
    if (name.empty() || name.size() > kMaxNameBytes)
        throw Refusal{kBadRequest};
    if (call.db.Run("INSERT OR IGNORE INTO profiles VALUES (?, ?, ?)", {player, MakePlayerCode(player), name}) == 0)
        return;
    const auto settings = GetSettings();
    for (const ZelNode* value : zel::FindAll(settings.get(), "new_profile/value"))
        Possessions(call.db, player).Set(zel::ReadText(value, "name@"), Number(value, ""));
    // Items to start with, such as a ticket for a card generator.
    for (const ZelNode* item : zel::FindAll(settings.get(), "new_profile/item")) {
        std::int64_t type = 0, id = 0;
        // One without its type or id names no item.
        if (!zel::Read(item, "type@", type) || !zel::Read(item, "id@", id)) {
            zel_log_warning("service", "new_profile: an item without type@ or id@ is left out");
            continue;
        }
        Possessions(call.db, player).SetItem(type, id, Number(item, "param@"));
    }
    // Parameter records to start with, such as the first chat stamps.
    if (const ZelNode* profile = zel_property_search(settings.get(), "new_profile"))
        SaveNodes(call, player, profile, "param", "id");
    SaveStartingCharts(call, player, settings.get());
}

void AnswerLoad(Context& call) {
    const Player player = RequireOwnCard(call);
    // The printed number travels as "cardid".
    if (const std::string number = call.Text("cardid"); !number.empty())
        call.db.Run("UPDATE OR IGNORE cards SET number = ? WHERE id = ? AND number IS NULL", {number, player});

    Rows profile = call.db.Query("SELECT code, name FROM profiles WHERE player = ?", {player});
    const bool exists = profile.Next();
    if (!exists) {
        // A service that keeps the players of an earlier version offers a card without a profile the one kept there.
        const std::string earlier = zel::ReadText(GetSettings().get(), "earlier_profile_name");
        zel::Write(call.reply, "result", earlier.empty() ? LoadResult::New : LoadResult::Inheritable);
        if (!earlier.empty())
            zel::Write(call.reply, "name", std::string_view(earlier).substr(0, kMaxNameBytes));
        return;
    }
    zel::Write(call.reply, "result", LoadResult::Existing);
    zel::Write(call.reply, "code", profile.Text(0));
    zel::Write(call.reply, "qmrw_id", profile.Text(0));
    zel::Write(call.reply, "name", profile.Text(1));
    if (GetSetting("championship/enter_members"))
        zel::Write(call.reply, "ztc_id", profile.Text(0));
    OpenPlay(call, true);
    LoadValues(call, player);
    LoadLists(call, player);
    LoadCourses(call, player);
    LoadMixes(call, player);
    LoadEvents(call, player);
}

void AnswerSave(Context& call) {
    const Player player = call.RequireProfile();
    Possessions owned(call.db, player);
    const bool firstSave = call.CountOnce(call.Number("play_id"), player, "save");
    if (firstSave)
        CountPlay(call, owned);
    for (const Field& field : kChoices) {
        if (zel_property_search(call.request, field.sent))
            owned.Set(field.kept, call.Number(field.sent));
    }
    for (const ZelNode* item : zel::FindAll(call.request, "item/info")) {
        if (!zel_property_search(item, "diff_param"))
            owned.SetItem(Number(item, "type"), Number(item, "id"), Number(item, "param"));
        else if (firstSave)
            owned.AddItem(Number(item, "type"), Number(item, "id"), Number(item, "diff_param"));
    }
    SaveNodes(call, player, call.request, "param", "id");
    SaveNodes(call, player, call.request, "story", "story_id");
    SaveTracks(call, player);
    if (const ZelNode* course = zel_property_search(call.request, "course"))
        SaveCourse(call, player, course);
}

void AnswerPlayStart(Context& call) {
    OpenPlay(call, false);
}

void AnswerPlayEnd(Context& call) {
    const std::string report = call.GetRequestXml();
    if (call.db.Run("UPDATE plays SET ended = ?, report = ? WHERE id = ? AND cabinet = ?",
                    {call.now, report, call.Number("play_id"), call.cabinet}) == 0)
        call.Log("play_end", report);
}

}  // namespace service
