#include <algorithm>

#include "gamedata/battle/arena_player_data.h"
#include "gamedata/events/prism_break_game_data.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "gamedata/rules/play_options.h"
#include "gamedata/rules/titles.h"
#include "platform/text/strings.h"
#include "tools/drive/session.h"

// What the cabinet knows of the player whose card is on it: the profile, the options and the records.

namespace drive {
namespace {

void Expect(std::int64_t value, const std::string& expected) {
    if (value != ToInt(expected))
        throw StepFailure("it is " + std::to_string(value));
}

void ExpectPlayerName(Session&, const Arguments& arguments) {
    const std::string& name = gamedata::GetPlayerInfo().name;
    if (name != arguments[0])
        throw StepFailure(name.empty() ? "the player has no name" : "the name is " + name);
}

void ExpectPlayerFlag(Session&, const Arguments& arguments) {
    if (!HasNamedFlag(gamedata::GetPlayerInfo(), arguments[0]))
        throw StepFailure("the player's flag " + arguments[0] + " is off");
}

/// The energy that the player holds for the prism break's targets, and what they have gathered, over all of them.
std::pair<std::int64_t, std::int64_t> PrismBreakTotals() {
    std::pair<std::int64_t, std::int64_t> totals;
    if (const auto* data = gamedata::FindGameData<CPrismBreakGameData>()) {
        for (const gamedata::PrismBreakEnergy& energy : data->energies)
            totals.first += energy.energy;
        for (const PrismBreakTarget& target : data->targets)
            totals.second += target.exp;
    }
    return totals;
}

/// How many appeal cards the player owns, and how many they have drawn in every generator group.
std::pair<std::int64_t, std::int64_t> AppealCardTotals() {
    std::pair<std::int64_t, std::int64_t> totals;
    totals.first = std::ranges::count_if(gamedata::GetPlayerItems().GetItems(gamedata::ItemType::AppealCard),
                                         [](const PlayerItem& item) { return item.IsOwned(); });
    for (int group = 0; group < gamedata::Param::AppealCardDraws.count; ++group)
        totals.second += gamedata::GetPlayerParam(gamedata::Param::AppealCardDraws[group]);
    return totals;
}

/// The points that the player's plays have taken from every Zuda Rozud entry, and how many of its courses are done.
std::pair<std::int64_t, std::int64_t> ZudaRozudTotals() {
    std::pair<std::int64_t, std::int64_t> totals;
    for (const PlayerItem& item : gamedata::GetPlayerItems().GetItems(gamedata::ItemType::ZudaRozudDamage))
        totals.first += GetItemParamValue(item, false);
    for (int course = 0; course < gamedata::Param::ZudaRozudCourseDone.count; ++course)
        totals.second += gamedata::GetPlayerParam(gamedata::Param::ZudaRozudCourseDone[course]) != 0 ? 1 : 0;
    return totals;
}

void ExpectPlayerField(Session&, const Arguments& arguments) {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    const auto [prismEnergy, prismGathered] = PrismBreakTotals();
    const auto [appealCards, appealCardDraws] = AppealCardTotals();
    const auto [zudaRozudDamage, zudaRozudCourses] = ZudaRozudTotals();
    const std::map<std::string, std::int64_t> fields = {
        {"play_count", player.playCount},
        {"blocks", player.gamecoinBlock},
        {"packets", player.gamecoinPacket},
        {"appeal_cards", appealCards},
        {"appeal_card_draws", appealCardDraws},
        {"zuda_rozud_damage", zudaRozudDamage},
        {"zuda_rozud_courses_done", zudaRozudCourses},
        {"last_music", gamedata::GetPlayerSettings().lastMusicId},
        {"last_chart", gamedata::GetPlayerSettings().lastMusicType},
        {"skill_level", gamedata::GetPlayerParam(gamedata::Param::LastSkillLevel)},
        {"gauge_option", static_cast<std::int64_t>(GetPlayerSettingSwitchState())},
        {"adventure_character", gamedata::GetPlayerParam(gamedata::Param::AdventureCharacter)},
        {"prism_energy", prismEnergy},
        {"prism_gathered", prismGathered},
    };
    const auto field = fields.find(arguments[0]);
    if (field == fields.end())
        throw StepFailure("a player has no field " + arguments[0]);
    Expect(field->second, arguments[1]);
}

void ExpectBest(Session&, const Arguments& arguments) {
    auto* records = gamedata::FindGameData<CMusicRecordGameData>();
    const ChartRecord* record = records ? records->GetChartRecord(ToInt(arguments[0]), ToInt(arguments[1])) : nullptr;
    if (!record)
        throw StepFailure("there is no record of that chart");
    Expect(record->score1, arguments[2]);
}

/// The player wears the title of those parts from now on, whatever the service sends, as one who chose it would.
void WearTitle(Session& session, const Arguments& arguments) {
    const std::vector<std::string> ids = SplitString(arguments[0], ",");
    if (ids.size() > gamedata::TitleParts{}.size())
        throw StepFailure("a title has at most " + std::to_string(gamedata::TitleParts{}.size()) + " parts");
    gamedata::TitleParts parts{};
    for (std::size_t n = 0; n < ids.size(); ++n)
        parts[n] = ToInt(ids[n]);
    if (BuildTitle(parts).empty())
        throw StepFailure("those parts make no title");
    const auto wear = [parts] {
        for (int n = 0; n < gamedata::Param::TitlePart.count; ++n)
            gamedata::SetPlayerParam(gamedata::Param::TitlePart[n], parts[static_cast<std::size_t>(n)]);
    };
    wear();
    session.SetBeforeEachFrame("title", wear);
}

/// The logged-in player stands at that many of the arena's rank points, the rank that they make and the points into it.
void SetArenaRankPoint(Session&, const Arguments& arguments) {
    Arena::CArenaPlayerData& arena = Arena::GetArenaPlayerData();
    arena.SetRankPoint(ToInt(arguments[0]));
    if (arena.GetRankPoint() != ToInt(arguments[0]))
        throw StepFailure("the player stands at " + std::to_string(arena.GetRankPoint()));
}

constexpr Step kSteps[] = {
    {"title PARTS", WearTitle},
    {"arena rank point POINT", SetArenaRankPoint},
    {"expect player name NAME", ExpectPlayerName},
    {"expect player flag NAME", ExpectPlayerFlag},
    {"expect player FIELD NUMBER", ExpectPlayerField},
    {"expect best MUSIC CHART SCORE", ExpectBest},
};

}  // namespace

std::span<const Step> PlayerSteps() {
    return kSteps;
}

}  // namespace drive
