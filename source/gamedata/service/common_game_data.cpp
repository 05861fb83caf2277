/*
 * Turns the service's common answer into plain lists and drives the request that fetches it.
 * ReadCommon appends to the lists, so a Reset has to come before it for an answer to replace the
 * last one. UpdateRequest is polled and moves the request from Idle through Waiting to Finished; a
 * success there bumps the update counter and hands the event texts on to the event switches. Of
 * the content, just the limited codes are guarded by a mutex.
 */
#include "gamedata/service/common_game_data.h"

#include <algorithm>

#include "gamedata/node_reader.h"
#include "gamedata/service_link.h"
#include "gamedata/switches/event_params.h"

namespace {

constexpr std::size_t kMaxEventTextBytes = 511;
constexpr std::size_t kMaxIdBytes = 16;
// GetCampaignStock answers for this campaign alone; a row with another id is kept in the list but
// not counted.
constexpr int kStockCampaignId = 7;

gamedata::CatalogDiscount ReadDiscount(platform::PropertyNode node) {
    return {
        .catalog_type = node.Get<std::uint8_t>("catalog_type"),
        .catalog_id = node.Get<std::uint32_t>("catalog_id"),
        .discount_rate = node.Get<std::uint32_t>("discount_rate"),
    };
}

gamedata::FactoryGoods ReadGoods(platform::PropertyNode node) {
    return {
        .factory_id = node.Get<std::uint8_t>("factory_id"),
        .goods_id = node.Get("goods_id"),
        .goods_type = node.Get<std::uint8_t>("goods_type"),
        .name = gamedata::ReadServiceText(node, "name"),
        .tex_name = gamedata::ReadServiceText(node, "tex_name"),
        .stock_num = node.Get("stock_num"),
    };
}

gamedata::FactoryStock ReadStock(platform::PropertyNode node) {
    gamedata::FactoryStock stock{
        .factory_id = node.Get<std::uint8_t>("factory_id"),
        .goods_id = node.Get("goods_id"),
        .get_refid = gamedata::ReadStoredText(node, "get_refid", kMaxIdBytes),
        .get_cardnumber = gamedata::ReadStoredText(node, "get_cardnumber", kMaxIdBytes),
    };
    const int status = node.Get("status");
    // A status outside 1 to 3 leaves the defaults, so the date is read only for a piece that has
    // left the stock. Status 2 keeps both values, while 4 or -1 yields kInStock with get_date 0.
    if (status > gamedata::FactoryStock::kInStock && status <= gamedata::FactoryStock::kLastStatus) {
        stock.status = status;
        stock.get_date = gamedata::ReadServiceTime(node, "get_date");
    }
    return stock;
}

gamedata::CampaignWinner ReadWinner(platform::PropertyNode node) {
    return {
        .entry_id = node.Get<std::uint32_t>("entry_id"),
        .state = node.Get<std::uint32_t>("state"),
        .refid = gamedata::ReadStoredText(node, "refid", kMaxIdBytes),
        .cardNumber = gamedata::ReadStoredText(node, "cardnumber", kMaxIdBytes),
        .time = gamedata::ReadServiceTime(node, "time"),
    };
}

gamedata::RankingEvent ReadRanking(platform::PropertyNode node) {
    return {
        .ranking_id = node.Get("ranking_id"),
        .ranking_type = node.Get("ranking_type"),
        .ranking_title = gamedata::ReadServiceText(node, "ranking_title"),
        .unit_str = gamedata::ReadServiceText(node, "unit_str"),
        .border_rank = node.Get("border_rank"),
        .start = gamedata::ReadServiceTime(node, "time_start"),
        .end = gamedata::ReadServiceTime(node, "time_end"),
    };
}

gamedata::WeeklyMusic ReadWeeklyMusic(platform::PropertyNode node) {
    return {
        .week_id = node.Get("week_id"),
        .music_id = node.Get("music_id"),
        .start = gamedata::ReadServiceTime(node, "time_start"),
        .end = gamedata::ReadServiceTime(node, "time_end"),
    };
}

}  // namespace

// Leaves the request state, the outcome flags, the update counter and cleanUpRequested as they
// are.
void CCommonGameData::Reset() {
    discounts.clear();
    eventTexts.clear();
    factoryGoods.clear();
    factoryStock.clear();
    campaignStock.clear();
    campaignWinners.clear();
    rankings.clear();
    weeklyMusics.clear();
    // The map and its flag change under one lock, since load threads may be asking meanwhile. The
    // lists above belong to the main thread and need none.
    const std::scoped_lock lock(m_limitedMutex);
    m_musicLimited.clear();
    m_anyLimited = false;
}

bool CCommonGameData::ReadCommon(platform::PropertyNode reply) {
    ReadMusicLimited(reply);
    for (platform::PropertyNode node : reply.All("catalog/info"))
        discounts.push_back(ReadDiscount(node));
    for (platform::PropertyNode node : reply.All("event/info"))
        eventTexts.push_back(gamedata::ReadStoredText(node, "event_id", kMaxEventTextBytes));
    for (platform::PropertyNode node : reply.All("quill_factory/goods/info"))
        factoryGoods.push_back(ReadGoods(node));
    for (platform::PropertyNode node : reply.All("quill_factory/stock/info"))
        factoryStock.push_back(ReadStock(node));
    // Takes one node at most, unlike the lists around it, so each answer adds no more than one
    // row.
    if (platform::PropertyNode node = reply.Find("campaign/stock"))
        campaignStock.push_back({node.Get("campaign_id"), node.Get("stock_num")});
    for (platform::PropertyNode node : reply.All("campaign/winner/info"))
        campaignWinners.push_back(ReadWinner(node));
    for (platform::PropertyNode node : reply.All("something/info"))
        rankings.push_back(ReadRanking(node));
    for (platform::PropertyNode node : reply.All("weekly_music"))
        weeklyMusics.push_back(ReadWeeklyMusic(node));
    return true;
}

void CCommonGameData::ReadMusicLimited(platform::PropertyNode reply) {
    const std::scoped_lock lock(m_limitedMutex);
    // The lock spans the whole loop, so a lookup that gets as far as the map finds it either
    // untouched or complete. A music and type sent twice keeps the later code.
    for (platform::PropertyNode node = reply.Find("music_limited/info"); node; node = node.NextSibling()) {
        m_musicLimited[{node.Get("music_id"), node.Get<std::uint8_t>("music_type")}] =
            node.Get<std::uint8_t>("limited");
    }
    // Set after the map is filled: following a Reset, charts read as 0 until the whole set is in
    // place.
    m_anyLimited = !m_musicLimited.empty();
}

// A request takes at least three calls: the first sends it, the second may see its end but still
// returns false, and the third returns true.
bool CCommonGameData::UpdateRequest() {
    gamedata::IServiceLink* service = gamedata::GetServiceLink();
    switch (m_requestState) {
        case RequestState::Idle:
            // Without a service the state moves on all the same. The next call then takes the
            // status as Failed, so the request ends instead of staying in Waiting.
            if (service)
                service->EnqueueCommonRequest();
            m_requestState = RequestState::Waiting;
            return false;
        case RequestState::Waiting: {
            const auto status = service ? service->GetCommonRequestStatus() : gamedata::ServiceRequestStatus::Failed;
            if (status == gamedata::ServiceRequestStatus::Succeeded || status == gamedata::ServiceRequestStatus::Failed)
                FinishRequest(status == gamedata::ServiceRequestStatus::Succeeded);
            return false;
        }
        case RequestState::Finished: break;
    }
    return true;
}

// Both flags outlive RestartRequest: while a later request waits, they still tell how the previous
// one ended.
void CCommonGameData::FinishRequest(bool succeeded) {
    m_requestState = RequestState::Finished;
    m_finished = true;
    m_succeeded = succeeded;
    if (succeeded) {
        ++m_updateCounter;
        // Works from whatever eventTexts holds now, so the answer must have been read before the
        // status turns to Succeeded. After a failure the former event parameters and the counter
        // stay.
        RefreshEventParams(eventTexts);
    }
}

std::uint32_t CCommonGameData::GetLimitedCode(int musicId, int chart) const {
    // Checked before the lock to keep the common case cheap. If a Reset slips in between, the
    // lookup below misses and the result is 0 as well.
    if (!m_anyLimited)
        return 0;
    const std::scoped_lock lock(m_limitedMutex);
    const auto found = m_musicLimited.find({musicId, chart});
    return found == m_musicLimited.end() ? 0 : found->second;
}

int CCommonGameData::GetCampaignStock() const {
    const auto found = std::ranges::find(campaignStock, kStockCampaignId, &gamedata::CampaignStock::campaign_id);
    // A result of 0 can mean either that the campaign is absent or that its stock is used up.
    return found == campaignStock.end() ? 0 : found->stock_num;
}
