/*
 * Keeps two tables of backgrounds, one built in code for the menus and one read from XML for the
 * sub-monitor, and turns the player's stored choice into an id that may be shown. Lookups by
 * number fall back to entry 0, so callers get a valid reference. The selected ids then pass
 * through AllowedId, which applies the service's switch lists and the jacket mask. The sub-monitor
 * table is read again after ForgetDataTables, while the menu table is built once and stays.
 */
#include "gamedata/customize/backgrounds.h"

#include <algorithm>

#include "gamedata/data_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_params.h"
#include "gamedata/switches/event_params.h"
#include "platform/property.h"
#include "platform/text/format.h"

namespace {

constexpr std::string_view kSubBgTablePath = "/data/others/sub_backgrounds.xml";

std::vector<SysBgEntry> BuildSysBgTable() {
    std::vector<SysBgEntry> table;
    // Every id starts as a plain picture, and the assignments below replace the exceptions. No
    // entry gets music ids, so only the switch lists can withhold a menu background.
    for (int id = 0; id < gamedata::kSysBgCount; ++id)
        table.push_back({id, {}, SysBgPicture{}});
    table[0].source = SysBgPackageLayer{321, "bg_common", "bg_room", false, 1.0f};
    table[1].source = SysBgPackageLayer{374, "select_bg", "select_bg", true, 1.5f};
    table[2].source = SysBgPackageLayer{375, "select_bg", "select_bg", true, 1.5f};
    table[3].source = SysBgPackageLayer{376, "select_bg", "select_bg", false, 1.5f};
    table[17].source = SysBgPackageLayer{376, "select_bg02", "select_bg02", false, 1.5f};
    table[18].source = SysBgPackageLayer{377, "_4bg", "_4bg", false, 1.5f};
    table[19].source = SysBgMovie{.quarterTurn = true};
    return table;
}

void ReadSubBg(platform::PropertyNode node, SubBgEntry& entry) {
    entry.licenceTexture = node.GetText("licence@");
    entry.symbolName = node.GetText("symbol@");
    // With the symbol "bg" and id 12 this gives "bg_0012", so one node can serve a whole range of
    // ids.
    if (node.Get("numbered@") != 0)
        entry.symbolName += FormatString("_%04d", entry.id);
    entry.defaultDisabled = node.Get("disabled@") != 0;
    for (platform::PropertyNode music : node.All("music"))
        entry.musicIds.push_back(music.Get("id@"));
}

std::vector<SubBgEntry> LoadSubBgTable() {
    // Each id has a row even when the file does not mention it, which keeps index and id equal for
    // the lookups.
    std::vector<SubBgEntry> table(gamedata::kSubBgCount);
    for (int id = 0; id < gamedata::kSubBgCount; ++id)
        table[id].id = id;
    const auto tree = CZelProperty::Load(kSubBgTablePath);
    for (platform::PropertyNode node : tree.All("sub_backgrounds/background")) {
        const int first = node.Get("id@");
        const int last = std::min(node.Get("last@", first), gamedata::kSubBgCount - 1);
        // A node without "last@" covers one id. The bounds keep entry 0 at its defaults and the
        // index inside the table: id 0 with last 3 fills 1 to 3. Where nodes overlap, the later
        // texts and flag win, but the music ids add up.
        for (int id = std::max(first, 1); id <= last; ++id)
            ReadSubBg(node, table[id]);
    }
    return table;
}

gamedata::DataTable<std::vector<SubBgEntry>> g_subBgTable(LoadSubBgTable);

template <class Entry>
const Entry& EntryOrDefault(const std::vector<Entry>& table, int number) {
    // The table must hold at least entry 0.
    return table[number >= 0 && number < std::ssize(table) ? number : 0];
}

/// The service's exemption also lifts the region's mask.
template <class Entry>
int AllowedId(const Entry& entry, EventSwitchId disableList, EventSwitchId ignoreList) {
    if (EventParamContains(ignoreList, entry.id))
        return entry.id;
    const bool withheld =
        EventParamContains(disableList, entry.id) || std::ranges::any_of(entry.musicIds, gamedata::IsMusicJacketMasked);
    // Entry 0 is the fallback, so it stays selected even when a list names it.
    return withheld ? 0 : entry.id;
}

}  // namespace

const SysBgEntry& GetSysBgEntry(int number) {
    static const std::vector<SysBgEntry> sysBgTable = BuildSysBgTable();
    return EntryOrDefault(sysBgTable, number);
}

const SubBgEntry& GetSubBgEntry(int number) {
    return EntryOrDefault(*g_subBgTable, number);
}

std::vector<int> GetDefaultDisabledSubBgIds() {
    std::vector<int> ids;
    for (const SubBgEntry& entry : *g_subBgTable) {
        if (entry.defaultDisabled)
            ids.push_back(entry.id);
    }
    return ids;
}

bool IsSubBgRegionMasked(const SubBgEntry& entry) {
    // Judges by the table's row for this id, not by the music ids in the entry passed in. The
    // switch lists play no part.
    return std::ranges::any_of(GetSubBgEntry(entry.id).musicIds, gamedata::IsMusicJacketMasked);
}

int GetSelectedSystemBackgroundId() {
    return AllowedId(GetSysBgEntry(gamedata::GetPlayerParam(gamedata::Param::SystemBackground)),
                     EventSwitchId::SYSBG_DISABLE, EventSwitchId::SYSBG_IGNORE_DISABLE);
}

int GetSelectedSubMonitorBackgroundId() {
    return AllowedId(GetSubBgEntry(gamedata::GetPlayerParam(gamedata::Param::SubMonitorBackground)),
                     EventSwitchId::SUBBG_DISABLE, EventSwitchId::SUBBG_IGNORE_DISABLE);
}
