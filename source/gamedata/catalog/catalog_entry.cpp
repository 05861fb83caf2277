/*
 * Keeps the charts, date and prices of one catalog entry. AddItem puts a chart in and moves the
 * date forward but leaves the totals alone, so UpdatePrice has to follow it. That sums the charts
 * not yet unlocked and takes off the service's discount.
 */
#include <algorithm>

#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "platform/text/sjis.h"

namespace {

constexpr std::uint32_t kDateKeyScale = 100;
constexpr std::uint32_t kPercent = 100;

template <class Items>
auto* FindChart(Items& items, int musicId, int chart) {
    const auto found = std::ranges::find_if(
        items, [&](const CatalogItem& item) { return item.musicId == musicId && item.chart == chart; });
    return found == items.end() ? nullptr : &*found;
}

std::uint32_t FindDiscountRate(int type, int id) {
    for (const gamedata::CatalogDiscount& discount : gamedata::GameData<CCommonGameData>().discounts) {
        // The first discount that matches decides, and a rate of 100 or more counts as none.
        if (discount.catalog_type == type && discount.catalog_id == static_cast<std::uint32_t>(id))
            return discount.discount_rate < kPercent ? discount.discount_rate : 0;
    }
    return 0;
}

}  // namespace

CatalogEntry::CatalogEntry() : conditionText("解禁条件なし"_sjis), conditionTextEnglish("PCB ONLY") {}

void CatalogEntry::Reset() {
    *this = {};
}

bool CatalogEntry::AddItem(int musicId, int chart, int itemPrice) {
    const MusicInfoEntry* music = FindMusic(musicId);
    if (!IsChartEntryAvailable(music, chart))
        return false;
    // A release on 20240115 becomes 2024011500. The later date wins, also when the chart turns out
    // to be listed already.
    dateKey = std::max(dateKey, static_cast<int>(music->distribution_date * kDateKeyScale));
    CatalogItem* listed = FindChart(items, musicId, chart);
    if (!listed) {
        items.push_back({musicId, chart, itemPrice});
        return true;
    }
    // The missing price is tested apart, so that the minimum is taken only between two real
    // prices.
    if (itemPrice != gamedata::kNoPrice)
        listed->price = listed->price == gamedata::kNoPrice ? itemPrice : std::min(listed->price, itemPrice);
    return false;
}

void CatalogEntry::UpdatePrice() {
    // An entry without charts keeps the price it was given, such as that of its table row.
    if (items.empty() || std::ranges::count(gamedata::kSellableCatalogTypes, type) == 0)
        return;
    price = 0;
    for (const CatalogItem& item : items) {
        if (item.flag != gamedata::UnlockState::Unlocked)
            price += item.price;
    }
    // The division rounds the deduction down: 150 at 15 percent loses 22 and costs 128.
    discountedPrice = price - price * FindDiscountRate(type, id) / kPercent;
}

const CatalogItem* CatalogEntry::FindItem(int musicId, int chart) const {
    return FindChart(items, musicId, chart);
}
