/*
 * Ends parts of a player's progress in service requests and settles what a guest does without one.
 * A course result is sent only for a guest, then raised into the records for both kinds of player.
 * Buying cards takes two steps: the first call checks the draw and queues the purchase, and the
 * poll turns its answer into a state and a new packet balance. Both steps work on the shared
 * player info.
 */
#include "network/service/progress_requests.h"

#include "gamedata/course/course_result.h"
#include "gamedata/credit_state.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/progress/appeal_card_draw.h"
#include "gamedata/progress/skill_course.h"
#include "gamedata/rules/appeal_cards.h"
#include "network/service/event_requests.h"
#include "network/service/trade_requests.h"

namespace {

constexpr int kBought = 0;
constexpr int kRefused = 1;

}  // namespace

bool UpdateSkillCourseRecords() {
    if (CurrentGameMode() != gamedata::GameMode::SkillAnalyzer)
        return false;
    const CourseRecord result = BuildCourseRecord();
    if (!gamedata::GetPlayerInfo().hasCard)
        OrbinetSetRequestGameSaveCourse(result);
    gamedata::RaiseSkillCourseRecords(result);
    return true;
}

network::PurchaseState RequestAppealCardPurchase(int kind, std::span<const int> cardIds, int required) {
    if (cardIds.empty() || std::ssize(cardIds) < required || cardIds.size() > PurchaseRecord::kMaxItems)
        return network::PurchaseState::None;
    PlayerInfo& player = gamedata::GetPlayerInfo();
    const std::uint32_t price = GetStationDrawPrice(kind);
    if (!player.hasCard) {
        // A guest has no balance at the service, so the price comes off the packets earned in this
        // visit. With 500 earned, three cards at 100 leave 200 in both fields; with 200 earned,
        // the earned field goes to -100 and the shown balance stops at 0.
        player.earnedGamecoinPacket -= static_cast<int>(price * cardIds.size());
        player.gamecoinPacket = std::max(player.earnedGamecoinPacket, 0);
        return network::PurchaseState::Done;
    }

    PurchaseRecord purchase{
        .catalogType = gamedata::kStationCatalogType,
        .catalogId = static_cast<std::uint32_t>(std::max(GetStationDrawCatalogId(kind), GetStationDrawCatalogId(0))),
        .earnedPackets = player.earnedGamecoinPacket};
    for (const int cardId : cardIds) {
        purchase.items.push_back({static_cast<std::uint32_t>(gamedata::ItemType::AppealCard),
                                  static_cast<std::uint32_t>(gamedata::NormalizeAppealCardId(cardId)), 1, price});
    }
    return OrbinetSetRequestGameBuy(purchase) ? network::PurchaseState::Sent : network::PurchaseState::Failed;
}

network::PurchaseState PollAppealCardPurchase() {
    const auto& buy = network::GetServiceRequest<COrbServGameBuy>();
    if (buy.IsPending())
        return network::PurchaseState::Sent;
    if (!buy.HasSucceeded() || (buy.reply.result != kBought && buy.reply.result != kRefused))
        return network::PurchaseState::Failed;
    // The balance is taken over after a refusal too. The earned packets went out with the
    // purchase, so they are zeroed here, or the next purchase would report them again. Stop
    // polling at the first state other than Sent, since each further call applies the same answer.
    gamedata::GetPlayerInfo().gamecoinPacket = buy.reply.packets;
    gamedata::GetPlayerInfo().earnedGamecoinPacket = 0;
    return buy.reply.result == kBought ? network::PurchaseState::Done : network::PurchaseState::Refused;
}
