#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The ladder of each arena season. Any thread may read it.

namespace Arena {

/// One rank. Its bounds and points are in-rank points.
struct RankRow {
    constexpr int GetWidth() const { return upperBound - lowerBound; }

    std::uint32_t id = 0;
    int upperBound = 0;  ///< Promotes; 0 when nothing does.
    int lowerBound = 0;  ///< Demotes; 0 when nothing does.
    int entryPoint = 0;  ///< Where a promotion into the rank lands.
    std::optional<int> pointCap;
    std::optional<int> kelvanceThreshold;  ///< The Kelvance total that places an unranked player here.
    int referenceKelvance = 0;             ///< That of a computer opponent of the rank.
};

struct SeasonRankTable {
    /// The rank's position in `rows`.
    std::optional<int> FindIndex(std::uint32_t rankId) const;
    /// The position of the row that holds a rank point.
    int IndexOfPoint(int rankPoint) const;
    /// The rank point at which the row at a position begins.
    int GetRowStart(int index) const;

    std::uint32_t firstRankId = 1;  ///< The lowest that a player can be demoted into.
    std::uint32_t lastRankId = 0;
    std::vector<RankRow> rows;  ///< From the lowest up.
};

/// A season without a table of its own has the newest.
const SeasonRankTable& GetSeasonRankTable(int season);
/// All zero when the season has no such rank.
RankRow GetRankRow(int season, std::uint32_t rankId);
std::uint32_t GetRankIdByKelvance(int season, std::uint32_t kelvance);
/// The rank point of a player just promoted into the rank.
int GetRankStartPoint(int season, std::uint32_t rankId);

}  // namespace Arena

namespace gamedata {

/// The texture of a rank's icon; nothing for a number that is no rank.
std::optional<std::string_view> FindArenaRankIcon(int rankId);
/// The same for a rank of a season's table: any other number throws std::out_of_range.
std::string_view GetArenaRankIcon(int rankId);

}  // namespace gamedata
