/*
 * Sorts the catalogue into the decks, bridges, openings and closings that a battle deals from. The
 * constructor takes the bridges out by their phrase and files the other cards by kind in catalogue
 * order, which fixes the order in which they are dealt. Peek and Draw share one test of what is
 * drawable and try the player pool before the second one. Only Draw changes the pools, so cabinets
 * must make the same draws in the same order to stay alike.
 */
#include "game/world/megamix/megamix_cards.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace Game {
namespace {

using AutoDj::PhraseAttribute;
using AutoDj::PhraseRecord;
using ZudorizidiRuzurazo::Battle::CardKind;

/// A bridge spans four measures of four beats.
constexpr float kBridgeBeats = 16.0f;
constexpr float kBeatsTolerance = 1.1920929e-7f;

/// The phrase that the card's chain begins with; none for a card without its phrase table.
const PhraseRecord* FindFirstPhrase(const BattleCard& card) {
    const AutoDj::TrackGenerator::PhrasePool* pool = card.chain.pool;
    // The index counts from 1: index 1 is phrases[0], and 0 or less means no phrase.
    const std::int32_t index = card.chain.firstPhraseIndex;
    if (pool == nullptr || index < 1 || static_cast<std::size_t>(index) > pool->phrases.size())
        return nullptr;
    return &pool->phrases[static_cast<std::size_t>(index) - 1];
}

bool IsNearly(float a, float b) {
    // The margin grows with the larger value but never falls below that for 1. Around 16 beats it
    // is about 0.0000019.
    return std::fabs(a - b) <= kBeatsTolerance * std::max({1.0f, std::fabs(a), std::fabs(b)});
}

CardKey KeyOf(const BattleCard& card) {
    return {card.musicId, card.grade};
}

}  // namespace

std::uint32_t GetPhraseNumber(const BattleCard& card) {
    return static_cast<std::uint32_t>(card.chain.firstPhraseIndex) + 1;
}

BattleCards SortedByCatalogue(BattleCards cards) {
    std::ranges::stable_sort(cards, [](const BattleCard& a, const BattleCard& b) {
        // Cards with equal music and phrase, such as the charts of one phrase, keep the order they
        // came in.
        return std::tuple(a.musicId, GetPhraseNumber(a)) < std::tuple(b.musicId, GetPhraseNumber(b));
    });
    return cards;
}

BattleCards SortedBridges(const BattleCards& cards, PhraseAttribute flag) {
    BattleCards bridges;
    for (const BattleCard& card : cards) {
        const PhraseRecord* phrase = FindFirstPhrase(card);
        if (card.kind == CardKind::Main && card.musicId == kBridgeMusicId && phrase != nullptr && phrase->Has(flag) &&
            IsNearly(phrase->length, kBridgeBeats))
            bridges.push_back(card);
    }
    // The lookup can be dereferenced unchecked, because the loop let in only cards whose first
    // phrase exists.
    std::ranges::stable_sort(bridges, {}, [](const BattleCard& card) { return FindFirstPhrase(card)->partIndex; });
    return bridges;
}

std::optional<BattleCard> FindCard(const BattleCards& cards, CardKey key) {
    const auto found = std::ranges::find_if(cards, [&](const BattleCard& card) { return KeyOf(card) == key; });
    return found == cards.end() ? std::nullopt : std::optional(*found);
}

MegamixCardPools::MegamixCardPools(const BattleCards& catalogue)
    : m_leavingBridges(SortedBridges(catalogue, PhraseAttribute::LeavesCard)),
      m_enteringBridges(SortedBridges(catalogue, PhraseAttribute::Main)) {
    for (const BattleCard& card : SortedByCatalogue(catalogue)) {
        // Bridges are skipped whatever their kind; otherwise those of kind Main would end up in
        // the player pool as well.
        if (card.musicId == kBridgeMusicId)
            continue;
        switch (card.kind) {
            case CardKind::Start: m_openings.push_back(card); break;
            case CardKind::Ending: m_closings.push_back(card); break;
            case CardKind::Main: m_playerPool[card.musicId][card.grade].push_back(card); break;
            case CardKind::Other: m_secondPool[card.musicId][card.grade].push_back(card); break;
        }
    }
}

// One empty deck blocks the whole music. With 3 cards for one chart and 2 for another, two draws
// empty the second deck, and the first one's last card can no longer be drawn.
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
        // Copied before the decks move on, since pop_front destroys the element at the front.
        BattleCard card = music.at(key.key).front();
        // No deck is empty here, as IsDrawable has checked them all, so each pop is valid.
        for (auto& [chart, deck] : music)
            deck.pop_front();
        return card;
    }
    return std::nullopt;
}

std::uint32_t MegamixCardPools::GetBridgeCount() const {
    return static_cast<std::uint32_t>(std::min(m_leavingBridges.size(), m_enteringBridges.size()));
}

std::optional<BattleBridges> MegamixCardPools::GetBridges(std::uint32_t index) const {
    const std::uint32_t count = GetBridgeCount();
    if (count == 0)
        return std::nullopt;
    // The index wraps round: with 3 pairs, index 4 gives the pair at 1.
    const std::size_t at = index % count;
    return std::pair{m_leavingBridges[at], m_enteringBridges[at]};
}

}  // namespace Game
