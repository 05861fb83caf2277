#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "gamedata/base_game_data.h"

namespace platform {
class PropertyNode;
}

namespace gamedata {

// Times are seconds since 1970.

struct CatalogDiscount {
    std::uint8_t catalog_type = 0;
    std::uint32_t catalog_id = 0;
    std::uint32_t discount_rate = 0;  ///< Percent.
};

/// Something that the goods exchange offers.
struct FactoryGoods {
    std::uint8_t factory_id = 0;
    int goods_id = 0;
    std::uint8_t goods_type = 0;
    std::string name;
    std::string tex_name;
    int stock_num = 0;
};

/// One piece of such goods at this shop.
struct FactoryStock {
    static constexpr int kInStock = 0;
    static constexpr int kLastStatus = 3;

    std::uint8_t factory_id = 0;
    int goods_id = 0;
    int status = kInStock;
    std::string get_refid;
    std::string get_cardnumber;
    std::uint32_t get_date = 0;  ///< 0 while in stock.
};

struct CampaignStock {
    int campaign_id = 0;
    int stock_num = 0;
};

/// A prize of the campaign and who won it.
struct CampaignWinner {
    static constexpr std::uint32_t kInLottery = 0;
    static constexpr std::uint32_t kWon = 1;
    static constexpr std::uint32_t kExchanged = 2;
    static constexpr std::uint32_t kInvalid = 3;

    std::uint32_t entry_id = 0;
    std::uint32_t state = kInLottery;
    std::string refid;
    std::string cardNumber;
    std::uint32_t time = 0;  ///< Of the last change of state; 0 for none.
};

struct RankingEvent {
    int ranking_id = 0;
    int ranking_type = 0;
    std::string ranking_title;
    std::string unit_str;
    int border_rank = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

struct WeeklyMusic {
    int week_id = 0;
    int music_id = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 0;
};

}  // namespace gamedata

/// What the service tells every cabinet in its common answer, and the request that asks for it. Each answer replaces
/// the lists, which keep its order. Main thread only, but for GetLimitedCode.
class CCommonGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::Common;

    /// Empties the content; the request goes on.
    void Reset() override;
    bool ReadCommon(platform::PropertyNode reply);

    /// One step of the request: sends it when idle, then waits. True once it is over, until RestartRequest.
    bool UpdateRequest();
    /// Lets the next UpdateRequest send anew.
    void RestartRequest() { m_requestState = RequestState::Idle; }
    bool IsRequestUnderWay() const { return m_requestState == RequestState::Waiting; }
    /// Whether any request has come to an end.
    bool HasRequestFinished() const { return m_finished; }
    /// Whether the last one that did was answered.
    bool HasRequestSucceeded() const { return m_succeeded; }
    /// Grows with each answer: whoever keeps something derived from the service's data compares it.
    std::uint64_t GetUpdateCounter() const { return m_updateCounter; }

    /// The limited code that the service puts in place of the database's; 0 for none.
    std::uint32_t GetLimitedCode(int musicId, int chart) const;
    int GetCampaignStock() const;

    std::vector<gamedata::CatalogDiscount> discounts;
    std::vector<std::string> eventTexts;
    std::vector<gamedata::FactoryGoods> factoryGoods;
    std::vector<gamedata::FactoryStock> factoryStock;
    std::vector<gamedata::CampaignStock> campaignStock;
    std::vector<gamedata::CampaignWinner> campaignWinners;
    std::vector<gamedata::RankingEvent> rankings;
    std::vector<gamedata::WeeklyMusic> weeklyMusics;
    /// Has the warning scene remove the leftover folders beside the game's own when it ends.
    bool cleanUpRequested = false;

private:
    enum class RequestState { Idle, Waiting, Finished };

    void ReadMusicLimited(platform::PropertyNode reply);
    void FinishRequest(bool succeeded);

    /// Scenes ask about charts on their load threads too.
    mutable std::mutex m_limitedMutex;
    std::map<std::pair<int, int>, std::uint32_t> m_musicLimited;
    /// Whether the map holds anything, so that a question about a chart takes no lock while it is empty.
    std::atomic<bool> m_anyLimited = false;
    RequestState m_requestState = RequestState::Idle;
    bool m_finished = false;
    bool m_succeeded = false;
    std::uint64_t m_updateCounter = 0;
};
