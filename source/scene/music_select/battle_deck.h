#pragma once

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/battle/random_arena_chart.h"
#include "gamedata/rules/music_pick.h"

// A battle player's deck of picks, how a deck travels between cabinets, and how an absent player's deck is filled.
namespace MusicSelect {

/// The picks that a player brings to a battle, and whether the player has settled on them.
class BattleDeck {
public:
    static constexpr int kUnlimited = INT_MAX;

    explicit BattleDeck(int capacity = kUnlimited) : m_capacity(capacity) {}

    /// Refused once the deck is full; a decided deck that has room still takes one.
    bool Add(MusicPick pick);
    /// Takes every pick of the music out; refused on a decided deck or without such a pick.
    bool Remove(int musicId);
    bool Contains(int musicId) const;
    /// Tells the listeners, in the order in which they listen.
    void Notify() const;
    void Listen(std::function<void()> listener) { m_listeners.push_back(std::move(listener)); }

    bool IsFull() const { return std::ssize(m_picks) >= m_capacity; }
    /// Decides a full deck, and tells of it.
    void DecideIfFull();
    void SetPicks(std::vector<MusicPick> picks);

    const std::vector<MusicPick>& GetPicks() const { return m_picks; }
    int GetCapacity() const { return m_capacity; }
    bool IsDecided() const { return m_decided; }

private:
    std::vector<MusicPick> m_picks;
    int m_capacity;
    std::vector<std::function<void()>> m_listeners;
    bool m_decided = false;
};

/// How many picks each player brings: a single battle's deck holds one, an arena's fills a set of three.
int GetDeckCapacity(bool arenaMode, bool singleBattle, int memberCount);

enum class DeckState : std::uint8_t { Open = 0, Decided = 1, Listed = 2 };

/// A deck as it travels: the player's slot, its state and its first five picks.
struct DeckMessage {
    static constexpr int kPicks = 5;

    std::uint8_t slot = 0;
    DeckState state = DeckState::Open;
    std::vector<MusicPick> picks;  ///< Read back only up to the first empty record.
    /// Per pick, the charts that the sender can play: bit d for difficulty d.
    std::vector<std::uint8_t> playable;
};

/// The whole list of decks, which the host and its guests swap at the end; it holds the first four decks.
struct DeckListMessage {
    static constexpr int kDecks = 4;

    std::uint8_t senderSlot = 0;
    std::uint32_t playId = 0;
    std::vector<DeckMessage> decks;
};

std::string WriteDeckMessage(const DeckMessage& message);
DeckMessage ReadDeckMessage(std::string_view payload);
std::string WriteDeckListMessage(const DeckListMessage& message);
DeckListMessage ReadDeckListMessage(std::string_view payload);

/// Peers are not trusted: a pick of an unknown music or past the last difficulty is dropped, and a deck keeps at most
/// its capacity.
std::vector<MusicPick> CheckReceivedPicks(const std::vector<MusicPick>& picks, int capacity);
/// Which charts of the music this cabinet can play: bit d for difficulty d.
std::uint8_t GetPlayableCharts(int musicId);

/// The levels of a ranked arena (`ultimate`) or single match by the battle's level class, kept within 0 to 25.
gamedata::ArenaLevelRange GetRankedLevelRange(bool ultimate, int levelClass);

}  // namespace MusicSelect
