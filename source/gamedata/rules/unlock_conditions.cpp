#include "gamedata/rules/unlock_conditions.h"

#include <algorithm>
#include <vector>

#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/data_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_counts.h"
#include "platform/property.h"

namespace {

constexpr std::string_view kTablePath = "/data/others/unlock_conditions.xml";

/// The catalogue entry that a condition raises, and to what.
struct UnlockTarget {
    int catalogType;
    int entryId;
    CatalogState state;
};

/// What some chart of a music must have reached.
struct RecordTest {
    int musicId;
    ChartRange charts;
    ClearType minClear;
    ScoreGrade minGrade;
};

struct UnlockConditionTerm {
    RecordTest test;
    UnlockState minUnlockState;  ///< Of the first chart of the range.
    int minPlayCount;
};

struct ClearUnlockCondition {
    UnlockTarget target;
    RecordTest test;  ///< Passed without a music.
    bool passRelief;
    std::vector<UnlockConditionTerm> terms;
};

struct PlayCountUnlockCondition {
    UnlockTarget target;
    int musicId;
    int chart;
    int minCount;
};

struct ChartCountUnlockCondition {
    UnlockTarget target;
    ChartFilter filter;
    int minCount;
};

struct UnlockTables {
    std::vector<UnlockFolderEntry> folders;
    std::vector<ChartCountUnlockCondition> chartCounts;
    std::vector<ClearUnlockCondition> clears;
    std::vector<PlayCountUnlockCondition> playCounts;
};

UnlockTarget ReadTarget(platform::PropertyNode row) {
    return {row.Get("type@"), row.Get("id@"), row.Get("state@", CatalogState::ConditionMet)};
}

int ReadMusicId(platform::PropertyNode row) {
    return row.Get("music@", row.Get("id@"));
}

RecordTest ReadRecordTest(platform::PropertyNode row) {
    return {ReadMusicId(row),
            {row.Get("first@", kNoChart), row.Get("last@", kNoChart)},
            row.Get("clear@", ClearType::Invalid),
            row.Get("grade@", ScoreGrade::Invalid)};
}

ChartFilter ReadChartFilter(platform::PropertyNode row) {
    const RecordTest test = ReadRecordTest(row);
    ChartFilter filter{
        .charts = test.charts,
        .minClear = test.minClear,
        .minGrade = test.minGrade,
        .minLevel = row.Get("min_level@", kNoLevel),
        .maxLevel = row.Get("max_level@", kNoLevel),
        .minVersion = row.Get("min_version@", kNoEdition),
        .genreMask = row.Get<std::uint32_t>("genres@"),
        .kind = RecordKind::Set1,
    };
    for (platform::PropertyNode music : row.All("music"))
        filter.musicIds.push_back(music.Get("id@"));
    return filter;
}

UnlockTables LoadUnlockTables() {
    UnlockTables tables;
    const auto tree = CZelProperty::Load(kTablePath);
    const platform::PropertyNode root = tree.Find("unlock_conditions");
    for (platform::PropertyNode row : root.All("folder"))
        tables.folders.push_back({row.Get("id@"), row.Get("music@", kNoMusic), row.Get("chart@", kNoChart)});
    for (platform::PropertyNode row : root.All("charts"))
        tables.chartCounts.push_back({ReadTarget(row), ReadChartFilter(row), row.Get("count@")});
    for (platform::PropertyNode row : root.All("clear")) {
        ClearUnlockCondition condition{ReadTarget(row), ReadRecordTest(row), row.Get("relief@", 1) != 0, {}};
        for (platform::PropertyNode term : row.All("term"))
            condition.terms.push_back({ReadRecordTest(term), term.Get<UnlockState>("unlock@"), term.Get("plays@")});
        tables.clears.push_back(condition);
    }
    for (platform::PropertyNode row : root.All("plays"))
        tables.playCounts.push_back(
            {ReadTarget(row), ReadMusicId(row), row.Get("chart@", kNoChart), row.Get("count@")});
    return tables;
}

DataTable<UnlockTables> g_tables(LoadUnlockTables);

bool Passes(const RecordTest& test, int minPlayCount = 0) {
    return HasChartMeeting(test.charts, test.minClear, test.minGrade, test.musicId, minPlayCount);
}

bool TermHolds(const UnlockConditionTerm& term) {
    return GetChartUnlockState(term.test.musicId, term.test.charts.first) >= term.minUnlockState &&
           Passes(term.test, term.minPlayCount);
}

bool Holds(const ClearUnlockCondition& row, int musicJustPlayed) {
    RecordTest test = row.test;
    if (row.passRelief && test.musicId == musicJustPlayed && GetPlayerInfo().blasterPassEnable) {
        test.minClear = ClearType::None;
        test.minGrade = ScoreGrade::D;
    }
    return (test.musicId == kNoMusic || Passes(test)) && std::ranges::all_of(row.terms, TermHolds);
}

/// Tests only the rows that would change something.
template <class Row, class Test>
void RaiseEntries(const std::vector<Row>& rows, bool keepSeen, Test holds) {
    for (const Row& row : rows) {
        const UnlockTarget& target = row.target;
        CatalogEntry* entry = GameData<CCatalogInfoGameData>().FindEntry(target.catalogType, target.entryId);
        if (!entry || entry->state == CatalogState::Inactive || entry->state >= target.state ||
            target.state > CatalogState::Complete || !holds(row))
            continue;
        entry->previousState = keepSeen ? target.state : entry->state;
        entry->state = target.state;
    }
}

}  // namespace

void ApplyCatalogUnlockConditions(bool keepSeen, int musicJustPlayed) {
    RaiseEntries(g_tables->chartCounts, keepSeen,
                 [](const auto& row) { return CountCharts(row.filter) >= row.minCount; });
    RaiseEntries(g_tables->clears, keepSeen, [&](const auto& row) { return Holds(row, musicJustPlayed); });
    RaiseEntries(g_tables->playCounts, keepSeen,
                 [](const auto& row) { return GetPlayCount(row.musicId, row.chart) >= row.minCount; });
}

std::span<const UnlockFolderEntry> GetUnlockFolderTable() {
    return g_tables->folders;
}

bool IsMusicInUnlockFolder(int folderId, int musicId, int chart) {
    return std::ranges::any_of(GetUnlockFolderTable(), [&](const UnlockFolderEntry& row) {
        return (folderId == kAnyUnlockFolder || folderId == row.folderId) && musicId == row.musicId &&
               (chart == kNoChart || row.chart == kNoChart || chart == row.chart);
    });
}
