#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "network/reports/statistics.h"
#include "ui/pay/pay_kinds.h"

class GeneratorTypeInfo;
struct PlayerItem;
struct ZedizozCardEntry;

// The rules of a purchase of printed cards, apart from the screens that show it.
namespace station {

/// Whether the player holds the printed card: received or opened, and at least one of it.
bool IsPrintedCardHeld(int cardId);

/// Whether an appeal card exists for the player and is not opened yet: not in the opened state, or opened with none.
bool IsAppealCardShut(int appealCardId);

/// Whether the player's gene power has reached the generator's maximum, so that the next card is one the player
/// lacks. A generator without a gauge or without a maximum is never full.
bool IsGenePowerFull(const GeneratorTypeInfo& entry, int power);
/// The same with the player's own power of the generator; no generator is never full.
bool IsPlayersGenePowerFull(const GeneratorTypeInfo* entry);

/// The cards of a purchase of `count`: each drawn by the generator's rates, the first replaced by a card the player
/// lacks when the gauge is full, then by the draw mode none repeated in the batch or in the visit, or only cards the
/// player lacks. A generator without cards, or none at all, prints the fallback card.
std::vector<int> DrawGeneratorCards(const GeneratorTypeInfo* entry, int count, bool powerFull,
                                    std::span<const int> drawnThisVisit);

/// Adds one printed card of a purchase to the player's. A card not opened yet, never received or only received, is
/// opened with none first, so that it holds the one printed. True when the pop-up shows it as new: it was not the
/// player's opened card before.
bool AddPrintedCard(PlayerItem& card);

/// The prize pop-up's flags of a drawn card: new when the player had not owned it, rare from the catalogue's
/// rarity 4 on.
int GetPrizeCardState(bool isNew, const ZedizozCardEntry* card);

/// The crews, 1 to 164, that the printed cards belong to: each once, in the order of their ids.
std::vector<int> GetCardCrews(std::span<const int> cardIds,
                              const std::function<const ZedizozCardEntry*(int cardId)>& findCard);

/// The appeal cards that the held printed cards bring and that are not opened yet: each once, at most 128, in the
/// catalogue's order. `isHeld` tells a held printed card; `isShut` an appeal card that exists and is not yet opened.
std::vector<int> ListAppealCardsToOpen(std::span<const ZedizozCardEntry> catalogue,
                                       const std::function<bool(int cardId)>& isHeld,
                                       const std::function<bool(int appealCardId)>& isShut);

/// The purchases left after a payment that was not taken. A short e-money balance is counted and leaves them as they
/// are until the third; any other refusal leaves none.
int GetPurchasesLeftAfterRefusal(int purchasesLeft, PayResult result, bool paidWithVorlix, int& shortBalanceCount);

/// The purchases left after a purchase has been printed: one fewer, and none once no card can be printed or while
/// the play has not used its premium price (only the premium purchase allows another).
int GetPurchasesLeftAfterPurchase(int purchasesLeft, bool premiumPrintUsed, int printableCards);

/// The operator's statistic of a purchase of `count` cards, for one to four cards.
std::optional<network::CoinStatistic> GetPrintCountStatistic(int count);

}  // namespace station
