/*
 * Builds the rank ladder of each season from shared lower rows and a top part of its own, and
 * answers lookups on it. Rows lie end to end on one scale of rank points, each as wide as its
 * upper bound minus its lower bound, so positions and starting points come from adding up widths.
 * In-rank points, ids and row positions are three different numbers, and the functions here
 * convert between them.
 */
#include "gamedata/battle/arena_ranks.h"

#include <algorithm>
#include <array>
#include <map>
#include <span>

namespace Arena {
namespace {

constexpr std::nullopt_t kNone = std::nullopt;

// Ids equal positions in these rows, which no longer holds above them in the seasons that skip id
// 21.
constexpr RankRow kCommonRows[] = {
    {0, 100, 0, 0, kNone, 0, 0},
    {1, 500, 0, 0, kNone, 0, 0},
    {2, 500, -500, 0, kNone, 14500, 14500},
    {3, 500, -500, 0, kNone, 15000, 15000},
    {4, 500, -500, 0, kNone, 15500, 15500},
    {5, 600, -500, 0, kNone, 16000, 16000},
    {6, 600, -500, 0, kNone, 16250, 16250},
    {7, 600, -500, 0, kNone, 16500, 16500},
    {8, 600, -500, 0, kNone, 16750, 16750},
    {9, 700, -500, 0, kNone, 17000, 17000},
    {10, 700, -500, 0, kNone, 17250, 17250},
    {11, 700, -500, 0, kNone, 17500, 17500},
    {12, 700, -500, 0, kNone, 17750, 17750},
    {13, 800, -500, 0, kNone, 18000, 18000},
    {14, 800, -500, 0, kNone, 18250, 18250},
    {15, 800, -500, 0, kNone, 18500, 18500},
    {16, 800, -500, 0, kNone, 18750, 18750},
    {17, 900, -500, 0, kNone, 19000, 19000},
    {18, 900, -500, 0, kNone, 19250, 19250},
    {19, 900, -500, 0, kNone, 19500, 19500},
    {20, 900, -500, 0, kNone, 19750, 19750},
};
constexpr RankRow kSeason1Top[] = {{21, 0, 0, 0, kNone, kNone, 21000}};
constexpr RankRow kSeason2Top[] = {
    {22, 1400, 0, 500, kNone, kNone, 20000},
    {23, 900, -500, 0, kNone, kNone, 20500},
    {24, 900, -500, 0, kNone, kNone, 21000},
    {25, 0, -500, 0, 900, kNone, 21500},
};
// Differs from season 2 in having Kelvance thresholds: a total of 21000 places a player in rank 24
// here, but in rank 20 in season 2.
constexpr RankRow kSeason11Top[] = {
    {22, 1400, 0, 500, kNone, 20000, 20000},
    {23, 900, -500, 0, kNone, 20500, 20500},
    {24, 900, -500, 0, kNone, 21000, 21000},
    {25, 0, -500, 0, 900, 21500, 21500},
};

// The top part must not be empty, because its last row gives lastRankId.
SeasonRankTable MakeTable(std::span<const RankRow> top) {
    SeasonRankTable table{.lastRankId = top.back().id, .rows = {std::begin(kCommonRows), std::end(kCommonRows)}};
    table.rows.insert(table.rows.end(), top.begin(), top.end());
    return table;
}

}  // namespace

std::optional<int> SeasonRankTable::FindIndex(std::uint32_t rankId) const {
    const auto row = std::ranges::find(rows, rankId, &RankRow::id);
    return row == rows.end() ? std::nullopt : std::optional(static_cast<int>(row - rows.begin()));
}

int SeasonRankTable::IndexOfPoint(int rankPoint) const {
    int index = 0;
    // A row's end belongs to the next row: point 99 is in row 0 and point 100 in row 1. The last
    // row takes everything above it, so its own width does not matter here, and a negative point
    // falls in row 0.
    for (int end = rows[0].GetWidth(); end <= rankPoint && index + 1 < std::ssize(rows);)
        end += rows[++index].GetWidth();
    return index;
}

int SeasonRankTable::GetRowStart(int index) const {
    int start = 0;
    // The index may equal the number of rows, which gives the end of the ladder; a larger one is
    // out of range for first().
    for (const RankRow& row : std::span(rows).first(index))
        start += row.GetWidth();
    return start;
}

const SeasonRankTable& GetSeasonRankTable(int season) {
    static const std::map<int, SeasonRankTable> tables = {
        {1, MakeTable(kSeason1Top)}, {2, MakeTable(kSeason2Top)}, {11, MakeTable(kSeason11Top)}};
    const auto table = tables.find(season);
    // The map is sorted by season, so its last entry is the newest. Season 5, for example, gets
    // the table of season 11. The tables are built once and stay in place, so callers may keep the
    // reference.
    return table == tables.end() ? tables.rbegin()->second : table->second;
}

RankRow GetRankRow(int season, std::uint32_t rankId) {
    const SeasonRankTable& table = GetSeasonRankTable(season);
    const std::optional<int> index = table.FindIndex(rankId);
    return index ? table.rows[*index] : RankRow{};
}

std::uint32_t GetRankIdByKelvance(int season, std::uint32_t kelvance) {
    std::uint32_t id = 0;
    for (const RankRow& row : GetSeasonRankTable(season).rows) {
        // Thresholds rise with the rows, so the last match is the highest rank reached: 17100
        // passes 17000 but not 17250 and gives rank 9. Rows without a threshold are skipped.
        if (row.kelvanceThreshold && static_cast<std::uint32_t>(*row.kelvanceThreshold) <= kelvance)
            id = row.id;
    }
    return id;
}

int GetRankStartPoint(int season, std::uint32_t rankId) {
    const SeasonRankTable& table = GetSeasonRankTable(season);
    const std::optional<int> index = table.FindIndex(rankId);
    if (!index)
        return table.GetRowStart(static_cast<int>(table.rows.size()));
    // Turns the entry point into a ladder-wide point. Rank 22 of season 2 begins at 23600 and is
    // entered at 500, which gives 24100.
    return table.GetRowStart(*index) + table.rows[*index].entryPoint - table.rows[*index].lowerBound;
}

}  // namespace Arena

namespace {

// Indexed by rank id, not by row position, so it needs an entry for id 21 even though some seasons
// have no such rank.
constexpr std::array<std::string_view, 26> ArenaRankIconTable = {
    "arenaicon_00_none", "arenaicon_01_d4", "arenaicon_02_d3", "arenaicon_03_d2",  "arenaicon_04_d1", "arenaicon_05_c4",
    "arenaicon_06_c3",   "arenaicon_07_c2", "arenaicon_08_c1", "arenaicon_09_b4",  "arenaicon_10_b3", "arenaicon_11_b2",
    "arenaicon_12_b1",   "arenaicon_13_a4", "arenaicon_14_a3", "arenaicon_15_a2",  "arenaicon_16_a1", "arenaicon_17_s4",
    "arenaicon_18_s3",   "arenaicon_19_s2", "arenaicon_20_s1", "arenaicon_21_ult", "arenaicon_22_u4", "arenaicon_23_u3",
    "arenaicon_24_u2",   "arenaicon_25_u1",
};

}  // namespace

namespace gamedata {

std::optional<std::string_view> FindArenaRankIcon(int rankId) {
    if (rankId < 0 || rankId >= std::ssize(ArenaRankIconTable))
        return std::nullopt;
    return ArenaRankIconTable[rankId];
}

std::string_view GetArenaRankIcon(int rankId) {
    // A negative id becomes a huge unsigned index, so at() throws for it as well.
    return ArenaRankIconTable.at(rankId);
}

}  // namespace gamedata
