#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gamedata/battle/matching_mode.h"
#include "gamedata/text/text_ids.h"

// The rule cards of the battle panels that follow the payment: which matches a battle offers, and how the cursor
// moves over them. Main thread only.

namespace scene {

/// What the battle match wait checker answers; an absent answer counts as no, so that no rank match is offered and
/// nobody is said to be waiting.
struct BattleMatchWaits {
    /// 0 the arena battle, 1 the single battle, 2 the megamix battle.
    std::function<bool(int battle)> isBattleEventOpen;
    /// Whether players of an online matching kind are waiting.
    std::function<bool(std::uint32_t matchingKind)> isWaiting;
};

}  // namespace scene

struct MatchingCard {
    ArenaMatchingMode mode = ArenaMatchingMode::ArenaLocal;
    bool enabled = true;
    bool showsWaiting = false;
    std::vector<std::uint32_t> matchingKinds;
    bool lastWaiting = false;
};

namespace scene {

/// The page numbers of the mode select by which the arena panel knows its battle; 7 and 9 may offer the ultimate
/// match.
namespace MatchingPanelKind {
inline constexpr std::uint32_t kArena = 6;
inline constexpr std::uint32_t kArenaWithUltimate = 7;
inline constexpr std::uint32_t kSingle = 8;
inline constexpr std::uint32_t kSingleWithUltimate = 9;
inline constexpr std::uint32_t kNone = 11;
}  // namespace MatchingPanelKind

/// Rank ids from which the ultimate match is open.
inline constexpr std::uint32_t kFirstUltimateRank = 21;
inline constexpr std::uint32_t kLastUltimateRank = 25;

std::vector<MatchingCard> BuildArenaMatchingCards(std::uint32_t panelKind, bool rankOpen, std::uint32_t rankId);
std::vector<MatchingCard> BuildMegamixMatchingCards(bool rankOpen);

/// The card that the cursor starts on: the rank match when it is open, else the free or enjoy match; 0 without one.
int GetFirstMatchingCard(const std::vector<MatchingCard>& cards, bool rankOpen);
/// The first move from no card lands on the first card, whatever its direction; a move stops at either end.
int MoveMatchingCursor(int cursor, int delta, int cardCount);
/// What deciding a card returns; the local match turns ultimate while the hidden command is on.
ArenaMatchingMode GetDecidedMatchingMode(const MatchingCard& card, bool hiddenUltimate);

/// What a card shows.
struct MatchingCardLook {
    const char* title;
    bool ruleShown;    ///< "mode_usr"; the card's rule texture comes from the season's rule when it has none.
    const char* rule;  ///< Null: by the season's rule.
    bool ruleByEvent;  ///< Shown only while the vote event is on.
    bool flash;
    gamedata::TextId description;
    bool period;
};
MatchingCardLook GetMatchingCardLook(ArenaMatchingMode mode, bool hiddenUltimate);
/// The rule texture of the season's rule: score, point or vote.
const char* GetSeasonRulePicture(int rule);

}  // namespace scene
