/*
 * Turns changes in the catalogue entries into news and keeps the entries in step with the charts'
 * unlock states. Both functions edit the entries held by CCatalogInfoGameData, and a change shows
 * as a difference between state and previousState. HasCatalogConditionMet refreshes the item flags
 * and completes entries; CollectCatalogNews reads those flags, marks the change as seen and
 * unlocks charts.
 */
#include "gamedata/catalog/catalog_news.h"

#include <algorithm>

#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/registry.h"

namespace {

// News comes out in this order of types. Type 1 is not listed, so its entries give none.
constexpr int kNewsOrder[] = {0, 5, 6, 4, 3, 2};

bool IsLocked(const CatalogItem& item) {
    return item.flag != gamedata::UnlockState::Unlocked;
}

bool IsNews(const CatalogEntry& entry) {
    return entry.id != gamedata::kNoMusic && entry.state != entry.previousState &&
           entry.state >= gamedata::CatalogState::ConditionPending &&
           entry.state <= gamedata::CatalogState::ConditionMet;
}

gamedata::CatalogNews NewsOf(const CatalogEntry& entry) {
    const auto locked = std::ranges::find_if(entry.items, IsLocked);
    gamedata::CatalogNews news{.musicId = locked == entry.items.end() ? gamedata::kNoMusic : locked->musicId,
                               .state = entry.state};
    news.shown = news.musicId != 0 && gamedata::IsTableMusicId(news.musicId);
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        // A chart counts only if its item is flagged locked and the current unlock state agrees,
        // so one unlocked since the flag was set is left out.
        const CatalogItem* item = entry.FindItem(news.musicId, chart);
        news.charts[chart] =
            item && IsLocked(*item) && GetChartUnlockState(news.musicId, chart) != gamedata::UnlockState::Unlocked;
    }
    return news;
}

}  // namespace

std::vector<gamedata::CatalogNews> CollectCatalogNews() {
    std::vector<gamedata::CatalogNews> all;
    for (const int type : kNewsOrder) {
        for (CatalogEntry& entry : gamedata::GameData<CCatalogInfoGameData>().GetEntries(type)) {
            if (!IsNews(entry))
                continue;
            const gamedata::CatalogNews news = NewsOf(entry);
            // Set before the check below, so a change without locked charts is used up as well.
            entry.previousState = entry.state;
            if (news.charts != gamedata::PerChart<bool>{})
                all.push_back(news);
            for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
                if (news.charts[chart] && news.state == gamedata::CatalogState::ConditionMet)
                    UnlockChart(news.musicId, chart);
            }
        }
    }
    return all;
}

void HasCatalogConditionMet(bool keepSeen) {
    for (const int type : gamedata::kSellableCatalogTypes) {
        for (CatalogEntry& entry : gamedata::GameData<CCatalogInfoGameData>().GetEntries(type)) {
            if (entry.id == gamedata::kNoMusic || entry.state == gamedata::CatalogState::Complete)
                continue;
            for (CatalogItem& item : entry.items)
                item.flag = GetChartUnlockState(item.musicId, item.chart);
            if (std::ranges::any_of(entry.items, IsLocked)) {
                entry.UpdatePrice();
            } else {
                // With keepSeen both states become Complete, so IsNews finds no difference;
                // otherwise the old state stays behind in previousState.
                entry.previousState = keepSeen ? gamedata::CatalogState::Complete : entry.state;
                entry.state = gamedata::CatalogState::Complete;
            }
        }
    }
}
