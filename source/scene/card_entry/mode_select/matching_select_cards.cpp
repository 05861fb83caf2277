/*
 * Decides which cards a matching panel offers, where its cursor starts and moves, which mode a
 * card yields and how each card looks. The builders return the cards in page order, and the other
 * functions work on that list or on a single mode. Nothing here keeps state between calls: the
 * rank event, the player's rank and the hidden ultimate flag all come in as arguments.
 */
#include "scene/card_entry/mode_select/matching_select_cards.h"

#include <algorithm>

namespace {

using enum ArenaMatchingMode;

// Must equal the panel's own kNoCard, since cursor values pass between the two.
constexpr int kNoCard = -1;

// The online matching kinds whose waiting players a card announces.
constexpr std::uint32_t kArenaRankKinds[] = {17, 18, 19};
constexpr std::uint32_t kArenaUltimateKind = 20;
constexpr std::uint32_t kArenaFreeKind = 21;
constexpr std::uint32_t kSingleRankKinds[] = {34, 35};
constexpr std::uint32_t kSingleUltimateKind = 36;
constexpr std::uint32_t kSingleFreeKinds[] = {31, 32};
constexpr std::uint32_t kMegamixRankKinds[] = {38, 39};
constexpr std::uint32_t kMegamixEnjoyKind = 25;

constexpr const char* kVoteRule = "fuda_mode_vote";
// Indexed by the season's rule number, so the order matters.
constexpr const char* kSeasonRules[] = {"fuda_mode_score", "fuda_mode_point", kVoteRule};

// An online card starts as not waiting, so the first waiting player seen triggers its mark.
MatchingCard Online(ArenaMatchingMode mode, std::vector<std::uint32_t> kinds) {
    return {mode, true, true, std::move(kinds), false};
}

MatchingCard Local(ArenaMatchingMode mode) {
    return {mode, true, false, {}, false};
}

// Both ends of the range count as ultimate.
bool IsUltimateRank(std::uint32_t rankId) {
    return rankId >= scene::kFirstUltimateRank && rankId <= scene::kLastUltimateRank;
}

}  // namespace

namespace scene {

// The fullest list is rank, ultimate, free and local, which exactly fills the panel's four slots;
// a fifth card would be cut off there. An unknown kind gives an empty list.
std::vector<MatchingCard> BuildArenaMatchingCards(std::uint32_t panelKind, bool rankOpen, std::uint32_t rankId) {
    namespace K = MatchingPanelKind;
    std::vector<MatchingCard> cards;
    if (panelKind == K::kArena || panelKind == K::kArenaWithUltimate) {
        if (rankOpen) {
            cards.push_back(Online(ArenaRank, {std::begin(kArenaRankKinds), std::end(kArenaRankKinds)}));
            // The ultimate card needs three things: an open rank event, an ultimate rank and the
            // panel kind that allows it. Closing the event therefore removes both ranked cards.
            if (IsUltimateRank(rankId) && panelKind == K::kArenaWithUltimate)
                cards.push_back(Online(ArenaUltimate, {kArenaUltimateKind}));
        }
        cards.push_back(Online(ArenaFree, {kArenaFreeKind}));
        cards.push_back(Local(ArenaLocal));
    } else if (panelKind == K::kSingle || panelKind == K::kSingleWithUltimate) {
        if (rankOpen) {
            cards.push_back(Online(SingleRank, {std::begin(kSingleRankKinds), std::end(kSingleRankKinds)}));
            if (IsUltimateRank(rankId) && panelKind == K::kSingleWithUltimate)
                cards.push_back(Online(SingleUltimate, {kSingleUltimateKind}));
        }
        // Single battles get no local card.
        cards.push_back(Online(SingleFree, {std::begin(kSingleFreeKinds), std::end(kSingleFreeKinds)}));
    }
    return cards;
}

std::vector<MatchingCard> BuildMegamixMatchingCards(bool rankOpen) {
    std::vector<MatchingCard> cards;
    if (rankOpen)
        cards.push_back(Online(MegamixRank, {std::begin(kMegamixRankKinds), std::end(kMegamixRankKinds)}));
    cards.push_back(Online(MegamixEnjoy, {kMegamixEnjoyKind}));
    cards.push_back(Local(MegamixLocal));
    return cards;
}

// Looks for the rank card while the event is open, and otherwise for the free or enjoy card. It
// returns 0 when there is no match, even for an empty list, so the caller checks the count first.
int GetFirstMatchingCard(const std::vector<MatchingCard>& cards, bool rankOpen) {
    const auto isStart = [rankOpen](const MatchingCard& card) {
        if (rankOpen)
            return card.mode == ArenaRank || card.mode == SingleRank || card.mode == MegamixRank;
        return card.mode == ArenaFree || card.mode == SingleFree || card.mode == MegamixEnjoy;
    };
    const auto found = std::ranges::find_if(cards, isStart);
    return found == cards.end() ? 0 : static_cast<int>(found - cards.begin());
}

// Stops at the ends instead of wrapping: with three cards, 2 + 1 stays 2. From no card, either
// direction lands on card 0, because -1 + 1 is 0.
int MoveMatchingCursor(int cursor, int delta, int cardCount) {
    // std::clamp needs its lower bound not above the upper one, which zero cards would break with
    // 0 and -1.
    if (cardCount <= 0)
        return kNoCard;
    if (cursor == kNoCard)
        delta = 1;
    return std::clamp(cursor + delta, 0, cardCount - 1);
}

// The card itself keeps the mode ArenaLocal; the hidden command changes only what it yields and
// how it looks.
ArenaMatchingMode GetDecidedMatchingMode(const MatchingCard& card, bool hiddenUltimate) {
    return card.mode == ArenaLocal && hiddenUltimate ? ArenaLocalUltimate : card.mode;
}

MatchingCardLook GetMatchingCardLook(ArenaMatchingMode mode, bool hiddenUltimate) {
    switch (mode) {
        case ArenaLocal:
        // Both local modes follow the flag, not the mode, so they always look the same.
        case ArenaLocalUltimate:
            return {hiddenUltimate ? "text_match_local_ult" : "text_match_local",
                    true,
                    kVoteRule,
                    true,
                    hiddenUltimate,
                    gamedata::TextId::LocalArenaHelp,
                    false};
        case ArenaFree:
            return {"text_match_online", true, kVoteRule, true, false, gamedata::TextId::OnlineArenaHelp, false};
        case SingleFree:
            return {"text_match_online", false, kVoteRule, false, false, gamedata::TextId::OnlineSingleHelp, false};
        // The null rule picture makes the panel use the season's own, and the final true shows the
        // season period.
        case ArenaRank: return {"text_match_rank", true, nullptr, false, true, gamedata::TextId::RankedArenaHelp, true};
        case SingleRank:
            return {"text_match_rank", false, nullptr, false, true, gamedata::TextId::RankedSingleHelp, true};
        case ArenaUltimate:
            return {"text_match_ult", true, nullptr, false, true, gamedata::TextId::UltimateArenaHelp, true};
        case SingleUltimate:
            return {"text_match_ult", false, nullptr, false, true, gamedata::TextId::UltimateSingleHelp, true};
        case MegamixLocal:
            return {"text_match_local", false, nullptr, false, false, gamedata::TextId::LocalMegamixHelp, false};
        case MegamixEnjoy:
            return {"text_match_online", false, nullptr, false, false, gamedata::TextId::OnlineMegamixHelp, false};
        // Shows the period like the other ranked cards, but neither a rule nor the flash.
        case MegamixRank:
            return {"text_match_rank", false, nullptr, false, false, gamedata::TextId::RankedMegamixHelp, true};
    }
    return {"", false, nullptr, false, false, gamedata::TextId::LocalArenaHelp, false};
}

// Rule 1 gives "fuda_mode_point"; a number outside the table, such as -1 or 3, falls back to the
// vote picture.
const char* GetSeasonRulePicture(int rule) {
    return rule >= 0 && rule < static_cast<int>(std::size(kSeasonRules)) ? kSeasonRules[rule] : kVoteRule;
}

}  // namespace scene
