#include "gamedata/generator/generator_type_info.h"

#include <algorithm>

#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/player/player_items.h"
#include "gamedata/settings/cabinet_clock.h"
#include "platform/math/random.h"

namespace {

constexpr int kNewSeconds = 30 * gamedata::kSecondsPerDay;
/// After so many draws in vain, the list is searched.
constexpr int kMaxRedraws = 100;

bool IsCardOwned(int cardId) {
    return gamedata::GetPlayerItems().GetOwnedParam(gamedata::ItemType::ZedizozCard, cardId) >= 1;
}

int DrawRarity(const GeneratorTypeInfo::PerRarity<std::uint32_t>& probabilities) {
    std::uint32_t lot = GetRandomEngine().Below(GeneratorTypeInfo::kCertainty);
    for (int rarity = 1; rarity < GeneratorTypeInfo::kRarityCount; ++rarity) {
        if (lot < probabilities[rarity])
            return rarity;
        lot -= probabilities[rarity];
    }
    return 1;
}

}  // namespace

void GeneratorTypeInfo::AddCard(int cardId, int weight) {
    const ZedizozCardEntry* entry = gamedata::FindZedizozCard(cardId);
    if (!entry || !entry->valid || entry->rarity >= kRarityCount)
        return;
    if (const auto listed = std::ranges::find(cards, cardId, &Card::id); listed != cards.end())
        listed->weight = weight;
    else
        cards.push_back({cardId, static_cast<int>(entry->rarity), weight});
}

void GeneratorTypeInfo::RemoveCard(int cardId) {
    std::erase_if(cards, [cardId](const Card& card) { return card.id == cardId; });
}

int GeneratorTypeInfo::GetCountedCards() const {
    return static_cast<int>(cards.size()) - CountCardsOfRarity(0);
}

int GeneratorTypeInfo::CountCardsOfRarity(int rarity) const {
    return static_cast<int>(std::ranges::count(cards, rarity, &Card::rarity));
}

std::int64_t GeneratorTypeInfo::SumWeights(int rarity) const {
    std::int64_t sum = 0;
    for (const Card& card : cards)
        sum += card.rarity == rarity ? card.weight : 0;
    return sum;
}

int GeneratorTypeInfo::CountOwnedCards() const {
    return static_cast<int>(std::ranges::count_if(cards, IsCardOwned, &Card::id));
}

int GeneratorTypeInfo::GetAvailableDraws(int printableCardCount) const {
    if (ticketItem == 0)
        return printableCardCount;
    const std::int64_t tickets = gamedata::GetPlayerItems().GetOwnedParam(gamedata::ItemType::Ticket, ticketItem);
    return static_cast<int>(std::min<std::int64_t>(printableCardCount, tickets));
}

bool GeneratorTypeInfo::IsNew() const {
    return static_cast<std::int32_t>(gamedata::GetWallClockTime() - releaseTime) < kNewSeconds &&
           CountOwnedCards() == 0;
}

int GeneratorTypeInfo::DrawCard() const {
    const int rarity = DrawRarity(probabilities);
    std::int64_t lot = GetRandomEngine().Below(static_cast<std::uint32_t>(SumWeights(rarity)));
    for (const Card& card : cards) {
        if (card.rarity == rarity && (lot -= card.weight) < 0)
            return card.id;
    }
    return kFallbackCardId;
}

bool GeneratorTypeInfo::MakeDrawsDistinct(std::span<int> cardIds, std::span<const int> excluded) const {
    return Redraw(cardIds, GetCountedCards(),
                  [excluded](int cardId) { return std::ranges::count(excluded, cardId) > 0; });
}

bool GeneratorTypeInfo::ReplaceOwnedDraws(std::span<int> cardIds) const {
    return Redraw(cardIds, GetCountedCards() - CountOwnedCards(), IsCardOwned);
}

bool GeneratorTypeInfo::Redraw(std::span<int> cardIds, int count,
                               const std::function<bool(int cardId)>& isUnwanted) const {
    const int cardCount = GetCountedCards();
    for (int position = 0; position < count && position < std::ssize(cardIds); ++position) {
        int& cardId = cardIds[position];
        const auto suits = [&] {
            return !isUnwanted(cardId) && std::ranges::count(cardIds.first(position), cardId) == 0;
        };
        for (int draw = 0; draw < kMaxRedraws && !suits(); ++draw)
            cardId = DrawCard();
        if (suits())
            continue;
        const std::uint32_t start = GetRandomEngine().Below(cardCount);
        for (int step = 0; step < cardCount && !suits(); ++step)
            cardId = cards[(start + step) % cardCount].id;
        if (!suits())
            return false;
    }
    return true;
}
