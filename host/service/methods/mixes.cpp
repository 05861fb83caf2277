#include <array>

#include "host/service/methods/methods.h"
#include "host/zel/time.h"

namespace service {
namespace {

constexpr int kMaxLoadedMixes = 100;
constexpr int kNoSuchMix = 1;

/// Twelve digits. The factor has no divisor in common with the modulus, so no two mixes of the first million million
/// share a code. A larger id, which only a damaged file's rows lead to, counts by its remainder, whose product with
/// the factor needs more than 64 bits.
std::string MakeMixCode(std::int64_t id) {
    constexpr std::int64_t kFactor = 7346291873, kModulus = 1000000000000;
    const auto remainder = static_cast<__int128>((id % kModulus + kModulus) % kModulus);
    return std::to_string(kModulus + static_cast<std::int64_t>(remainder * kFactor % kModulus)).substr(1);
}

/// yyyymmdd
std::int64_t DateNumber(std::int64_t time) {
    const ZelDate date = zel_time_to_date(ToLocalTime(time));
    return (1900 + date.year) * 10000 + (date.month + 1) * 100 + date.day;
}

void WriteMix(Context& call, Player player, std::int64_t id) {
    Rows mix = call.db.Query(
        "SELECT mixes.code, mixes.name, parameters, profiles.code, profiles.name, date, jacket, tags, liked "
        "FROM mixes JOIN profiles USING (player) "
        "LEFT JOIN charts ON charts.player = ? AND music = id AND chart = ? WHERE id = ?",
        {player, kMixChart, id});
    if (!mix.Next())
        return;
    ZelNode* node = Put(zel::Append(call.reply, "automation"), {{"mix_id", id}});
    int column = 0;
    for (const char* name : {"mix_code", "mix_name", "generate_param", "seq", "player_name"})
        zel::Write(node, name, mix.Text(column++));
    for (const char* name : {"distribution_date", "jacket_id", "tag_bit"})
        Put(node, {{name, mix.Number(column++)}});
    zel::Write(node, "like_flg", mix.Number(column) != 0);
}

}  // namespace

void AnswerSaveMix(Context& call) {
    const Player player = call.RequireProfile("ref_id");
    const std::int64_t id =
        call.db.Insert("INSERT INTO mixes (player, name, parameters, tags, jacket, date) VALUES (?, ?, ?, ?, ?, ?)",
                       {player, call.Text("automation/mix_name"), call.Text("automation/generate_param"),
                        call.Number("automation/tag_bit"), call.Number("automation/jacket_id"), DateNumber(call.now)});
    call.db.Run("UPDATE mixes SET code = ? WHERE id = ?", {MakeMixCode(id), id});
    Put(call.reply, {{"result", 0}});
    WriteMix(call, player, id);
}

void AnswerLoadMix(Context& call) {
    const Player player = call.FindPlayer("ref_id").value_or(0);
    const auto id = call.db.Number("SELECT id FROM mixes WHERE code = ?", {call.Text("mix_code")});
    Put(call.reply, {{"result", id ? 0 : kNoSuchMix}});
    if (!id)
        return;
    WriteMix(call, player, *id);
    LoadMixRecords(call, player);
}

/// Those that the player made or has played, the newest first.
void LoadMixes(Context& call, Player player) {
    Rows mix = call.db.Query(
        "SELECT id FROM mixes WHERE player = ?1 UNION SELECT music FROM charts WHERE player = ?1 AND chart = ?2 "
        "ORDER BY 1 DESC LIMIT ?3",
        {player, kMixChart, kMaxLoadedMixes});
    while (mix.Next())
        WriteMix(call, player, mix.Number(0));
}

void LoadMixRecords(Context& call, Player player) {
    Rows record = call.db.Query(
        "SELECT music, plays, score, clear, grade, ex_score, max_chain FROM charts WHERE player = ? AND chart = ?",
        {player, kMixChart});
    while (record.Next()) {
        std::array<std::uint32_t, 7> params{};
        for (int column = 0; std::uint32_t & param : params)
            param = static_cast<std::uint32_t>(record.Number(column++));
        zel::WriteArray(zel::Append(call.reply, "automation/record"), "param", std::span(params));
    }
}

}  // namespace service
