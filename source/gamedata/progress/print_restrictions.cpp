#include "gamedata/progress/print_restrictions.h"

#include <algorithm>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"

namespace {

constexpr std::uint32_t kLicensedCardGenres = 0x07;
constexpr std::uint32_t kPrintableGenres = 0x32;
constexpr std::uint32_t kLicensedGenres = 0x0D;
constexpr int kJacketPrintAllowed = 1;
constexpr std::size_t kMostJackets = 4;

}  // namespace

bool IsAppealCardPrintRestricted(int cardId) {
    const AppealCardInfo* card = gamedata::GameData<CAppealCardInfoGameData>().FindCard(cardId);
    return !card || (card->genre & kLicensedCardGenres) != 0;
}

bool IsJacketPrintRestricted(int musicId, int chart) {
    const MusicInfoEntry* music = FindMusic(musicId);
    if (!music || !gamedata::IsChartSlot(chart) || IsJacketMasked(*music, chart))
        return true;
    if (music->jacket_print[chart] != gamedata::kJacketPrintUnset)
        return music->jacket_print[chart] != kJacketPrintAllowed;
    return (music->genre & kPrintableGenres) == 0 || (music->genre & kLicensedGenres) != 0;
}

gamedata::PrintRestriction GetJacketPrintRestriction(std::span<const gamedata::SourceChart> charts) {
    const auto restricted = std::ranges::count_if(
        charts, [](gamedata::SourceChart c) { return IsJacketPrintRestricted(c.musicId, c.difficulty); });
    if (charts.size() > kMostJackets || restricted == std::ssize(charts))
        return gamedata::PrintRestriction::All;
    return restricted == 0 ? gamedata::PrintRestriction::None : gamedata::PrintRestriction::Some;
}

bool IsChartUnavailableForPrint(int musicId, int chart) {
    return !IsChartAvailable(musicId, chart);
}
