#pragma once

#include <string>
#include <string_view>

#include "gamedata/music/music_info_entry.h"

// What scenes and rules ask about a music entry. Any chart number may be passed: one that is no
// chart slot gives the neutral answer.

/// The name of a chart's difficulty. The fourth tier has one per edition.
enum class DifficultyKind : std::int32_t {
    Novice = 0,
    Advanced = 1,
    Exhaust = 2,
    Orvelle = 3,
    Brandel = 4,
    Solante = 5,
    Maximum = 6,
    Tremin = 7,
    Kastro = 8,
};

DifficultyKind GetDifficultyType(const MusicInfoEntry& entry, int chart);

namespace gamedata {

/// The stored level, or kNoLevel.
int GetChartLevel(const MusicInfoEntry& entry, int chart);
/// A fourth-tier chart that is presented as a piece of its own, with a title and an artist that differ from its
/// music's.
struct SpecialChart {
    int musicId;
    int chart;
    std::string_view title;
    std::string_view artist;
};
/// Null for a chart that goes by its music's names.
const SpecialChart* FindSpecialChart(int musicId, int chart);

/// The level as players read it, counted from 1; 0 for a chart without a level of the known range.
int GetShownChartLevel(const MusicInfoEntry& entry, int chart);

}  // namespace gamedata

/// How the chart is offered now, after the rules of the special musics and the service's list.
gamedata::LimitedType GetChartLimitedType(const MusicInfoEntry& entry, int chart);
/// True while a music of the latest edition counts as new: for 28 days after its release.
bool IsMusicInPeriod(const MusicInfoEntry& entry);

bool IsJacketMasked(const MusicInfoEntry& entry, int chart);

namespace gamedata {

bool IsAnyJacketMasked(const MusicInfoEntry& entry);

}  // namespace gamedata

std::string GetChartIllustrator(const MusicInfoEntry& entry, int chart);
/// With `display`, the form that is escaped for the decorated-text renderer.
std::string GetChartTitle(const MusicInfoEntry& entry, int chart, bool display);
std::string GetChartArtist(const MusicInfoEntry& entry, int chart);
/// Searches without regard to ASCII case.
bool ChartTitleContains(const MusicInfoEntry& entry, int chart, std::string_view text);
bool ChartArtistContains(const MusicInfoEntry& entry, int chart, std::string_view text);

namespace gamedata {

inline constexpr int kKanaRowCount = 10;

}  // namespace gamedata

bool IsYomiganaInKanaRow(const MusicInfoEntry& entry, int row);

gamedata::RadarMap GetChartRadar(const MusicInfoEntry& entry, int chart);
/// The chart's own price, else the one of its edition and level; kNoPrice when there is no chart.
int GetDefaultChartPrice(const MusicInfoEntry& entry, int chart);
/// Per mille of the chart's highest EX score.
int GetChartExScoreRate(const MusicInfoEntry& entry, int chart, int exScore);
int GetChartRemainingExScore(const MusicInfoEntry& entry, int chart, int exScore);
