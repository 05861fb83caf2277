/*
 * Builds the rows of the arena shop from catalogue entries, works out which can be bought, and
 * carries out a purchase. BuildArenaShopCatalogue makes the rows, UpdateArenaShopItemFlags sets
 * their flags from the player's data, and SortArenaShopItems then orders them by those flags. The
 * total and the purchase pick rows by the same tests, so the amount announced is the amount
 * charged. A purchase changes the player's items, charts and points but not the rows, whose flags
 * have to be updated again afterwards.
 */
#include "scene/station/arena_shop/arena_shop_items.h"

#include <algorithm>
#include <cstdlib>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/chart_record.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/registry.h"

namespace station {
namespace {

constexpr int kMusicType = 0;
constexpr int kAppealCardType = 1;
constexpr int kCrewType = 11;
constexpr int kMixDiscType = 15;
constexpr int kMixDiscNormal = 1;
constexpr int kMixDiscEx = 2;
constexpr int kChartSlots = 5;
constexpr int kScrollSnap = 5;

/// Ticked, in a choice of several rows; otherwise under the cursor.
bool IsChosen(const ArenaShopItem& row, int index, int cursor, bool multiSelect) {
    return multiSelect ? row.selected : index == cursor;
}

// The parameter of a music entry is a bit mask of charts: 5, binary 101, sells charts 0 and 2.
bool IsChartOnSale(int param, int chart) {
    return (param >> chart & 1) != 0;
}

PlayerItem* FindPlayerItem(const ArenaCatalogEntry& entry) {
    return gamedata::GetPlayerItems().FindItem(static_cast<gamedata::ItemType>(entry.item_type),
                                               static_cast<std::uint32_t>(entry.item_id));
}

// A chart that the music does not have is not locked, so it neither keeps a music on sale nor
// holds back a purchase as a prerequisite.
bool IsLockedChart(int musicId, int chart) {
    return IsChartAvailable(musicId, chart) && GetChartUnlockState(musicId, chart) == gamedata::UnlockState::Locked;
}

// Writes listed only for music and mix discs; for the other types the caller's value stands, so it
// must be set beforehand.
ArenaShopItemKind KindOfItem(const ArenaCatalogEntry& entry, std::span<const int> mixDiscMusicIds, bool& listed) {
    switch (entry.item_type) {
        case kMusicType: {
            // One chart that is both on sale and available is enough. With a parameter of 9,
            // charts 0 and 3 are on sale, and either of them lists the music.
            listed = false;
            for (int chart = 0; chart < kChartSlots; ++chart)
                listed = listed || (IsChartOnSale(entry.param, chart) && IsChartAvailable(entry.item_id, chart));
            return ArenaShopItemKind::Music;
        }
        case kAppealCardType: return ArenaShopItemKind::AppealCard;
        case kCrewType: return ArenaShopItemKind::Crew;
        case kMixDiscType:
            if (entry.param != kMixDiscNormal && entry.param != kMixDiscEx)
                return ArenaShopItemKind::None;
            // A mix disc needs both a known music and a place among the ids handed in by the
            // caller.
            listed = gamedata::GameData<CMusicInfoGameData>().FindMusic(entry.item_id) &&
                     std::ranges::find(mixDiscMusicIds, entry.item_id) != mixDiscMusicIds.end();
            return entry.param == kMixDiscNormal ? ArenaShopItemKind::MixDisc : ArenaShopItemKind::MixDiscEx;
        default: return ArenaShopItemKind::None;
    }
}

}  // namespace

const std::map<int, std::vector<ChartRequirement>>& GetMusicPurchasePrerequisites() {
    // Each key is a music for sale, and its pairs are music id and chart: 610 asks for chart 3 of
    // the musics 786 to 790. Built once, on the first call.
    static const std::map<int, std::vector<ChartRequirement>> table = {
        {610, {{786, 3}, {787, 3}, {788, 3}, {789, 3}, {790, 3}}},
    };
    return table;
}

bool HasPrerequisites(int musicId) {
    return GetMusicPurchasePrerequisites().contains(musicId);
}

std::vector<ArenaShopItem> BuildArenaShopCatalogue(std::span<const ArenaCatalogEntry> entries,
                                                   std::span<const int> mixDiscMusicIds) {
    std::vector<ArenaShopItem> catalogue;
    for (const ArenaCatalogEntry& entry : entries) {
        // A negative price would pay the player for a purchase.
        if (entry.price < 0)
            continue;
        ArenaShopItemKind kind = ArenaShopItemKind::None;
        if (entry.catalog_type == kCatalogItem) {
            // The range is checked before FindPlayerItem casts the number to an item type.
            if (entry.item_type < 0 || entry.item_type >= static_cast<int>(gamedata::kItemTypeCount) ||
                !FindPlayerItem(entry))
                continue;
            bool listed = true;
            kind = KindOfItem(entry, mixDiscMusicIds, listed);
            if (!listed)
                continue;
        } else if (entry.catalog_type == kCatalogSystem) {
            kind = ArenaShopItemKind::System;
        }
        // Rows of kind None are kept as well, such as those with an item type that KindOfItem does
        // not handle.
        ArenaShopItem& item = catalogue.emplace_back();
        item.entry = entry;
        item.kind = kind;
    }
    return catalogue;
}

void UpdateArenaShopItemFlags(ArenaShopItem& item) {
    // Rows that are not items, such as system entries, keep both flags set.
    item.available = item.unlocked = true;
    const ArenaCatalogEntry& entry = item.entry;
    if (entry.catalog_type != kCatalogItem)
        return;
    if (entry.item_type != kMusicType) {
        if (const PlayerItem* owned = FindPlayerItem(entry)) {
            // An item already received or opened cannot be bought again.
            item.available =
                !(owned->state == gamedata::ItemState::Received || owned->state == gamedata::ItemState::Opened);
        } else {
            // Without a player item there is nothing to hand over. The price is overwritten in the
            // row itself, and a later update does not bring it back.
            item.available = item.unlocked = false;
            item.entry.price = 0;
        }
        return;
    }
    // A music stays available while at least one chart on sale is still locked, so owning some of
    // its charts does not end the sale.
    item.available = false;
    for (int chart = 0; chart < kChartSlots; ++chart)
        item.available = item.available || (IsChartOnSale(entry.param, chart) && IsLockedChart(entry.item_id, chart));
    const auto& prerequisites = GetMusicPurchasePrerequisites();
    if (const auto found = prerequisites.find(entry.item_id); found != prerequisites.end()) {
        // A single locked prerequisite chart is enough to clear the flag; music outside the table
        // keeps it set.
        item.unlocked = std::ranges::none_of(
            found->second, [](const ChartRequirement& chart) { return IsLockedChart(chart.first, chart.second); });
    }
}

void SortArenaShopItems(std::vector<ArenaShopItem>& items) {
    // The least important key is sorted first, and each stable sort keeps the order before it
    // among equals. The result is available rows first, then by kind, then by catalogue id: of one
    // kind, an available 7, an unavailable 3 and an available 5 end as 5, 7, 3.
    std::ranges::stable_sort(items, std::less{}, [](const ArenaShopItem& item) { return item.entry.catalog_id; });
    std::ranges::stable_sort(items, std::less{}, [](const ArenaShopItem& item) { return item.kind; });
    std::ranges::stable_sort(items, std::greater{}, [](const ArenaShopItem& item) { return item.available; });
}

bool GrantsSomething(const ArenaShopItem& item) {
    // Music needs no player item here because it is handed over through UnlockChart; the other
    // types are granted by writing to that item.
    return item.entry.catalog_type == kCatalogItem &&
           (item.entry.item_type == kMusicType || FindPlayerItem(item.entry));
}

bool ChoiceGrantsSomething(std::span<const ArenaShopItem> rows, int cursor, bool multiSelect) {
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (IsChosen(rows[i], i, cursor, multiSelect) && rows[i].available && GrantsSomething(rows[i]))
            return true;
    }
    return false;
}

// Returns the first match and puts the number of matches in count; with no match it is null and 0.
// The pointer leads into the caller's rows and is valid only as long as they are.
const ArenaShopItem* FindChosenArenaShopRow(std::span<const ArenaShopItem> rows, int cursor, bool multiSelect,
                                            ArenaShopItemKind kind, int& count) {
    count = 0;
    const ArenaShopItem* first = nullptr;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const ArenaShopItem& row = rows[i];
        if (IsChosen(row, i, cursor, multiSelect) && row.kind == kind && row.available) {
            first = first ? first : &row;
            ++count;
        }
    }
    return first;
}

std::uint64_t GetArenaShopTotal(std::span<const ArenaShopItem> rows, int cursor, bool multiSelect) {
    // Summed in 64 bits, so many large prices cannot overflow an int. Chosen rows at 100 and 250
    // plus an unavailable one at 400 give 350.
    std::uint64_t total = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const ArenaShopItem& row = rows[i];
        if (IsChosen(row, i, cursor, multiSelect) && row.available && GrantsSomething(row))
            total += static_cast<std::uint64_t>(std::max(row.entry.price, 0));
    }
    return total;
}

std::uint64_t PurchaseArenaShopRows(std::span<const ArenaShopItem> rows, int cursor, bool multiSelect) {
    std::uint64_t charged = 0;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const ArenaShopItem& row = rows[i];
        if (!IsChosen(row, i, cursor, multiSelect) || !row.available || !GrantsSomething(row))
            continue;
        const ArenaCatalogEntry& entry = row.entry;
        if (entry.item_type == kMusicType) {
            // Goes by the same mask as the availability check, so charts that are not on sale stay
            // as they are.
            for (int chart = 0; chart < kChartSlots; ++chart) {
                if (IsChartOnSale(entry.param, chart))
                    UnlockChart(entry.item_id, chart);
            }
        } else if (PlayerItem* item = FindPlayerItem(entry)) {
            // The states are ordered, and an item is only ever raised to Opened. It is marked as
            // changed only if its state moved, while the parameter below is written in either
            // case.
            if (item->state < gamedata::ItemState::Opened) {
                item->state = gamedata::ItemState::Opened;
                item->changed = true;
            }
            CPlayerItemGameData::SetItemParam(*item, static_cast<std::uint32_t>(entry.param));
        }
        charged += static_cast<std::uint64_t>(std::max(entry.price, 0));
    }
    PlayerInfo& player = gamedata::GetPlayerInfo();
    if (charged > 0 && static_cast<std::uint64_t>(std::max(player.shopPoint, 0)) >= charged) {
        // Subtracted in 64 bits before the cast back: 500 points less a charge of 350 leave 150.
        player.shopPoint =
            static_cast<int>(std::max<std::int64_t>(player.shopPoint - static_cast<std::int64_t>(charged), 0));
        player.earnedShopPoint = static_cast<int>(player.earnedShopPoint - static_cast<std::int64_t>(charged));
    }
    return charged;
}

int GetArenaShopScrollStep(int distance, float factor) {
    // A distance of 100 with a factor of 0.25 moves 25. Below 5 the whole rest is taken at once,
    // since 3 * 0.25 would be cut to 0 and the scroll would never arrive. For the same reason a
    // factor under 0.2 would stall at a distance of 5.
    return std::abs(distance) < kScrollSnap ? distance : static_cast<int>(static_cast<float>(distance) * factor);
}

}  // namespace station
