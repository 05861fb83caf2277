/*
 * Prices a locked chart together with the easier ones of its catalogue entry, and carries out the
 * purchase. BuyChart takes its total from MakePurchaseOffer, so the sum shown and the sum paid
 * follow one rule. Payment comes first, then the unlocks and item flags, and last the entry's
 * state, its price and the unlock conditions that depend on them.
 */
#include "scene/music_select/chart_purchase.h"

#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/catalog/catalog_news.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/rules/unlock_conditions.h"

namespace MusicSelect {
namespace {

bool IsBought(const CatalogItem& item) {
    return item.flag == gamedata::UnlockState::Unlocked;
}

}  // namespace

PurchaseOffer MakePurchaseOffer(int musicId, int chart) {
    PurchaseOffer offer;
    const CatalogEntry* entry = gamedata::GameData<CCatalogInfoGameData>().FindEntryByItem(musicId, chart);
    if (!entry)
        return offer;
    const MusicInfoEntry* music = FindMusic(musicId);
    for (const CatalogItem& item : entry->items) {
        // With chart 0 bought, chart 1 at 20 and chart 2 at 30, an offer for chart 2 has two rows
        // and a total of 50. A negative price counts as 0.
        if (item.musicId != musicId || item.chart > chart || IsBought(item))
            continue;
        offer.total += std::max(item.price, 0);
        // The window has four rows; a fifth chart is charged all the same.
        if (static_cast<int>(offer.rows.size()) < PurchaseOffer::kShownRows)
            offer.rows.push_back({item.chart, music ? music->level[static_cast<std::size_t>(item.chart)] + 1 : 0});
    }
    return offer;
}

bool BuyChart(int musicId, int chart) {
    CatalogEntry* entry = gamedata::GameData<CCatalogInfoGameData>().FindEntryByItem(musicId, chart);
    PlayerInfo& player = gamedata::GetPlayerInfo();
    // The total must be taken before the loop below marks the items, since bought items are not
    // charged.
    const int total = MakePurchaseOffer(musicId, chart).total;
    if (!entry || static_cast<std::uint32_t>(total) > player.gamecoinBlock)
        return false;
    player.gamecoinBlock -= static_cast<std::uint32_t>(total);
    player.earnedGamecoinBlock -= total;
    player.spentBlocks += total;
    // One purchase counts once, however many charts come with it.
    gamedata::SetPlayerParam(gamedata::Param::ChartPurchases,
                             gamedata::GetPlayerParam(gamedata::Param::ChartPurchases) + 1);
    bool allBought = true;
    for (CatalogItem& item : entry->items) {
        if (item.musicId == musicId && item.chart <= chart) {
            UnlockChart(item.musicId, item.chart);
            item.flag = gamedata::UnlockState::Unlocked;
        }
        // This looks at every item of the entry, also harder charts and other musics, so one
        // unbought item keeps the entry from becoming complete.
        allBought = allBought && IsBought(item);
    }
    if (allBought) {
        entry->previousState = entry->state;
        entry->state = gamedata::CatalogState::Complete;
    }
    entry->UpdatePrice();
    HasCatalogConditionMet(false);
    ApplyCatalogUnlockConditions(false);
    return true;
}

}  // namespace MusicSelect
