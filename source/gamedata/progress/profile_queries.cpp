#include "gamedata/progress/profile_queries.h"

#include <algorithm>

#include "gamedata/events/prism_break_game_data.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/play_context.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "host/zel/time.h"

namespace {

constexpr int kJackpotCampaign = 7;
constexpr std::uint32_t kFullBlasterEnergy = 10000;
constexpr int kSecondsPerHour = 3600;

/// The two relations in which the home edition is linked.
constexpr int kCloudRelations[] = {PlayerInfo::kCloudLinkedToWendle, PlayerInfo::kCloudLinkedToRuvo};

/// By reason.
constexpr int kShopPointsWithPass[] = {1000, 1200, 2000, 0,    2000, 0, 0, 0,    1000,
                                       1200, 1000, 1200, 1200, 1000, 0, 0, 1000, 1000};
constexpr int kShopPoints[] = {200, 240, 400, 0, 400, 0, 0, 0, 500, 600, 1000, 1200, 1200, 300, 0, 0, 500, 1000};

bool IsWantedGoods(int goodsId) {
    return gamedata::GetPlayerInfo().hasCard && std::ranges::count(gamedata::GetPlayerInfo().ownedGoods, goodsId) == 0;
}

std::vector<MixKey> ListPlayableTracks(gamedata::ParamRun list) {
    int used = list.count;
    while (used > 1 && gamedata::GetPlayerParam(list[used - 1]) == 0)
        --used;
    std::vector<MixKey> keys;
    for (int place = 0; place < used; ++place) {
        const MixKey key = gamedata::GetPlayerParam(list[place]);
        const auto track = gamedata::GameData<CAutomationTrackGameData>().GetTrack(key);
        if (track && gamedata::GetPlayContext().CanGenerateTrack(*track))
            keys.push_back(key);
    }
    return keys;
}

}  // namespace

bool IsJackpotCampaign7Unflagged() {
    return gamedata::GetPlayerInfo().hasCard &&
           std::ranges::count(gamedata::GetPlayerInfo().jackpotCampaigns, kJackpotCampaign) == 0;
}

bool HasUnownedFactoryStock() {
    return std::ranges::any_of(
        gamedata::GameData<CCommonGameData>().factoryStock, [](const gamedata::FactoryStock& stock) {
            return stock.status == gamedata::FactoryStock::kInStock && IsWantedGoods(stock.goods_id);
        });
}

bool HasUnownedFactoryGoods() {
    return std::ranges::any_of(
        gamedata::GameData<CCommonGameData>().factoryGoods,
        [](const gamedata::FactoryGoods& goods) { return goods.stock_num > 0 && IsWantedGoods(goods.goods_id); });
}

bool IsBlasterStartAvailable(bool sessionActive) {
    if (sessionActive || CurrentStartType() == gamedata::StartType::Light ||
        gamedata::IsTimedOrBattleMode(CurrentGameMode()))
        return false;
    return CurrentStartType() == gamedata::StartType::Blaster ||
           (gamedata::GetOperationMode() != gamedata::OperationMode::Tournament &&
            gamedata::GetPlayerInfo().blasterEnergy >= kFullBlasterEnergy);
}

bool IsCloudLinkUsable() {
    return std::ranges::count(kCloudRelations, gamedata::GetPlayerInfo().cloudRelation) > 0 &&
           IsEventEnabled(EventSwitchId::CLOUD_LINK_ENABLE);
}

bool IsCloudLinkUsableInMode() {
    return IsCloudLinkUsable() && CurrentGameMode() != gamedata::GameMode::SkillAnalyzer &&
           CurrentGameMode() != gamedata::GameMode::MegamixBattle;
}

bool IsNewPlayDay(std::int64_t previousPlayTime, int hour) {
    const auto dayOf = [hour](std::int64_t time) {
        const ZelDate date = zel_time_to_date_utc(time - std::int64_t{hour} * kSecondsPerHour);
        return std::pair(date.year, date.yearDay);
    };
    return dayOf(previousPlayTime) !=
           dayOf(static_cast<std::uint32_t>(gamedata::GetPlayerParam(gamedata::Param::LastPlayTime)));
}

bool IsInPlayerList9(int value) {
    for (int page = 0;; ++page) {
        if (gamedata::PlayerParamListContains(gamedata::ParamRecord::SeenLongNotices(page), value))
            return true;
        const gamedata::ParamRun values{gamedata::ParamRecord::SeenLongNotices(page)};
        for (int place = 0; place < values.count; ++place) {
            if (gamedata::GetPlayerParam(values[place]) == 0)
                return false;
        }
    }
}

bool AddShopPoints(std::uint32_t reason) {
    if (reason >= std::size(kShopPoints))
        return false;
    PlayerInfo& player = gamedata::GetPlayerInfo();
    for (int* counter : {&player.shopPoint, &player.earnedShopPoint, &player.creditShopPoint})
        *counter += (player.blasterPassEnable ? kShopPointsWithPass : kShopPoints)[reason];
    return true;
}

bool IsAutomationTrackListed(MixKey key) {
    return key && gamedata::GameData<CAutomationTrackGameData>().HasTrack(key) &&
           gamedata::PlayerParamListContains(gamedata::ParamRecord::FavouriteGeneratedTracks, *key);
}

std::vector<MixKey> ListPlayableAutomationTracks() {
    return ListPlayableTracks({gamedata::ParamRecord::FavouriteGeneratedTracks});
}

std::vector<MixKey> ListPlayableAutomationTracks8() {
    return ListPlayableTracks({gamedata::ParamRecord::RecentGeneratedTracks});
}

std::optional<gamedata::PrismBreakSummary> GetPrismBreakEntry(int index) {
    auto& event = gamedata::GameData<CPrismBreakGameData>();
    if (index < 0 || index >= std::ssize(event.targets))
        return std::nullopt;
    const PrismBreakTarget& target = event.targets[index];
    if (target.id == -1 || target.target_id == -1 || target.target_id == -2)
        return std::nullopt;

    const gamedata::PrismBreakEnergy* energy = event.FindTarget(target.target_id);
    gamedata::PrismBreakSummary summary{.id = target.id,
                                        .targetId = target.target_id,
                                        .start = target.start,
                                        .end = target.end,
                                        .musicCount = static_cast<int>(target.musics.size()),
                                        .experience = target.exp,
                                        .energy = energy ? energy->energy : 0};
    for (const auto& music : target.musics) {
        if (music.music_id != gamedata::kNoMusic && !IsMusicAvailable(FindMusic(music.music_id)))
            return std::nullopt;
        summary.highestPoint = std::max(summary.highestPoint, music.point);
        if (music.no >= 0 && music.no < std::ssize(summary.slots))
            summary.slots[music.no] = {music.music_id, music.point};
    }
    const auto next = std::ranges::find_if(summary.slots, [&](const gamedata::PrismBreakSummary::Slot& slot) {
        return summary.experience < summary.highestPoint ? slot.point > summary.experience
                                                         : slot.point == summary.highestPoint;
    });
    if (next != summary.slots.end())
        summary.nextMusicId = next->musicId;
    return summary;
}

int CountPrismBreakEntries() {
    int count = 0;
    while (GetPrismBreakEntry(count))
        ++count;
    return count;
}
