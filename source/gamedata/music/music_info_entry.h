#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamedata/music/music_ids.h"

namespace gamedata {

/// How a chart is offered.
enum class LimitedType : std::uint32_t { Unavailable = 0, UnlockRequired = 1, CardPlayersOnly = 2, Open = 3 };

}  // namespace gamedata

/// The type for the code that the database file and the service write.
gamedata::LimitedType ConvertLimitedCode(std::uint32_t code);

enum class RadarAxis { Notes = 0, Peak = 1, Tsumami = 2, Tricky = 3, OneHand = 4, HandTrip = 5 };

namespace gamedata {

inline constexpr int kRadarAxisCount = 6;
using RadarMap = std::map<RadarAxis, std::uint32_t>;

inline constexpr std::uint32_t kAllGenreBits = 0x1FF;
/// As a genre mask: the musics that have no genre bit.
inline constexpr std::uint32_t kNoGenreMask = 0xFFFFFFFF;

constexpr bool MatchesGenre(std::uint32_t genre, std::uint32_t mask) {
    return mask == kNoGenreMask ? (genre & kAllGenreBits) == 0 : (genre & mask) != 0;
}

/// Editions are counted from 0.
inline constexpr int kLatestEdition = 5;
inline constexpr int kNoEdition = -1;
inline constexpr int kBackgroundCount = 110;
inline constexpr int kFallbackBackground = 3;
inline constexpr int kNoPrice = -1;
/// As a price: the one that follows from the chart's edition and level.
inline constexpr int kUseDefaultPrice = -2;
/// The highest price that a table may give a chart.
inline constexpr int kMaxPrice = 9999;
inline constexpr int kJacketPrintUnset = -2;
inline constexpr int kDemoPriorityUnset = -2;

template <class T>
using PerChart = std::array<T, kChartCount>;

}  // namespace gamedata

/// One music of the database with its five charts. Texts are code page 932.
struct MusicInfoEntry {
    int id = gamedata::kNoMusic;
    int version = gamedata::kNoEdition;  ///< The edition in which the music appeared.
    int orv_ver = 0;                     ///< The edition of the fourth-tier chart; kNoEdition without one.
    std::uint32_t genre = 0;
    int bg_no = -1;
    int demo_pri = -1;
    std::uint32_t distribution_date = 0;  ///< yyyymmdd
    std::uint32_t bpm_min = 0;            ///< In hundredths.
    std::uint32_t bpm_max = 0;
    std::uint16_t volume = 0;  ///< 0 to 127.
    bool is_fixed = false;

    gamedata::PerChart<gamedata::LimitedType> limited{};  ///< As stored: ask GetChartLimitedType for what holds now.
    gamedata::PerChart<int> level{gamedata::kNoLevel, gamedata::kNoLevel, gamedata::kNoLevel, gamedata::kNoLevel,
                                  gamedata::kNoLevel};
    gamedata::PerChart<int> price{gamedata::kNoPrice, gamedata::kNoPrice, gamedata::kNoPrice, gamedata::kNoPrice,
                                  gamedata::kNoPrice};
    gamedata::PerChart<int> max_exscore{};  ///< 0 or less when unknown.
    gamedata::PerChart<int> jacket_print{};
    gamedata::PerChart<int> jacket_mask{};                ///< Bit r: masked in region r.
    gamedata::PerChart<gamedata::RadarMap> radar;         ///< Values times 100.
    gamedata::PerChart<std::uint32_t> radar_strongest{};  ///< One bit per RadarAxis that holds the top value.

    std::string label;
    std::string ascii;  ///< Forms the music's folder and file names.
    std::string title_name;
    std::string display_title;  ///< The title, escaped for the decorated-text renderer.
    std::string artist_name;
    std::string title_yomigana;  ///< The reading, in half-width kana.
    std::string artist_yomigana;
    std::string license_text;
    gamedata::PerChart<std::string> illustrator;
    gamedata::PerChart<std::string> effected_by;
    std::vector<std::uint32_t> tags;  ///< At most eight.

    bool operator==(const MusicInfoEntry&) const = default;
};

/// Brings every number into its range.
void ValidateMusicEntry(MusicInfoEntry& entry);
/// Recomputes `radar_strongest` from `radar`.
void UpdateRadarStrongest(MusicInfoEntry& entry);
