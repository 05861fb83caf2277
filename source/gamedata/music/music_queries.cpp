/*
 * Answers questions about one music entry and chart: difficulty, level, availability, names,
 * radar, price and EX score. The functions keep no state of their own; they combine the entry with
 * constant tables and, for availability, novelty and jackets, with the play context, the service's
 * data, the clock and the region. Chart numbers are checked before they index an entry's arrays.
 * The title and artist searches go through the same getters that supply the names, so a special
 * chart is found by its own names.
 */
#include "gamedata/music/music_queries.h"

#include <algorithm>
#include <cmath>

#include "gamedata/credit_state.h"
#include "gamedata/music/chart_faults.h"
#include "gamedata/music/play_context.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/switches/event_params.h"
#include "host/zel/time.h"
#include "platform/region.h"
#include "platform/text/characters.h"
#include "platform/text/sjis.h"

namespace {

constexpr gamedata::SpecialChart SpecialChartTable[] = {
    {26, gamedata::kChartFourthTier, "Palimpsest (Second Hand)", "The Scriptorium"},
    {822, gamedata::kChartFourthTier, "Colophon (Last Leaf)", "Gall & Vitriol"},
};

// Indexed by the entry's orv_ver; the first and the last edition share a name.
constexpr DifficultyKind kFourthTierKinds[gamedata::kLatestEdition + 1] = {
    DifficultyKind::Kastro,  DifficultyKind::Orvelle, DifficultyKind::Brandel,
    DifficultyKind::Solante, DifficultyKind::Tremin,  DifficultyKind::Kastro,
};

// Per cent of the level price, by edition.
constexpr int kEditionPriceFactors[gamedata::kLatestEdition + 1] = {5, 10, 20, 30, 50, 100};
constexpr int kLevelPrices[gamedata::kMaxChartLevel + 1] = {10,  20,  30,  40,  50,   60,   70,   80,   90,   100,
                                                            200, 400, 600, 800, 1000, 1200, 1500, 2000, 3200, 5000};
/// From this level on a chart costs the same in every edition.
constexpr int kFirstFullPriceLevel = 18;
constexpr int kPriceStep = 10;
constexpr int kPriceFactorScale = 100;

constexpr int kNewMusicDays = 28;
constexpr int kReleaseHour = 7;
constexpr int kPerMille = 1000;

bool ContainsFolded(std::string_view text, std::string_view part) {
    // Both sides are folded, so neither needs preparing. An empty part is found in every text.
    return platform::ToLowerSjis(text).find(platform::ToLowerSjis(part)) != std::string::npos;
}

bool IsBarredFromOnlineBattle(int musicId) {
    const gamedata::GameMode mode = CurrentGameMode();
    return (mode == gamedata::GameMode::ArenaBattle || mode == gamedata::GameMode::SingleBattle) &&
           gamedata::GetPlayContext().IsOnlineBattle() &&
           EventParamContains(EventSwitchId::DISABLED_MUSIC_IN_ARENA_ONLINE, musicId);
}

int GetMaxExScore(const MusicInfoEntry& entry, int chart) {
    // A negative stored maximum counts as 0, which the callers can take as "no maximum" and as a
    // valid upper bound.
    return gamedata::IsChartSlot(chart) ? std::max(entry.max_exscore[chart], 0) : 0;
}

std::int64_t StartOfDate(std::uint32_t yyyymmdd) {
    const int date = static_cast<int>(yyyymmdd);
    // The date structure counts years from 1900 and months from 0: 20240315 becomes year 124,
    // month 2, day 15.
    return zel_time_from_date({.year = date / 10000 - 1900, .month = date / 100 % 100 - 1, .day = date % 100});
}

}  // namespace

DifficultyKind GetDifficultyType(const MusicInfoEntry& entry, int chart) {
    switch (chart) {
        case gamedata::kChartAdvanced: return DifficultyKind::Advanced;
        case gamedata::kChartExhaust: return DifficultyKind::Exhaust;
        case gamedata::kChartMaximum: return DifficultyKind::Maximum;
        case gamedata::kChartFourthTier:
            // Clamped so that an edition outside the table takes the nearest end and does not read
            // past it.
            return kFourthTierKinds[std::clamp(entry.orv_ver, 0, gamedata::kLatestEdition)];
        default: return DifficultyKind::Novice;
    }
}

namespace gamedata {

int GetChartLevel(const MusicInfoEntry& entry, int chart) {
    return IsChartSlot(chart) ? entry.level[chart] : kNoLevel;
}

const SpecialChart* FindSpecialChart(int musicId, int chart) {
    const auto found = std::ranges::find_if(
        SpecialChartTable, [&](const SpecialChart& row) { return row.musicId == musicId && row.chart == chart; });
    return found == std::end(SpecialChartTable) ? nullptr : &*found;
}

int GetShownChartLevel(const MusicInfoEntry& entry, int chart) {
    const int level = GetChartLevel(entry, chart);
    // Stored levels count from 0, so a stored 0 is shown as 1 and 0 stays free to mean "no level".
    return IsChartLevel(level) ? level + 1 : 0;
}

}  // namespace gamedata

// The checks run from the hardest bar to the mildest: a chart without a level or one that is not
// playable is refused first, then the special musics and the online battle list have their say.
// Only a chart that passes them all reaches the service's code and the entry's own setting.
gamedata::LimitedType GetChartLimitedType(const MusicInfoEntry& entry, int chart) {
    if (!gamedata::IsChartLevel(gamedata::GetChartLevel(entry, chart)) || !gamedata::IsChartPlayable(entry.id, chart))
        return gamedata::LimitedType::Unavailable;
    if (entry.id == gamedata::kGeneratedMusicId)
        return gamedata::GetPlayContext().IsTrackGeneratorReady() ? gamedata::LimitedType::Open
                                                                  : gamedata::LimitedType::Unavailable;
    if (entry.id == gamedata::kParadiseMusicId && CurrentStartType() != gamedata::StartType::Paradise)
        return gamedata::LimitedType::Unavailable;
    if (IsBarredFromOnlineBattle(entry.id))
        return gamedata::LimitedType::Unavailable;
    const std::uint32_t code = gamedata::GameData<CCommonGameData>().GetLimitedCode(entry.id, chart);
    // A code of 0 means that the service says nothing about this chart, so the entry's own type
    // holds.
    return code != 0 ? ConvertLimitedCode(code) : entry.limited[chart];
}

bool IsMusicInPeriod(const MusicInfoEntry& entry) {
    const std::int64_t now = gamedata::GetWallClockTime();
    // The day turns at 7:00, not at midnight: taking off seven hours before the division puts 6:59
    // into the day before. Dividing and multiplying by the same number drops the time of day.
    const std::int64_t dayStart =
        (now - kReleaseHour * gamedata::kSecondsPerHour) / gamedata::kSecondsPerDay * gamedata::kSecondsPerDay;
    // The bound is inclusive: a day start exactly 28 days after the distribution date still
    // counts.
    return entry.version >= gamedata::kLatestEdition &&
           dayStart <= StartOfDate(entry.distribution_date) + kNewMusicDays * gamedata::kSecondsPerDay;
}

bool IsJacketMasked(const MusicInfoEntry& entry, int chart) {
    // The mask has one bit per region. For region code 2, a mask of 4 gives 4 >> 2 & 1 = 1, so the
    // jacket is masked.
    return gamedata::IsChartSlot(chart) && (entry.jacket_mask[chart] >> static_cast<int>(GetRegionCode()) & 1) != 0;
}

namespace gamedata {

bool IsAnyJacketMasked(const MusicInfoEntry& entry) {
    for (int chart = 0; chart < kChartCount; ++chart) {
        if (IsJacketMasked(entry, chart))
            return true;
    }
    return false;
}

}  // namespace gamedata

std::string GetChartIllustrator(const MusicInfoEntry& entry, int chart) {
    if (!gamedata::IsChartSlot(chart))
        return {};
    return IsJacketMasked(entry, chart) ? "-" : entry.illustrator[chart];
}

std::string GetChartTitle(const MusicInfoEntry& entry, int chart, bool display) {
    // A special chart has a single title, which serves both forms, so `display` makes no
    // difference to it.
    if (const gamedata::SpecialChart* name = gamedata::FindSpecialChart(entry.id, chart))
        return std::string(name->title);
    return display ? entry.display_title : entry.title_name;
}

std::string GetChartArtist(const MusicInfoEntry& entry, int chart) {
    const gamedata::SpecialChart* name = gamedata::FindSpecialChart(entry.id, chart);
    return name ? std::string(name->artist) : entry.artist_name;
}

bool ChartTitleContains(const MusicInfoEntry& entry, int chart, std::string_view text) {
    return ContainsFolded(GetChartTitle(entry, chart, true), text);
}

bool ChartArtistContains(const MusicInfoEntry& entry, int chart, std::string_view text) {
    return ContainsFolded(GetChartArtist(entry, chart), text);
}

bool IsYomiganaInKanaRow(const MusicInfoEntry& entry, int row) {
    static constexpr std::string_view kKanaRows[gamedata::kKanaRowCount] = {
        "ｱｲｳｴｵｧｨｩｪｫ"_sjis, "ｶｷｸｹｺ"_sjis, "ｻｼｽｾｿ"_sjis,  "ﾀﾁﾂﾃﾄ"_sjis, "ﾅﾆﾇﾈﾉ"_sjis,
        "ﾊﾋﾌﾍﾎ"_sjis,      "ﾏﾐﾑﾒﾓ"_sjis, "ﾔﾕﾖｬｭｮ"_sjis, "ﾗﾘﾙﾚﾛ"_sjis, "ﾜｦﾝ"_sjis,
    };
    // Comparing the first byte is enough, because a half-width kana is one byte in Shift-JIS. A
    // voiced sound keeps its mark in a second byte, so ｶﾞ falls into the row of ｶ.
    return row >= 0 && row < gamedata::kKanaRowCount && !entry.title_yomigana.empty() &&
           kKanaRows[row].find(entry.title_yomigana.front()) != std::string_view::npos;
}

gamedata::RadarMap GetChartRadar(const MusicInfoEntry& entry, int chart) {
    return gamedata::IsChartSlot(chart) ? entry.radar[chart] : gamedata::RadarMap();
}

int GetDefaultChartPrice(const MusicInfoEntry& entry, int chart) {
    if (!gamedata::IsChartSlot(chart))
        return gamedata::kNoPrice;
    // A stored price of 0 is a price too; only a negative one leads to the calculation.
    if (entry.price[chart] >= 0)
        return entry.price[chart];
    const int level = entry.level[chart];
    // Both values index the price tables below, so they must be in range first. An unknown edition
    // has no price even at the levels that cost the same everywhere.
    if (entry.version < 0 || entry.version > gamedata::kLatestEdition || !gamedata::IsChartLevel(level))
        return gamedata::kNoPrice;
    if (level >= kFirstFullPriceLevel)
        return kLevelPrices[level];
    const int price = kEditionPriceFactors[entry.version] * kLevelPrices[level] / kPriceFactorScale;
    // Rounded down to a multiple of 10, but never below 10. Edition 0 at stored level 16 gives 5 *
    // 1500 / 100 = 75, so 70; edition 1 at level 5 gives 6, which rounds to 0 and is raised to 10.
    return std::max(price / kPriceStep * kPriceStep, kPriceStep);
}

int GetChartExScoreRate(const MusicInfoEntry& entry, int chart, int exScore) {
    const int maximum = GetMaxExScore(entry, chart);
    // Also keeps the division below from dividing by zero.
    if (maximum == 0)
        return 0;
    // Rounded down, so that a near miss does not read as full: 2999 of 3000 gives 999.
    const float rate = std::floor(static_cast<float>(exScore) / static_cast<float>(maximum) * kPerMille);
    return static_cast<int>(std::clamp<float>(rate, 0, kPerMille));
}

int GetChartRemainingExScore(const MusicInfoEntry& entry, int chart, int exScore) {
    const int maximum = GetMaxExScore(entry, chart);
    // A score above the maximum leaves 0 and a negative one leaves the whole maximum. The clamp
    // needs a bound that is not negative, which GetMaxExScore ensures.
    return maximum - std::clamp(exScore, 0, maximum);
}
