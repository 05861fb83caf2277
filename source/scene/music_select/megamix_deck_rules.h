#pragma once

#include <vector>

#include "gamedata/rules/music_pick.h"
#include "scene/music_select/battle_deck.h"

// What becomes of a megamix battle's decks around the view of the own deck: the merge of the decks once they have been
// exchanged, and where the scene goes when the view closes.
namespace MusicSelect {

/// Another member's deck takes the picks of `picks` whose music it does not hold yet, in their order, while it has
/// room, and is locked once it is full. A locked deck keeps its picks.
void MergeDeck(BattleDeck& deck, const std::vector<MusicPick>& picks);

enum class DeckViewOutcome {
    BackToList,  ///< The list comes back to pick tracks again.
    ChooseCard,  ///< The player goes on to choose a card of the rival's deck.
};

/// Once the view of the own deck has closed. Before the decks are merged the player has gone back: the deck's last
/// pick returns to the list. Once they are merged the card is chosen next, unless the battle asks for a re-pick: then
/// the list comes back with the deck emptied. A locked deck keeps its picks either way;
/// its listeners are told of the deck in every case that leads back to the list.
DeckViewOutcome SettleAfterDeckView(BattleDeck& deck, bool merged, bool repick);

}  // namespace MusicSelect
