#include "game/world/megamix/megamix_cards.h"

#include <algorithm>
#include <tuple>

namespace Game {
namespace {

using ZudorizidiRuzurazo::Battle::CardKind;

CardKey KeyOf(const BattleCard& card) {
    return {card.musicId, card.grade};
}

}  // namespace

std::uint32_t GetPhraseNumber(const BattleCard& card) {
    return static_cast<std::uint32_t>(card.chain.firstPhraseIndex) + 1;
}

BattleCards SortedByCatalogue(BattleCards cards) {
    std::ranges::stable_sort(cards, [](const BattleCard& a, const BattleCard& b) {
        return std::tuple(a.musicId, GetPhraseNumber(a)) < std::tuple(b.musicId, GetPhraseNumber(b));
    });
    return cards;
}

std::optional<BattleCard> FindCard(const BattleCards& cards, CardKey key) {
    const auto found = std::ranges::find_if(cards, [&](const BattleCard& card) { return KeyOf(card) == key; });
    return found == cards.end() ? std::nullopt : std::optional(*found);
}

MegamixCardPools::MegamixCardPools(const BattleCards& catalogue) {
    for (const BattleCard& card : SortedByCatalogue(catalogue)) {
        if (card.musicId == kBridgeMusicId) {
            if (card.kind == CardKind::Main)
                m_bridges.push_back(card);
            continue;
        }
        switch (card.kind) {
            case CardKind::Start: m_openings.push_back(card); break;
            case CardKind::Ending: m_closings.push_back(card); break;
            case CardKind::Main: m_playerPool[card.musicId][card.grade].push_back(card); break;
            case CardKind::Other: m_secondPool[card.musicId][card.grade].push_back(card); break;
        }
    }
}

bool MegamixCardPools::IsDrawable(const Pool& pool, CardKey key) {
    const auto music = pool.find(key.musicId);
    // A chart without a deck of its own counts as an exhausted one.
    return music != pool.end() && music->second.contains(key.key) &&
           std::ranges::none_of(music->second, [](const auto& deck) { return deck.second.empty(); });
}

std::optional<BattleCard> MegamixCardPools::Peek(CardKey key) const {
    for (const Pool* pool : {&m_playerPool, &m_secondPool}) {
        if (IsDrawable(*pool, key))
            return pool->at(key.musicId).at(key.key).front();
    }
    return std::nullopt;
}

std::optional<BattleCard> MegamixCardPools::Draw(CardKey key) {
    for (Pool* pool : {&m_playerPool, &m_secondPool}) {
        if (!IsDrawable(*pool, key))
            continue;
        auto& music = pool->at(key.musicId);
        BattleCard card = music.at(key.key).front();
        for (auto& [chart, deck] : music)
            deck.pop_front();
        return card;
    }
    return std::nullopt;
}

std::optional<std::pair<BattleCard, BattleCard>> MegamixCardPools::GetBridges(std::uint32_t index) const {
    if (m_bridges.empty())
        return std::nullopt;
    // The second bridge of a pair is the one after the first, so that two pieces join every card.
    const std::size_t first = index % m_bridges.size();
    return std::pair{m_bridges[first], m_bridges[(first + 1) % m_bridges.size()]};
}

}  // namespace Game
