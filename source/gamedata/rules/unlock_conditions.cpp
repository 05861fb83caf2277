/*
 * Loads unlock rows from an XML table and raises the catalogue entries whose rows hold. Each row
 * joins a target entry and state to a test: a count of charts, the records of a music with
 * optional extra terms, or a play count. RaiseEntries handles the three lists alike and is given
 * only the test that differs. States only go up, so a further pass leaves an entry alone once it
 * has reached its target. The folder rows come from the same file but raise nothing; they are only
 * looked up.
 */
#include "gamedata/rules/unlock_conditions.h"

#include <algorithm>
#include <vector>

#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/data_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_record_game_data.h"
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
    gamedata::CatalogState state;
};

/// What some chart of a music must have reached.
struct RecordTest {
    int musicId;
    gamedata::ChartRange charts;
    gamedata::ClearType minClear;
    gamedata::ScoreGrade minGrade;
};

// A further demand of a clear row; all of its terms must hold besides the row's own test.
struct UnlockConditionTerm {
    RecordTest test;
    gamedata::UnlockState minUnlockState;  ///< Of the first chart of the range.
    int minPlayCount;
};

struct ClearUnlockCondition {
    UnlockTarget target;
    RecordTest test;  ///< Passed without a music.
    // On unless the row's relief attribute is 0.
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
    gamedata::ChartFilter filter;
    int minCount;
};

struct UnlockTables {
    std::vector<UnlockFolderEntry> folders;
    std::vector<ChartCountUnlockCondition> chartCounts;
    std::vector<ClearUnlockCondition> clears;
    std::vector<PlayCountUnlockCondition> playCounts;
};

UnlockTarget ReadTarget(platform::PropertyNode row) {
    return {row.Get("type@"), row.Get("id@"), row.Get("state@", gamedata::CatalogState::ConditionMet)};
}

// Without a music attribute the row's id is taken. In clear and plays rows that id is also the
// target's entry, so a condition on the music it unlocks need not repeat the number, while one on
// another music must name it.
int ReadMusicId(platform::PropertyNode row) {
    return row.Get("music@", row.Get("id@"));
}

RecordTest ReadRecordTest(platform::PropertyNode row) {
    return {ReadMusicId(row),
            {row.Get("first@", gamedata::kNoChart), row.Get("last@", gamedata::kNoChart)},
            row.Get("clear@", gamedata::ClearType::Invalid),
            row.Get("grade@", gamedata::ScoreGrade::Invalid)};
}

// The musicId of the test is dropped here: in a charts row the id names the target, and the musics
// to count come from the child elements.
gamedata::ChartFilter ReadChartFilter(platform::PropertyNode row) {
    const RecordTest test = ReadRecordTest(row);
    gamedata::ChartFilter filter{
        .charts = test.charts,
        .minClear = test.minClear,
        .minGrade = test.minGrade,
        .minLevel = row.Get("min_level@", gamedata::kNoLevel),
        .maxLevel = row.Get("max_level@", gamedata::kNoLevel),
        .minVersion = row.Get("min_version@", gamedata::kNoEdition),
        .genreMask = row.Get<std::uint32_t>("genres@"),
        .kind = gamedata::RecordKind::Set1,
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
        tables.folders.push_back(
            {row.Get("id@"), row.Get("music@", gamedata::kNoMusic), row.Get("chart@", gamedata::kNoChart)});
    for (platform::PropertyNode row : root.All("charts"))
        tables.chartCounts.push_back({ReadTarget(row), ReadChartFilter(row), row.Get("count@")});
    for (platform::PropertyNode row : root.All("clear")) {
        ClearUnlockCondition condition{ReadTarget(row), ReadRecordTest(row), row.Get("relief@", 1) != 0, {}};
        for (platform::PropertyNode term : row.All("term"))
            condition.terms.push_back(
                {ReadRecordTest(term), term.Get<gamedata::UnlockState>("unlock@"), term.Get("plays@")});
        tables.clears.push_back(condition);
    }
    for (platform::PropertyNode row : root.All("plays"))
        tables.playCounts.push_back(
            {ReadTarget(row), ReadMusicId(row), row.Get("chart@", gamedata::kNoChart), row.Get("count@")});
    return tables;
}

gamedata::DataTable<UnlockTables> g_tables(LoadUnlockTables);

bool Passes(const RecordTest& test, int minPlayCount = 0) {
    return HasChartMeeting(test.charts, test.minClear, test.minGrade, test.musicId, minPlayCount);
}

bool TermHolds(const UnlockConditionTerm& term) {
    // The unlock state is read from the first chart alone, while the record may come from another
    // chart of the range. States compare by the order of their enumerators.
    return GetChartUnlockState(term.test.musicId, term.test.charts.first) >= term.minUnlockState &&
           Passes(term.test, term.minPlayCount);
}

bool Holds(const ClearUnlockCondition& row, int musicJustPlayed) {
    // A copy, because relief lowers the minima for this call only and the row belongs to the
    // shared table.
    RecordTest test = row.test;
    // A row without a music also matches when no music was just played, but its lowered test is
    // then never used.
    if (row.passRelief && test.musicId == musicJustPlayed && gamedata::GetPlayerInfo().blasterPassEnable) {
        // The test is lowered, not skipped: a chart must still meet None and grade D, and the
        // row's terms keep their own minima.
        test.minClear = gamedata::ClearType::None;
        test.minGrade = gamedata::ScoreGrade::D;
    }
    return (test.musicId == gamedata::kNoMusic || Passes(test)) && std::ranges::all_of(row.terms, TermHolds);
}

/// Tests only the rows that would change something.
template <class Row, class Test>
void RaiseEntries(const std::vector<Row>& rows, bool keepSeen, Test holds) {
    for (const Row& row : rows) {
        const UnlockTarget& target = row.target;
        CatalogEntry* entry = gamedata::GameData<CCatalogInfoGameData>().FindEntry(target.catalogType, target.entryId);
        // The cheap checks come before holds, which may have to count charts. An Inactive entry
        // stays so whatever its condition says, an entry at or past the target is never lowered,
        // and a row that asks for more than Complete is ignored.
        if (!entry || entry->state == gamedata::CatalogState::Inactive || entry->state >= target.state ||
            target.state > gamedata::CatalogState::Complete || !holds(row))
            continue;
        // Must come before the state is overwritten. Equal states mark the change as no news. If
        // two rows raise one entry in steps without keepSeen, previousState ends as the step
        // between, not the state before the call.
        entry->previousState = keepSeen ? target.state : entry->state;
        entry->state = target.state;
    }
}

}  // namespace

// Each list is walked once, so a row is not tested again for what a later row raises; that waits
// for the next call.
void ApplyCatalogUnlockConditions(bool keepSeen, int musicJustPlayed) {
    RaiseEntries(g_tables->chartCounts, keepSeen,
                 [](const auto& row) { return CountCharts(row.filter) >= row.minCount; });
    RaiseEntries(g_tables->clears, keepSeen, [&](const auto& row) { return Holds(row, musicJustPlayed); });
    RaiseEntries(g_tables->playCounts, keepSeen,
                 [](const auto& row) { return GetPlayCount(row.musicId, row.chart) >= row.minCount; });
}

void ReadUnlockConditionTables() {
    (void)*g_tables;
}

void RunPostPlayUnlockUpdate() {
    // No music is named as just played, so the blaster pass eases no condition here. The entries
    // are raised first because the lock flags are then worked out from them.
    ApplyCatalogUnlockConditions(true);
    gamedata::GameData<CMusicRecordGameData>().UpdateAllLockFlags();
}

namespace gamedata {

std::span<const UnlockFolderEntry> GetUnlockFolderTable() {
    return g_tables->folders;
}

}  // namespace gamedata

bool IsMusicInUnlockFolder(int folderId, int musicId, int chart) {
    // The chart is open from both sides: a row with kNoChart matches a question about any chart,
    // and a question with kNoChart matches a row about a single one. The music must always be
    // equal.
    return std::ranges::any_of(gamedata::GetUnlockFolderTable(), [&](const UnlockFolderEntry& row) {
        return (folderId == gamedata::kAnyUnlockFolder || folderId == row.folderId) && musicId == row.musicId &&
               (chart == gamedata::kNoChart || row.chart == gamedata::kNoChart || chart == row.chart);
    });
}
