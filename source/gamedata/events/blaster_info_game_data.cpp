/*
 * Holds the entries twice: m_table as read from the data, and m_entries, whose conditions are cut
 * down to the charts available here. Initialize fills the first, Reset derives the second from it,
 * and the getters copy out of the second under the mutex. SettleEntries then brings the player's
 * energy items and chart unlocks into line with each other.
 */
#include "gamedata/events/blaster_info_game_data.h"

#include <algorithm>
#include <utility>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "platform/property.h"

namespace {

constexpr std::string_view kBlasterTablePath = "/data/others/zevuzov_izod.xml";

std::vector<gamedata::BlasterChart> ReadCharts(platform::PropertyNode entry, std::string_view name) {
    std::vector<gamedata::BlasterChart> charts;
    for (platform::PropertyNode chart : entry.All(name))
        charts.push_back({chart.Get("music@"), chart.Get("chart@")});
    return charts;
}

bool IsAvailable(const gamedata::BlasterChart& chart) {
    return IsChartAvailable(chart.musicId, chart.difficulty);
}

// Makes both sides agree: the energy item is set to full and the chart is unlocked. The last
// selected music moves to this chart only when the player has the energy item; the unlock happens
// either way.
void Settle(const BlasterEntry& entry) {
    if (PlayerItem* energy = gamedata::GetPlayerItems().FindItem(gamedata::ItemType::BlasterEnergy, entry.id)) {
        CPlayerItemGameData::SetItemParam(*energy, entry.energy);
        gamedata::GetPlayerSettings().lastMusicId = entry.musicId;
        gamedata::GetPlayerSettings().lastMusicType = entry.difficulty;
    }
    UnlockChart(entry.musicId, entry.difficulty);
}

}  // namespace

int CountAvailableBlasterConditions(const BlasterEntry& entry) {
    return static_cast<int>(std::ranges::count_if(entry.conditions, IsAvailable));
}

namespace gamedata {

bool IsBlasterEntryChargeable(const BlasterEntry& entry) {
    // A music id of 0 marks an entry without a chart.
    return entry.musicId != 0 && IsChartAvailable(entry.musicId, entry.difficulty) &&
           CountAvailableBlasterConditions(entry) > 0;
}

}  // namespace gamedata

int GetBlasterEnergy(const BlasterEntry& entry) {
    if (!gamedata::IsBlasterEntryChargeable(entry))
        return 0;
    return static_cast<int>(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::BlasterEnergy, entry.id));
}

bool IsBlasterChartUnlocked(const BlasterEntry& entry) {
    const ChartRecord* record =
        gamedata::GameData<CMusicRecordGameData>().GetChartRecord(entry.musicId, entry.difficulty);
    // A chart without a record counts as locked.
    return record && record->unlockState == gamedata::UnlockState::Unlocked;
}

void CBlasterInfoGameData::Initialize() {
    m_table.clear();
    const auto tree = CZelProperty::Load(kBlasterTablePath);
    for (platform::PropertyNode node : tree.All("zevuzov_izod/entry")) {
        m_table.push_back({node.Get<std::uint32_t>("id@"), node.Get("music@"), node.Get("chart@"), node.Get("energy@"),
                           node.Get<std::uint32_t>("date@"), ReadCharts(node, "condition"),
                           ReadCharts(node, "prerequisite")});
    }
    // Comes after the table is filled, because Reset copies m_table and would otherwise produce no
    // entries.
    CBaseGameData::Initialize();
}

void CBlasterInfoGameData::Reset() {
    // Filtering a copy keeps the full conditions in m_table, so a chart that becomes available
    // later returns at the next Reset. The prerequisites are not filtered. The lock is taken only
    // for the final move, so readers do not wait for the filtering.
    std::vector<BlasterEntry> entries = m_table;
    for (BlasterEntry& entry : entries)
        std::erase_if(entry.conditions, [](const gamedata::BlasterChart& chart) { return !IsAvailable(chart); });
    const std::lock_guard lock(m_mutex);
    m_entries = std::move(entries);
}

void CBlasterInfoGameData::Clear() {
    const std::lock_guard lock(m_mutex);
    m_entries.clear();
}

std::vector<BlasterEntry> CBlasterInfoGameData::GetEntries() const {
    const std::lock_guard lock(m_mutex);
    return m_entries;
}

std::optional<BlasterEntry> CBlasterInfoGameData::GetEntry(int index) const {
    const std::lock_guard lock(m_mutex);
    if (index < 0 || index >= std::ssize(m_entries))
        return std::nullopt;
    return m_entries[index];
}

std::optional<BlasterEntry> CBlasterInfoGameData::FindEntry(int id) const {
    const std::lock_guard lock(m_mutex);
    // The ids differ in signedness. std::cmp_equal compares their true values, so -1 does not
    // match 4294967295 as it would with ==.
    const auto found =
        std::ranges::find_if(m_entries, [id](const BlasterEntry& entry) { return std::cmp_equal(entry.id, id); });
    if (found == m_entries.end())
        return std::nullopt;
    return *found;
}

void CBlasterInfoGameData::SettleEntries() const {
    // Walks a copy, so the mutex is not held while items and records change.
    for (const BlasterEntry& entry : GetEntries()) {
        if (!gamedata::IsBlasterEntryChargeable(entry))
            continue;
        const int energy = GetBlasterEnergy(entry);
        // With a full energy of 100, an unlocked chart at 40 is filled up and a locked one at 100
        // is unlocked. An unlocked chart at 100 or a locked one at 40 is already consistent and
        // stays as it is.
        if (IsBlasterChartUnlocked(entry) ? energy < entry.energy : energy == entry.energy)
            Settle(entry);
    }
}
