#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "gamedata/battle/matching_mode.h"
#include "network/peer/messages.h"
#include "platform/state_machine.h"
#include "scene/music_select/battle_deck.h"

class CBaseMatchingInfo;
class CNetworkSystem;
class CBattleProgressData;

/// Keeps one deck per member of a battle equal on every cabinet: the own deck's changes go to the others, theirs are
/// applied, absent members' decks are filled once the present ones are decided, and at the end the host and its
/// guests swap the whole list once more, the guests taking the host's play id. Main thread only.
class MusicSelectBattleDeckConductor {
public:
    using Deck = MusicSelect::BattleDeck;

    /// The slot of the deck that belongs to nobody, filled for the battle's last stage.
    static constexpr int kSharedSlot = 5;
    /// How long the host waits for its guests' lists, and a guest for the host's, before it gives the matching up.
    static constexpr std::uint32_t kConfirmLimitMs = 60000;

    /// `extraDeck` adds the shared deck. The game mode decides the decks' capacity.
    MusicSelectBattleDeckConductor(bool extraDeck, CNetworkSystem& network,
                                   std::shared_ptr<const CBattleProgressData> progress, bool arenaMode,
                                   std::uint32_t playId);

    void Update();

    /// An unknown slot gets an empty deck without a limit.
    Deck& GetDeck(int slot);
    Deck& GetOwnDeck() { return GetDeck(m_ownSlot); }
    int GetOwnSlot() const { return m_ownSlot; }
    /// False for an unknown slot.
    bool SetDeckEntries(int slot, std::vector<MusicPick> picks);
    gamedata::PicksBySlot GetDecks() const;
    /// A suggestion for the own deck.
    MusicPick PickRandomMusic() const;
    bool AreAllDecksDecided() const;
    bool ArePresentDecksDecided() const;

    /// The own deck is stored and decided: the decks of absent members may now be filled.
    void SetOwnDecision() { m_ownDecision = true; }
    /// Once the last exchange is done the decks are merged: every cabinet holds the same ones.
    bool IsFinished() const { return m_finished; }
    /// Every other member's deck that holds picks is merged with `picks` (MergeDeck).
    void MergeIntoOtherDecks(const std::vector<MusicPick>& picks);
    std::uint32_t GetPlayId() const { return m_playId; }
    /// How many present decks are decided, and how many decks there are, the shared one aside.
    std::pair<int, int> CountReadyDecks() const;

    bool ApplyDeckMessage(const MusicSelect::DeckMessage& message, bool unlock);
    /// The oldest deck list that has come, taken off its list: nothing when its sender names another.
    std::optional<std::string> PopDeckListMessage();

private:
    enum class ConfirmStep { Announce, Collect, Conclude };

    void StateFuncExchange();
    void StateFuncHostConfirm();
    void StateFuncGuestConfirm();
    void StateFuncFinished() {}

    bool IsMatchingOpen() const;
    const CBaseMatchingInfo& GetMatching() const;
    bool IsHost() const;
    bool IsJoined(int slot) const;
    void Send(network::P2PMessage type, const std::string& payload) const;
    MusicSelect::DeckMessage MakeDeckMessage(int slot, MusicSelect::DeckState state) const;
    std::string MakeDeckList() const;
    void ApplyDeckList(std::string_view payload, bool takePlayId);
    MusicPick PickRandomUsableMusic() const;
    MusicPick PickRandomMusicByLevel() const;
    void FillAbsentDecks();
    void AutoFillDeck(Deck& deck);
    void AutoFillDeckFromUsableMusics(Deck& deck);
    /// A fill that cannot reach the capacity repeats its picks, or brings the default music, so that it decides.
    void Complete(Deck& deck, std::vector<MusicPick> picks) const;

    StateFuncRunner<MusicSelectBattleDeckConductor> m_runner;
    CNetworkSystem& m_network;
    std::shared_ptr<const CBattleProgressData> m_progress;
    std::map<int, Deck> m_decks;
    std::set<int> m_waiting;
    int m_ownSlot = 0;
    bool m_sendRequest = false;
    bool m_ownDecision = false;
    bool m_finished = false;
    std::uint32_t m_playId = 0;
};
