/*
 * Keeps the state of a megamix battle and turns it into the record that the game plays from. The
 * constructor opens an empty card list for each slot and draws the turn order; SetCandidates then
 * fills those lists, and the two music data getters build their records from them. SetTurnResults
 * closes the battle by adding up the points of the turns and placing the players. The battle's id
 * is kept outside the object, so it outlives the battle that set it.
 */
#include "gamedata/battle/megamix_progress.h"

#include <utility>

#include "gamedata/battle/placing.h"
#include "platform/math/random.h"

namespace {

std::uint32_t g_megamixId = 0xFFFFFFFF;

}  // namespace

MegamixProgress::MegamixProgress(ArenaMatchingMode mode, int ownSlot, std::span<const int> slots, std::uint32_t seed)
    : m_seed(seed), m_mode(mode), m_ownSlot(ownSlot) {
    for (const int slot : slots)
        m_candidates.try_emplace(slot);
    DecideTurnOrder();
}

void MegamixProgress::DecideTurnOrder(std::optional<std::uint32_t> seed) {
    constexpr int kLots = 10000;
    m_turnOrder.clear();
    // The slots are walked in ascending order, so the order in which the constructor got them does
    // not matter. With two players, lots 0 to 4999 put the lower slot first and 5000 to 9999 the
    // higher. Without players the loop, and with it the division, is not reached.
    const int lot = platform::RandomEngine(seed.value_or(m_seed)).Between(0, kLots - 1);
    const int players = static_cast<int>(m_candidates.size());
    int position = 0;
    for (const auto& [slot, cards] : m_candidates) {
        const bool first = lot >= position * kLots / players && lot < (position + 1) * kLots / players;
        m_turnOrder[first ? 0 : 1] = slot;
        ++position;
    }
}

std::optional<int> MegamixProgress::GetOwnTurnOrder() const {
    for (const auto& [order, slot] : m_turnOrder) {
        if (slot == m_ownSlot)
            return order;
    }
    return std::nullopt;
}

void MegamixProgress::SetCandidates(std::uint32_t megamixId, const gamedata::PicksBySlot& candidates,
                                    std::optional<gamedata::MegamixFinalPick> fixedPick) {
    g_megamixId = megamixId;
    // Walks the battle's own slots, so cards for a slot that the constructor was not given are
    // dropped.
    for (auto& [slot, cards] : m_candidates) {
        if (const auto given = candidates.find(slot); given != candidates.end())
            cards = given->second;
    }
    if (fixedPick)
        m_fixedPick = fixedPick;
}

std::optional<GameMusicData> MegamixProgress::GetGameMusicData() const {
    for (const auto& [slot, cards] : m_candidates) {
        if (std::ssize(cards) < kCardsPerPlayer)
            return std::nullopt;
    }
    return MakeGameMusicData();
}

GameMusicData MegamixProgress::GetStageMusicData(const gamedata::PicksBySlot& decks) const {
    if (std::optional<GameMusicData> prepared = GetGameMusicData())
        return *std::move(prepared);
    // The decks replace the kept cards as a whole, while seed, turn order and picks stay those of
    // this battle.
    GameMusicData data = MakeGameMusicData();
    data.candidates = decks;
    return data;
}

GameMusicData MegamixProgress::MakeGameMusicData() const {
    GameMusicData data;
    data.ApplyLaneOption();
    data.seed = m_seed;
    data.candidates = m_candidates;
    data.turnOrder = m_turnOrder;
    data.fixedPick = m_fixedPick;
    data.megamixStartCards = m_startCards;
    return data;
}

void MegamixProgress::SetTurnResults(std::vector<TurnRecord> turns) {
    m_turns = std::move(turns);
    m_results.clear();
    for (const auto& [slot, cards] : m_candidates) {
        gamedata::MegamixResult& result = m_results.emplace_back(gamedata::MegamixResult{.slot = slot});
        // Such a slot cannot index the players of a turn. It stays in the results with 0 points
        // and is still placed.
        if (slot < 0 || slot >= gamedata::kBattleSlotCount)
            continue;
        for (const TurnRecord& turn : m_turns)
            result.totalPoints = gamedata::AddWrapping(result.totalPoints, turn.players[slot].battlePoints);
    }
    // Totals of 30, 50 and 30 become 50, 30, 30 with places 1, 2, 2, so the results no longer
    // follow the slots.
    gamedata::AssignPlaces(m_results, &gamedata::MegamixResult::totalPoints);
}

namespace gamedata {

std::uint32_t GetMegamixId() {
    return g_megamixId;
}

}  // namespace gamedata
