/*
 * Builds one list of unlockable or priced charts per catalog type and answers lookups over them.
 * Initialize reads the condition table; UpdateUnlocks then adds entries for its rows, adds the
 * charts that the music database prices, retires entries left without charts and finally rebuilds
 * the index by music. Lookups by music or chart go through that index, so they find new charts
 * only after UpdateUnlocks has finished. The index holds plain pointers into the lists, which
 * therefore must not reallocate while it is in use.
 */
#include "gamedata/catalog/catalog_info_game_data.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/node_reader.h"
#include "gamedata/registry.h"
#include "host/zel/log.h"

namespace {

constexpr char kConditionTablePath[] = "/data/others/unlock_catalog.xml";
constexpr const char* kLogCategory = "UnlockCatalog";
constexpr std::size_t kMaxConditionTextBytes = 511;
/// Before every release, so that an entry's musics decide its date.
constexpr int kTableDateKey = 2012000000;

bool IsCatalogType(int type) {
    return type >= 0 && type < gamedata::kCatalogTypeCount;
}

/// A price beyond those that the music database may give is refused: the chart takes its default price, so that no
/// sum of prices overflows.
CatalogItem ReadConditionItem(const CatalogEntry& row, platform::PropertyNode node) {
    // An item that names no music belongs to the music whose id is the row's own.
    CatalogItem item{node.Get("music@", row.id), node.Get("chart@"), node.Get("price@")};
    if (item.price < gamedata::kUseDefaultPrice || item.price > gamedata::kMaxPrice) {
        zel_log_warning(kLogCategory,
                        "%s: entry %d of type %d prices music %d's chart %d at %d, outside %d to %d; the chart takes "
                        "its default price",
                        kConditionTablePath, row.id, row.type, item.musicId, item.chart, item.price,
                        gamedata::kUseDefaultPrice, gamedata::kMaxPrice);
        item.price = gamedata::kUseDefaultPrice;
    }
    return item;
}

CatalogEntry ReadConditionRow(platform::PropertyNode node) {
    CatalogEntry row;
    node.Read("type@", row.type);
    node.Read("id@", row.id);
    node.Read("price@", row.price);
    // A state beyond the last known one is ignored, and the row stays at ConditionPending.
    if (const gamedata::CatalogState state = node.Get("state@", row.state); state <= gamedata::CatalogState::Complete)
        row.state = state;
    row.dateKey = node.Get("date_key@", kTableDateKey);
    row.conditionText = gamedata::ReadStoredText(node, "text", kMaxConditionTextBytes);
    row.conditionTextEnglish = gamedata::ReadStoredText(node, "text_english", kMaxConditionTextBytes);
    // Stored as written, without AddItem: availability and default prices are settled later, in
    // AddTableItem.
    for (platform::PropertyNode item : node.All("item"))
        row.items.push_back(ReadConditionItem(row, item));
    return row;
}

int ResolvePrice(const MusicInfoEntry& music, int chart, int price) {
    return price == gamedata::kUseDefaultPrice ? GetDefaultChartPrice(music, chart) : price;
}

// An unknown music is skipped and leaves the entry as it is. A known music whose chart is
// unavailable makes the whole entry inactive, even if its other charts are available; AddItem then
// refuses that chart.
void AddTableItem(CatalogEntry& entry, const CatalogItem& item) {
    const MusicInfoEntry* music = FindMusic(item.musicId);
    if (!music)
        return;
    if (!IsChartEntryAvailable(music, item.chart))
        entry.state = gamedata::CatalogState::Inactive;
    entry.AddItem(item.musicId, item.chart, ResolvePrice(*music, item.chart, item.price));
    entry.UpdatePrice();
}

}  // namespace

void CCatalogInfoGameData::Initialize() {
    m_conditionTable.clear();
    const auto tree = CZelProperty::Load(kConditionTablePath);
    for (platform::PropertyNode node : tree.All("unlock_catalog/entry"))
        m_conditionTable.push_back(ReadConditionRow(node));
    // ApplyBuiltInTables uses a row's type as an array index, so rows outside 0 to 6 must go here.
    std::erase_if(m_conditionTable, [](const CatalogEntry& row) { return !IsCatalogType(row.type); });
    CBaseGameData::Initialize();
}

void CCatalogInfoGameData::Reset() {
    // Cleared along with the lists, since its pointers lead into them. The condition table stays,
    // and the next UpdateUnlocks fills the lists from it again.
    m_entriesByMusic.clear();
    for (std::vector<CatalogEntry>& list : m_entries)
        list.clear();
}

bool CCatalogInfoGameData::UpdateUnlocks() {
    const bool tablesFit = ApplyBuiltInTables();
    // Runs even when the tables did not fit, so the priced charts are still added.
    const bool pricesFit = AddMusicPriceEntries();
    for (const int type : gamedata::kSellableCatalogTypes) {
        for (CatalogEntry& entry : m_entries[type]) {
            // Both states change together, so that retiring an entry does not show up as news.
            if (entry.items.empty() && entry.state != gamedata::CatalogState::Inactive)
                entry.state = entry.previousState = gamedata::CatalogState::Inactive;
        }
    }
    // Has to follow both steps above, because it is built from the items that they add.
    RebuildMusicIndex();
    return tablesFit && pricesFit;
}

bool CCatalogInfoGameData::ApplyBuiltInTables() {
    for (const CatalogEntry& row : m_conditionTable) {
        // An entry that is already there keeps its state, which the unlock rules may have raised
        // since the last call. If two rows share a type and id, the first gives the state and
        // texts, and the items of both are added below.
        if (FindEntry(row.type, row.id))
            continue;
        CatalogEntry* entry = AddEntry(row.type, row.id, row.state);
        // Stops before the second loop, so on this path no table item is added at all.
        if (!entry)
            return false;
        entry->price = entry->discountedPrice = row.price;
        entry->dateKey = row.dateKey;
        entry->conditionText = row.conditionText;
        entry->conditionTextEnglish = row.conditionTextEnglish;
    }
    for (const CatalogEntry& row : m_conditionTable) {
        if (std::ranges::count(gamedata::kSellableCatalogTypes, row.type) == 0)
            continue;
        // The entry must exist: the loop above either found or added one for every row, or
        // returned.
        CatalogEntry& entry = *FindEntry(row.type, row.id);
        for (const CatalogItem& item : row.items)
            AddTableItem(entry, item);
    }
    return true;
}

bool CCatalogInfoGameData::AddMusicPriceEntries() {
    const CMusicInfoGameData* musics = gamedata::FindGameData<CMusicInfoGameData>();
    if (!musics)
        return false;
    for (const MusicInfoEntry* music : musics->GetMusics()) {
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            const int price = ResolvePrice(*music, chart, music->price[chart]);
            // Tested before an entry is looked for, so a music with no priced and available chart
            // gets no entry of its own.
            if (price == gamedata::kNoPrice || !IsChartEntryAvailable(music, chart))
                continue;
            // The first priced chart creates the music's entry and the later ones join it. A type
            // 0 row of the condition table with this id is joined in the same way.
            CatalogEntry* entry = FindEntry(gamedata::kCatalogTypeMusicPrice, music->id);
            if (!entry)
                entry = AddEntry(gamedata::kCatalogTypeMusicPrice, music->id, gamedata::CatalogState::ForSale);
            if (!entry)
                return false;
            entry->AddItem(music->id, chart, price);
            entry->UpdatePrice();
        }
    }
    return true;
}

// The type is not checked here and must be 0 to 6. The size test comes before the reserve, so the
// new entry always fits the reserved room and pointers to earlier ones hold.
CatalogEntry* CCatalogInfoGameData::AddEntry(int type, int id, gamedata::CatalogState state) {
    std::vector<CatalogEntry>& list = m_entries[type];
    if (list.size() >= kMaxEntriesPerType)
        return nullptr;
    list.reserve(kMaxEntriesPerType);  // So that no entry ever moves.
    CatalogEntry& entry = list.emplace_back();
    entry.type = type;
    entry.id = id;
    entry.state = entry.previousState = state;
    return &entry;
}

void CCatalogInfoGameData::RebuildMusicIndex() {
    m_entriesByMusic.clear();
    for (const int type : gamedata::kSellableCatalogTypes) {
        for (CatalogEntry& entry : m_entries[type]) {
            for (const CatalogItem& item : entry.items) {
                std::vector<CatalogEntry*>& entries = m_entriesByMusic[item.musicId];
                // The items of one entry are visited in a row, so comparing with the last pointer
                // is enough to list the entry once per music.
                if (entries.empty() || entries.back() != &entry)
                    entries.push_back(&entry);
            }
        }
    }
}

std::span<CatalogEntry* const> CCatalogInfoGameData::GetEntriesOfMusic(int musicId) const {
    const auto found = m_entriesByMusic.find(musicId);
    // The span views the vector inside the map, so it is good only until the next rebuild or
    // reset.
    return found == m_entriesByMusic.end() ? std::span<CatalogEntry* const>() : found->second;
}

std::span<CatalogEntry> CCatalogInfoGameData::GetEntries(int type) {
    // The empty span lets IndexOfEntry and FindEntry answer -1 and null for an unknown type
    // without a test of their own.
    return IsCatalogType(type) ? m_entries[type] : std::span<CatalogEntry>();
}

CatalogEntry* CCatalogInfoGameData::FindEntry(int type, int id) {
    const int index = IndexOfEntry(type, id);
    return index < 0 ? nullptr : &m_entries[type][index];
}

int CCatalogInfoGameData::IndexOfEntry(int type, int id) {
    const std::span<CatalogEntry> entries = GetEntries(type);
    const auto found = std::ranges::find(entries, id, &CatalogEntry::id);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

CatalogEntry* CCatalogInfoGameData::FindEntryByItem(int musicId, int chart) {
    for (CatalogEntry* entry : GetEntriesOfMusic(musicId)) {
        if (entry->FindItem(musicId, chart))
            return entry;
    }
    return nullptr;
}

// Tries each chart from startChart upward against the highest chart of each entry. With one entry
// holding charts 0 and 1 and another holding 2 and 3, a start at 2 matches neither at 2 and
// returns the second at 3. An entry whose first item belongs to another music is passed over.
// Indexed entries have at least one item, which front and max rely on.
CatalogEntry* CCatalogInfoGameData::FindEntryForTopChart(int musicId, int startChart) {
    for (int chart = startChart; gamedata::IsChartSlot(chart); ++chart) {
        for (CatalogEntry* entry : GetEntriesOfMusic(musicId)) {
            if (entry->items.front().musicId == musicId &&
                std::ranges::max(entry->items, {}, &CatalogItem::chart).chart == chart)
                return entry;
        }
    }
    return nullptr;
}

// With charts 0, 1 and 2 at 100, 150 and 200 and chart 1 unlocked, asking for chart 2 gives 300.
// The service's discount is not taken off. Zero means either that no entry holds the chart or that
// nothing is left to pay.
int CCatalogInfoGameData::SumItemPrices(int musicId, int chart) {
    const CatalogEntry* entry = FindEntryByItem(musicId, chart);
    if (!entry)
        return 0;
    int sum = 0;
    for (const CatalogItem& item : entry->items) {
        if (item.chart <= chart && item.flag != gamedata::UnlockState::Unlocked)
            sum += item.price;
    }
    return sum;
}
