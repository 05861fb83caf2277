#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "game/world/megamix/megamix_param.h"
#include "gamedata/music/music_ids.h"
#include "generator/battle/battle_context.h"
#include "generator/waveinfo/phrase_records.h"

namespace platform {
class RandomEngine;
}

namespace Game {

using BattleCard = ZudorizidiRuzurazo::Battle::Card;
using BattleCards = ZudorizidiRuzurazo::Battle::Cards;
/// The two bridges that join a card to the next.
using BattleBridges = std::pair<BattleCard, BattleCard>;

/// The generator's music of the pieces between the players' cards.
inline constexpr auto kBridgeMusicId = static_cast<std::uint32_t>(gamedata::kBridgeMusicId);

/// The cards that a megamix battle deals from: per music and chart a deck of its phrases, the bridges, and the
/// cards that open and close the track. Every cabinet builds it alike from the same catalogue.
class MegamixCardPools {
public:
    explicit MegamixCardPools(const BattleCards& catalogue);

    /// What a hand card draws now: the front of its deck, while every deck of its music has cards; then the second
    /// pool's; then nothing.
    std::optional<BattleCard> Peek(CardKey key) const;
    /// The same, and every deck of that music moves on, so that its charts advance through its phrases together.
    std::optional<BattleCard> Draw(CardKey key);

    /// The pair of bridges that joins a card to the next: the first of one list and the second of the other, at
    /// the same place of both. Nothing when the catalogue has no bridges.
    std::optional<BattleBridges> GetBridges(std::uint32_t index) const;
    std::uint32_t GetBridgeCount() const;

    const BattleCards& GetOpenings() const { return m_openings; }
    const BattleCards& GetClosings() const { return m_closings; }

private:
    using Pool = std::map<std::uint32_t, std::map<std::uint32_t, std::deque<BattleCard>>>;

    static bool IsDrawable(const Pool& pool, CardKey key);

    Pool m_playerPool;
    Pool m_secondPool;
    BattleCards m_leavingBridges;
    BattleCards m_enteringBridges;
    BattleCards m_openings;
    BattleCards m_closings;
};

/// The phrase of its music that a card plays, counted from 1.
std::uint32_t GetPhraseNumber(const BattleCard& card);
/// In (music, phrase) order, stable.
BattleCards SortedByCatalogue(BattleCards cards);
/// The bridges whose first phrase is one of 16 beats and has the flag, in the phrases' bridge order, stable.
BattleCards SortedBridges(const BattleCards& cards, AutoDj::PhraseAttribute flag);
/// The first of the list that plays the key's music and chart.
std::optional<BattleCard> FindCard(const BattleCards& cards, CardKey key);

}  // namespace Game
