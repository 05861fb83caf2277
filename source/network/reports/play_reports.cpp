#include "network/reports/play_reports.h"

#include <algorithm>
#include <iterator>

#include "framework/frame_time.h"
#include "gamedata/events/food_bonus.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/report_sources.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/stage/grades.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/switches/event_params.h"
#include "host/zel/hardware_info.h"
#include "host/zel/time.h"
#include "network/service/library_calls.h"
#include "network/service/player_requests.h"
#include "platform/text/format.h"

namespace {

constexpr int kMoneyPerCoin = 100;
constexpr std::size_t kMaxLogBytes = 1023;

constexpr struct {
    gamedata::GameMode mode;
    gamedata::ParamIndex counter;
} kModeCounters[] = {
    {gamedata::GameMode::Friend, gamedata::Param::FriendStarts},
    {gamedata::GameMode::SkillAnalyzer, gamedata::Param::SkillAnalyzerStarts},
    {gamedata::GameMode::MegamixBattle, gamedata::Param::MegamixBattleStarts},
    {gamedata::GameMode::ArenaBattle, gamedata::Param::ArenaBattleStarts},
    {gamedata::GameMode::SingleBattle, gamedata::Param::SingleBattleStarts},
};

/// Something for sale, as the credit service and as the e-money service know it.
struct Product {
    int playType;
    int item;
};
constexpr Product kStandardStart = {UlmPlayType::kStandardStart, UlmOrbcoinItem::kStandardStart};
constexpr Product kArenaStart = {UlmPlayType::kArenaBattleStart, UlmOrbcoinItem::kArenaBattleStart};
constexpr Product kResultPrint = {UlmPlayType::kPrint, UlmOrbcoinItem::kPrint};
/// By start type.
constexpr Product kStarts[] = {
    {UlmPlayType::kLightStart, UlmOrbcoinItem::kLightStart},
    kStandardStart,
    {UlmPlayType::kBlasterStart, UlmOrbcoinItem::kBlasterStart},
    {UlmPlayType::kParadiseStart, UlmOrbcoinItem::kParadiseStart},
    {UlmPlayType::kPremiumTimeStart, UlmOrbcoinItem::kPremiumTimeStart},
    {UlmPlayType::kMegamixBattleStart, UlmOrbcoinItem::kMegamixBattleStart},
    kArenaStart,
    kStandardStart,
    kArenaStart,
    kStandardStart,
};

std::int32_t GetPrice(const Product& product, bool inVorlix) {
    if (inVorlix)
        return std::max(ulm_orbcoin_query_price(product.item), 0);
    const std::uint32_t credits = GetCreditPlayTypePrice(product.playType);
    return credits == network::kNoCreditOption ? 0 : GetCoinAmountForCredits(static_cast<int>(credits));
}

std::int32_t GetAmountPaid(const PlayerInfo& player) {
    std::int32_t amount = GetPrice(kResultPrint, player.paidWithVorlix) * static_cast<int>(player.printedResultCount);
    if (const auto start = static_cast<std::size_t>(CurrentStartType());
        start < std::size(kStarts) && !network::IsPlayFreeOfCharge())
        amount += GetPrice(kStarts[start], player.paidWithVorlix);
    return amount;
}

std::string DescribeAdventure() {
    int food = 0;
    for (const PawletAdventure::FoodBonusEntry& entry : PawletAdventure::GetFoodBonus().GetTotalEntries())
        food += entry.value;
    constexpr std::int32_t kNoAdventureRecord = -1;
    const std::int32_t map =
        gamedata::FindPlayerParam(gamedata::Param::AdventureCurrentMap).value_or(kNoAdventureRecord);
    return food > 0 ? FormatString(",paw:%d@%d", food, map) : "";
}

std::string DescribeMemory() {
    const zel::CommitFigures commit = zel::GetCommitFigures();
    const float share = commit.limit > 0 ? 1.0f / static_cast<float>(commit.limit) : 0.0f;
    return FormatString(",mem_t:%.1f%%,mem_p:%.1f%%", static_cast<float>(commit.total) * share * 100.0f,
                        static_cast<float>(commit.peak) * share * 100.0f);
}

std::string BuildPlayLog(const PlayerInfo& player) {
    const std::uint64_t end = player.playEnd != 0 ? player.playEnd : zel_time_now_msec();
    std::string log = FormatString("play_t:%d", static_cast<int>((end - player.playStart) / 1000));
    if (const std::uint32_t plays = gamedata::GetCreditState().finishedPlayCount)
        log += FormatString(",play_c:%d", static_cast<int>(plays));
    for (const gamedata::GeneratedItem& item : player.generatedItems)
        log += FormatString(",hal_item:%d %d%s", item.type, item.id, item.fromTicket ? " t" : "");
    const gamedata::IBattleReportSource* battle = gamedata::GetReportSources().battle;
    if (battle &&
        (CurrentGameMode() == gamedata::GameMode::ArenaBattle || CurrentGameMode() == gamedata::GameMode::SingleBattle))
        log += FormatString(",arena:%d", battle->GetMatchType());
    if (IsEventEnabled(EventSwitchId::PAWADV_ENABLE) && player.hasCard)
        log += DescribeAdventure();
    if (GetTestLocationKind() != gamedata::TestLocationKind::None)
        log += DescribeMemory();
    return log.substr(0, kMaxLogBytes);
}

}  // namespace

void CountPlayStart(gamedata::StartType startType, gamedata::GameMode mode) {
    if (const auto* row = std::ranges::find_if(kModeCounters, [mode](auto& known) { return known.mode == mode; });
        row != std::end(kModeCounters))
        gamedata::AddPlayerParam(row->counter);
    if (const auto start = static_cast<std::size_t>(startType); start < std::size(kStarts))
        gamedata::AddPlayerParam(gamedata::Param::StartCount[static_cast<int>(start)]);
    gamedata::AddPlayerParam(gamedata::Param::PrintedCards, static_cast<int>(gamedata::GetUnprintedCardIds().size()));
}

std::int32_t GetCoinAmountForCredits(int credits) {
    // The service's figures rely on a credit's worth being rounded down first.
    const std::optional<ulm::CoinRatio> ratio = ulm::GetCoinRatio();
    return ratio ? ratio->coins * kMoneyPerCoin / ratio->credits * credits : 0;
}

namespace network {

PlayEndRecord BuildPlayEndRecord() {
    const PlayerInfo& player = gamedata::GetPlayerInfo();
    const FrameTimeStats& frames = framework::GetFrameTimeStats();
    const auto stages = gamedata::GetStageResults().GetStages();
    const auto isSurging = [](const StageRecord& stage) {
        return gamedata::IsSurgingRateGauge(stage.display.gaugeType);
    };
    const std::int32_t paid = GetAmountPaid(player);
    return {.mode = static_cast<std::int8_t>(GameModeToServiceCode(CurrentGameMode())),
            .startType = static_cast<std::int8_t>(StartTypeToServiceCode(CurrentStartType())),
            .playId = CurrentPlayId(),
            .trackCount = static_cast<std::int16_t>(stages.size()),
            .coinAmount = player.paidWithVorlix ? 0 : paid,
            .vorlixAmount = player.paidWithVorlix ? paid : 0,
            .printedCards = player.printedCardCount,
            .printedResults = player.printedResultCount,
            .generatorItems = static_cast<std::uint32_t>(player.generatedItems.size()),
            .surgingStages = static_cast<std::uint32_t>(std::ranges::count_if(stages, isSurging)),
            .todayCount = player.todayCount,
            .playChain = player.playChain,
            .weekPlayCount = player.weekPlayCount,
            .weekChain = player.weekChain,
            .dropFrame = static_cast<std::uint16_t>(frames.longFrameTotalMs),
            .dropFrameMax = static_cast<std::uint16_t>(frames.longestFrameMs),
            .dropCount = static_cast<std::uint16_t>(frames.longFrameCount),
            .etc = BuildPlayLog(player)};
}

}  // namespace network

bool SendPlayEndReport() {
    OrbinetSetRequestGamePlayEnd(network::BuildPlayEndRecord());
    return true;
}
