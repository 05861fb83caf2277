#include "gamedata/catalog/catalog_news.h"

#include <algorithm>

#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/registry.h"

namespace {

constexpr int kNewsOrder[] = {0, 5, 6, 4, 3, 2};

bool IsLocked(const CatalogItem& item) {
    return item.flag != UnlockState::Unlocked;
}

bool IsNews(const CatalogEntry& entry) {
    return entry.id != kNoMusic && entry.state != entry.previousState &&
           entry.state >= CatalogState::ConditionPending && entry.state <= CatalogState::ConditionMet;
}

CatalogNews NewsOf(const CatalogEntry& entry) {
    const auto locked = std::ranges::find_if(entry.items, IsLocked);
    CatalogNews news{.musicId = locked == entry.items.end() ? kNoMusic : locked->musicId, .state = entry.state};
    news.shown = news.musicId != 0 && IsTableMusicId(news.musicId);
    for (int chart = 0; chart < kChartCount; ++chart) {
        const CatalogItem* item = entry.FindItem(news.musicId, chart);
        news.charts[chart] =
            item && IsLocked(*item) && GetChartUnlockState(news.musicId, chart) != UnlockState::Unlocked;
    }
    return news;
}

}  // namespace

std::vector<CatalogNews> CollectCatalogNews() {
    std::vector<CatalogNews> all;
    for (const int type : kNewsOrder) {
        for (CatalogEntry& entry : GameData<CCatalogInfoGameData>().GetEntries(type)) {
            if (!IsNews(entry))
                continue;
            const CatalogNews news = NewsOf(entry);
            entry.previousState = entry.state;
            if (news.charts != PerChart<bool>{})
                all.push_back(news);
            for (int chart = 0; chart < kChartCount; ++chart) {
                if (news.charts[chart] && news.state == CatalogState::ConditionMet)
                    UnlockChart(news.musicId, chart);
            }
        }
    }
    return all;
}

void HasCatalogConditionMet(bool keepSeen) {
    for (const int type : kSellableCatalogTypes) {
        for (CatalogEntry& entry : GameData<CCatalogInfoGameData>().GetEntries(type)) {
            if (entry.id == kNoMusic || entry.state == CatalogState::Complete)
                continue;
            for (CatalogItem& item : entry.items)
                item.flag = GetChartUnlockState(item.musicId, item.chart);
            if (std::ranges::any_of(entry.items, IsLocked)) {
                entry.UpdatePrice();
            } else {
                entry.previousState = keepSeen ? CatalogState::Complete : entry.state;
                entry.state = CatalogState::Complete;
            }
        }
    }
}
