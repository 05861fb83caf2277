/*
 * Answers which appeal cards the player may use, and keeps the lists of favourites and of recently
 * used cards. Card facts come from the catalogue record, the two lists from the player's parameter
 * record, and ownership from the player's items. ApplyAppealCardOverrides hands the catalogue a
 * function that rewrites a card's release date and generator bits; IsAppealCardUsable compares
 * that same date with today's.
 */
#include "gamedata/rules/appeal_cards.h"

#include <algorithm>
#include <vector>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_param_game_data.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/switches/event_params.h"

namespace {

/// The `limited` value of a card that everybody may use.
constexpr std::uint8_t kGivenToEverybody = 3;
constexpr int kDefaultFavouriteLimit = 100;

constexpr int kReleaseOperation = 0;
constexpr int kWithdrawOperation = 1;
// Withdrawing a card works through its date alone: IsAppealCardUsable refuses a card whose date
// number is greater than today's.
constexpr std::uint32_t kNeverReleased = 99999999;
/// The further operations come in pairs that set and clear one of these generator bits.
constexpr int kFirstGeneratorOperation = 2;
// The position picks the operation pair, so the order matters and is not ascending: operations 8
// and 9 take 0x10, 10 and 11 take 0x08.
constexpr std::uint8_t kGeneratorBits[] = {0x01, 0x02, 0x04, 0x10, 0x08};

const AppealCardInfo* FindCard(int cardId) {
    return gamedata::GameData<CAppealCardInfoGameData>().FindCard(cardId);
}

void ApplyOperation(AppealCardInfo& card, int operation) {
    if (operation == kReleaseOperation || operation == kWithdrawOperation) {
        card.distributionDate = operation == kReleaseOperation ? 0 : kNeverReleased;
        return;
    }
    // Five pairs from 2 on make 11 the last valid operation; other numbers leave the card as it
    // is.
    if (operation < kFirstGeneratorOperation || operation >= kFirstGeneratorOperation + 2 * std::ssize(kGeneratorBits))
        return;
    // Operation 5 gives index (5 - 2) / 2 = 1, the bit 0x02, and clears it because 5 is odd;
    // operation 4 sets the same bit.
    const std::uint8_t bit = kGeneratorBits[(operation - kFirstGeneratorOperation) / 2];
    card.generatorNo = operation % 2 == 0 ? card.generatorNo | bit : card.generatorNo & ~bit;
}

}  // namespace

const AppealCardInfo* GetAppealCardByIndex(int index) {
    const auto& cards = gamedata::GameData<CAppealCardInfoGameData>().GetDefaultList();
    return index >= 0 && index < std::ssize(cards) ? &cards[index] : nullptr;
}

namespace gamedata {

int NormalizeAppealCardId(int cardId) {
    return FindCard(cardId) ? cardId : kDefaultAppealCardId;
}

}  // namespace gamedata

int GetPlayerAppealCardId() {
    return gamedata::NormalizeAppealCardId(gamedata::GetPlayerInfo().appealId);
}

bool IsAppealCardUsable(int cardId, bool acceptPending, bool acceptGiven) {
    const AppealCardInfo* card = FindCard(cardId);
    if (!card || card->distributionDate > GetTodayDateNumber())
        return false;
    return (acceptGiven && card->limited == kGivenToEverybody) ||
           gamedata::GetPlayerItems().IsItemOwned(gamedata::ItemType::AppealCard, cardId, acceptPending);
}

bool IsAppealCardFavourite(int cardId) {
    return FindCard(cardId) && gamedata::PlayerParamListContains(gamedata::ParamRecord::FavouriteAppealCards, cardId);
}

bool ToggleAppealCardFavourite(int cardId) {
    if (!FindCard(cardId))
        return false;
    auto& favourites = gamedata::GameData<CPlayerParamGameData>().GetParam(gamedata::ParamRecord::FavouriteAppealCards);
    // Removal is tried first and ends the call, so a favourite can be taken out even when the list
    // is full.
    if (favourites.RemoveValue(cardId) > 0)
        return true;
    // A place counts as free when it holds 0 or an id that the catalogue does not know, so stale
    // entries get overwritten.
    const auto slot = std::ranges::find_if(favourites.values, [](int id) { return id == 0 || !FindCard(id); });
    const int limit = GetEventLimit(EventSwitchId::FAVORITE_APPEALCARD_MAX, kDefaultFavouriteLimit);
    // The limit applies to the position: under the default of 100, a first free place at index 100
    // is refused although the list has room.
    if (slot == favourites.values.end() || slot - favourites.values.begin() >= limit)
        return false;
    *slot = cardId;
    return true;
}

bool IsAppealCardRecentlyUsed(int cardId) {
    return gamedata::PlayerParamListContains(gamedata::ParamRecord::RecentAppealCards, cardId);
}

void PushRecentAppealCard(int cardId) {
    gamedata::GameData<CPlayerParamGameData>().GetParam(gamedata::ParamRecord::RecentAppealCards).PushFront(cardId);
}

void ApplyAppealCardOverrides() {
    const std::vector<int> pairs = GetEventParamList(EventSwitchId::APPEAL_CARD_UNLOCK);
    // The pairs are captured by value, so the function does not depend on this call's locals.
    gamedata::GameData<CAppealCardInfoGameData>().SetAdjustment([pairs](AppealCardInfo& card) {
        // Each pair is an operation and the release date it applies to; a lone last value is
        // ignored. The pairs run in order against the card's current date, so once operation 0 has
        // set the date to 0, a later pair matches only if it names 0.
        for (std::size_t n = 0; n + 1 < pairs.size(); n += 2) {
            if (card.distributionDate == static_cast<std::uint32_t>(pairs[n + 1]))
                ApplyOperation(card, pairs[n]);
        }
    });
}

namespace gamedata {

AppealCardCollectionCounts& GetAppealCardCollectionCounts() {
    static AppealCardCollectionCounts counts;
    return counts;
}

}  // namespace gamedata
