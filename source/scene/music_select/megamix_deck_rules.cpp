#include "scene/music_select/megamix_deck_rules.h"

namespace MusicSelect {

void MergeDeck(BattleDeck& deck, const std::vector<MusicPick>& picks) {
    if (deck.IsDecided())
        return;
    for (const MusicPick& pick : picks) {
        if (deck.IsFull())
            break;
        if (!deck.Contains(pick.musicId))
            deck.Add(pick);
    }
    deck.DecideIfFull();
}

DeckViewOutcome SettleAfterDeckView(BattleDeck& deck, bool merged, bool repick) {
    if (merged && !repick)
        return DeckViewOutcome::ChooseCard;
    // The listeners hear of the deck even when it keeps its picks, so that the list shows it.
    if (deck.IsDecided() || deck.GetPicks().empty()) {
        deck.Notify();
        return DeckViewOutcome::BackToList;
    }
    std::vector<MusicPick> picks = deck.GetPicks();
    if (merged)
        picks.clear();
    else
        picks.pop_back();
    deck.SetPicks(std::move(picks));
    return DeckViewOutcome::BackToList;
}

}  // namespace MusicSelect
