#pragma once

#include <array>
#include <cstdint>

struct AppealCardInfo;

// The appeal cards as the player has them. Their pictures are in assets/pictures/appeal_card_textures.h.
// Main thread only.

/// By position in the file; null outside it.
const AppealCardInfo* GetAppealCardByIndex(int index);

namespace gamedata {

/// The default card for an id that the catalogue does not hold.
int NormalizeAppealCardId(int cardId);

}  // namespace gamedata

int GetPlayerAppealCardId();

/// Whether the card is released and the player's. `acceptPending` also counts the linked edition's cards, and
/// `acceptGiven` those that everybody may use.
bool IsAppealCardUsable(int cardId, bool acceptPending, bool acceptGiven);

bool IsAppealCardFavourite(int cardId);
/// False for an unknown card, and when the list is full.
bool ToggleAppealCardFavourite(int cardId);
bool IsAppealCardRecentlyUsed(int cardId);
void PushRecentAppealCard(int cardId);

/// Applies the service's APPEAL_CARD_UNLOCK list to the cards' release dates and generators, in place of the last one.
void ApplyAppealCardOverrides();

/// How many cards are out and how many the player has: the sum at 0, then by generator. All 0 until the station
/// counts them.
struct AppealCardCollectionCounts {
    std::array<std::uint32_t, 6> released{};
    std::array<std::uint32_t, 6> owned{};
};

namespace gamedata {

AppealCardCollectionCounts& GetAppealCardCollectionCounts();

}  // namespace gamedata
