/*
 * Works out what a purchase of printed cards yields and what it leaves behind. DrawGeneratorCards
 * picks the ids, AddPrintedCard books a card into the player's items, and its answer is what
 * GetPrizeCardState takes as `isNew`. ListAppealCardsToOpen takes predicates of the same shape as
 * IsPrintedCardHeld and IsAppealCardShut, so its rule does not depend on the player's items
 * directly. Nothing is remembered here between calls; the count of short balances belongs to the
 * caller.
 */
#include "scene/station/card_generator/generator_draw.h"

#include <algorithm>

#include "gamedata/catalog/zedizoz_card_entry.h"
#include "gamedata/generator/generator_type_info.h"
#include "gamedata/player/player_items.h"
#include "scene/station/card_generator/generator_panel.h"
#include "scene/station/card_generator/result_generator_get.h"

namespace station {

namespace {

constexpr int kMostAppealCards = 128;
constexpr int kLastCrew = 164;
constexpr int kShortBalancesAllowed = 2;
/// Cards of this catalogue rarity or above are marked rare.
constexpr std::uint32_t kRareFrom = 4;

}  // namespace

bool IsPrintedCardHeld(int cardId) {
    const PlayerItem* card =
        gamedata::GetPlayerItems().FindItem(gamedata::ItemType::ZedizozCard, static_cast<std::uint32_t>(cardId));
    return card && card->state != gamedata::ItemState::None && card->param > 0;
}

bool IsAppealCardShut(int appealCardId) {
    const PlayerItem* appeal =
        gamedata::GetPlayerItems().FindItem(gamedata::ItemType::AppealCard, static_cast<std::uint32_t>(appealCardId));
    return appeal && (appeal->state != gamedata::ItemState::Opened || appeal->param < 1);
}

bool IsGenePowerFull(const GeneratorTypeInfo& entry, int power) {
    const int maximum = entry.guaranteeThreshold;
    // Without the test for a positive maximum, a threshold of 0 would make a power of 0 count as
    // full.
    return HasGenePower(entry) && maximum > 0 && power >= maximum;
}

bool IsPlayersGenePowerFull(const GeneratorTypeInfo* entry) {
    return entry && IsGenePowerFull(*entry, GetGeneratorPower(*entry));
}

std::vector<int> DrawGeneratorCards(const GeneratorTypeInfo* entry, int count, bool powerFull,
                                    std::span<const int> drawnThisVisit) {
    // Filling with the fallback card first gives the early return the right length. A negative
    // count becomes an empty batch.
    std::vector<int> cards(static_cast<std::size_t>(std::max(count, 0)), GeneratorTypeInfo::kFallbackCardId);
    if (!entry || entry->cards.empty() || cards.empty())
        return cards;
    std::ranges::generate(cards, [entry] { return entry->DrawCard(); });
    // The span covers just the first card, so a full gauge changes no other draw. It needs a batch
    // that is not empty, which the check above ensures.
    if (powerFull)
        entry->ReplaceOwnedDraws(std::span(cards).first(1));
    // Runs after the gauge's replacement, so that the card put in first is also checked for
    // repeats.
    if (entry->drawMode == gamedata::GeneratorDrawMode::Distinct)
        entry->MakeDrawsDistinct(cards, drawnThisVisit);
    else if (entry->drawMode == gamedata::GeneratorDrawMode::Unowned)
        entry->ReplaceOwnedDraws(cards);
    return cards;
}

bool AddPrintedCard(PlayerItem& card) {
    // Has to be read before the state changes below, after which the card would look opened
    // already.
    const bool isNew = !card.IsOwned() || card.state == gamedata::ItemState::Received;
    if (card.state != gamedata::ItemState::Opened) {
        card.state = gamedata::ItemState::Opened;
        card.changed = true;
        // Clears any earlier number, so a card only received with a param of 3 ends at 1, while an
        // opened card counts on from what it has.
        card.param = 0;
    }
    CPlayerItemGameData::IncrementItemParam(card);
    return isNew;
}

int GetPrizeCardState(bool isNew, const ZedizozCardEntry* card) {
    const bool rare = card && card->rarity >= kRareFrom;
    return (isNew ? GeneratorPrizeCard::kNew : 0) | (rare ? GeneratorPrizeCard::kRare : 0);
}

std::vector<int> GetCardCrews(std::span<const int> cardIds,
                              const std::function<const ZedizozCardEntry*(int cardId)>& findCard) {
    std::vector<int> crews;
    for (const int cardId : cardIds) {
        const ZedizozCardEntry* card = findCard(cardId);
        if (card && card->character_id > 0 && card->character_id <= kLastCrew)
            crews.push_back(card->character_id);
    }
    // unique removes only neighbouring repeats, so the ids are sorted first: 7, 3, 7 becomes 3, 7.
    std::ranges::sort(crews);
    const auto [first, last] = std::ranges::unique(crews);
    crews.erase(first, last);
    return crews;
}

std::vector<int> ListAppealCardsToOpen(std::span<const ZedizozCardEntry> catalogue,
                                       const std::function<bool(int cardId)>& isHeld,
                                       const std::function<bool(int appealCardId)>& isShut) {
    std::vector<int> appealCards;
    for (const ZedizozCardEntry& card : catalogue) {
        if (std::ssize(appealCards) >= kMostAppealCards)
            break;
        // The id tests come first, so the predicates are never asked about an entry without a
        // valid card or appeal card.
        if (card.id < 1 || card.appeal_card_id <= 0 || !isHeld(card.id) || !isShut(card.appeal_card_id) ||
            std::ranges::count(appealCards, card.appeal_card_id) > 0)
            continue;
        appealCards.push_back(card.appeal_card_id);
    }
    return appealCards;
}

int GetPurchasesLeftAfterRefusal(int purchasesLeft, PayResult result, bool paidWithVorlix, int& shortBalanceCount) {
    if (result != PayResult::Short || !paidWithVorlix)
        return 0;
    // The count is raised before the comparison: the first and second short balances give 1 and 2
    // and keep the purchases, the third gives 3 and ends them.
    return ++shortBalanceCount > kShortBalancesAllowed ? 0 : purchasesLeft;
}

int GetPurchasesLeftAfterPurchase(int purchasesLeft, bool premiumPrintUsed, int printableCards) {
    return premiumPrintUsed && printableCards >= 1 ? purchasesLeft - 1 : 0;
}

std::optional<network::CoinStatistic> GetPrintCountStatistic(int count) {
    if (count < 1 || count > CResultGeneratorGet::kMaxCards)
        return std::nullopt;
    // Relies on the statistics for one card up to the most being consecutive: three cards give
    // PrintCard1 + 2.
    return static_cast<network::CoinStatistic>(static_cast<int>(network::CoinStatistic::PrintCard1) + count - 1);
}

}  // namespace station
