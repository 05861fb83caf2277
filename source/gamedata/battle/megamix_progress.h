#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "gamedata/battle/battle_matching.h"
#include "gamedata/battle/matching_mode.h"
#include "gamedata/rules/game_music_data.h"

/// How one segment of a megamix battle went.
struct TurnRecord {
    struct Player {
        int score = 0;  ///< The EX score on a segment with kastro levels.
        int battlePoints = 0;
        int kastroLevel = 0;
    };

    MusicPick card;
    std::array<Player, gamedata::kBattleSlotCount> players;
};

namespace gamedata {

struct MegamixResult {
    int slot = 0;
    int totalPoints = 0;
    int place = 1;
};

}  // namespace gamedata

/// A megamix battle: who goes first, the cards that each player brought, and the outcome. Main thread only.
class MegamixProgress {
public:
    static constexpr int kCardsPerPlayer = 5;

    MegamixProgress() = default;
    MegamixProgress(ArenaMatchingMode mode, int ownSlot, std::span<const int> slots, std::uint32_t seed);

    /// By the battle's own seed unless another is given.
    void DecideTurnOrder(std::optional<std::uint32_t> seed = std::nullopt);
    /// 0 when the player goes first.
    std::optional<int> GetOwnTurnOrder() const;
    const std::map<int, int>& GetTurnOrder() const { return m_turnOrder; }

    /// Keeps the cards of a player who is not named, and the final pick when none is given.
    void SetCandidates(std::uint32_t megamixId, const gamedata::PicksBySlot& candidates,
                       std::optional<gamedata::MegamixFinalPick> fixedPick);
    /// The cards that open and close the track, as the players chose them of each other's decks.
    void SetStartCards(std::pair<MusicPick, MusicPick> cards) { m_startCards = cards; }
    /// Nothing until every player has brought enough cards.
    std::optional<GameMusicData> GetGameMusicData() const;
    /// The battle of these decks as music select hands it on: the record above, or, with a deck short of cards, the
    /// same record for the decks as they are, which the battle still plays.
    GameMusicData GetStageMusicData(const gamedata::PicksBySlot& decks) const;

    /// Set when the players return to the list once the decks are exchanged, before they choose a card.
    bool IsRepick() const { return m_repick; }
    void SetRepick(bool repick) { m_repick = repick; }

    void SetTurnResults(std::vector<TurnRecord> turns);
    std::span<const TurnRecord> GetTurnRecords() const { return m_turns; }
    /// In place order.
    std::span<const gamedata::MegamixResult> GetFinalResults() const { return m_results; }
    /// What the outcome is worth to the player; ArenaPlayerData applies it. In battle_fluctuation.cpp.
    int CalcMegamixRateFluctuation(const gamedata::BattleMatching& matching) const;

    ArenaMatchingMode GetMatchingMode() const { return m_mode; }
    int GetOwnSlot() const { return m_ownSlot; }

private:
    /// The seed, turn order, cards and lane option, whether or not the decks are full.
    GameMusicData MakeGameMusicData() const;

    std::uint32_t m_seed = 0;
    ArenaMatchingMode m_mode = ArenaMatchingMode::ArenaLocal;
    int m_ownSlot = 0;
    gamedata::PicksBySlot m_candidates;
    std::map<int, int> m_turnOrder;
    std::optional<gamedata::MegamixFinalPick> m_fixedPick;
    std::optional<std::pair<MusicPick, MusicPick>> m_startCards;
    bool m_repick = false;
    std::vector<TurnRecord> m_turns;
    std::vector<gamedata::MegamixResult> m_results;
};

namespace gamedata {

/// What the last SetCandidates was given, for the battle's report; all bits set before the first.
std::uint32_t GetMegamixId();

}  // namespace gamedata
