/*
 * Works out a member's status from its base values, level and rank, reads the entries that hold
 * those base values, and turns play results into a bonus rate. Setting the experience or the rank
 * limits the value first and then goes through UpdateStatus, so the status follows each change. A
 * member made from an entry keeps a pointer to it and is scaled from the entry's values each time,
 * never from its own, so repeated updates do not add up.
 */
#include "gamedata/battle/battle_member.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gamedata/battle/story_game_data.h"
#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/node_reader.h"
#include "gamedata/registry.h"

namespace {

constexpr int kCrewLevelCap = 10;
/// One crew outgrows the cap, once its story is cleared.
constexpr int kUncappedCrewId = 4;
constexpr int kUncappingStoryId = 20;
constexpr float kGrowthPerLevel = 0.1f;
constexpr float kTopLevelGrowth = 3.0f;
/// A card has its printed values at rank 1, and a tenth more with each further rank.
constexpr int kCardRankSteps = 10;

// Level 1 gives 1.0 and level 19 gives 2.8; level 20 jumps to 3.0 where the line would give 2.9.
float GetGrowth(int level) {
    return level == BattleMember::kMaxLevel ? kTopLevelGrowth : static_cast<float>(level - 1) * kGrowthPerLevel + 1.0f;
}

// Fractions are cut off, not rounded.
int Scale(int value, float factor) {
    return static_cast<int>(static_cast<float>(value) * factor);
}

gamedata::BattleStatus Scale(const gamedata::BattleStatus& base, float factor) {
    return {Scale(base.hp, factor), Scale(base.atk, factor), Scale(base.spd, factor), Scale(base.crt, factor)};
}

gamedata::BattleStatus GetCardStatus(int cardId, int rank) {
    const ZedizozCardEntry* card = gamedata::FindZedizozCard(cardId);
    if (!card || rank == 0)
        return {};
    // Multiplying before dividing keeps the tenths in whole numbers: 50 at rank 3 is 50 * 12 / 10
    // = 60.
    const auto scale = [rank](int value) { return value * (kCardRankSteps - 1 + rank) / kCardRankSteps; };
    return {scale(card->hp), scale(card->atk), scale(card->spd), scale(card->crt)};
}

/// Anything but a digit separates two ids.
decltype(BattleMember::weakIds) ParseWeakIds(const std::string& text) {
    decltype(BattleMember::weakIds) ids{};
    const char* rest = text.c_str();
    for (int& id : ids) {
        char* end = nullptr;
        // At the end of the text strtol finds no digits, returns 0 and does not advance, so the
        // remaining ids become 0: "12,7" gives 12, 7 and then zeros.
        id = static_cast<int>(std::strtol(rest, &end, 10));
        rest = end + std::strcspn(end, "0123456789");
    }
    return ids;
}

}  // namespace

namespace gamedata {

// The number of entries not above the experience is the level: 33 gives 1 and 34 gives 2. Negative
// experience counts as 0, so the result never falls below 1.
int GetBattleLevelOfExp(int exp) {
    return static_cast<int>(std::ranges::upper_bound(BattleMemberExpTable, std::max(exp, 0)) -
                            BattleMemberExpTable.begin());
}

}  // namespace gamedata

// Such a member has no base, so a crew or an opponent keeps the status passed in; for a card,
// SetRank replaces it with the card's values.
BattleMember::BattleMember(int id, gamedata::BattleMemberType type, int rank, gamedata::BattleStatus status)
    : id(id),
      type(type),
      status(status),
      hpMax(status.hp),
      cardId(type == gamedata::BattleMemberType::ZedizozCard ? id : kNoCard) {
    SetRank(rank);
}

int BattleMember::GetLevelCap() const {
    if (!IsCrew())
        return kMaxLevel;
    const bool uncapped =
        id == kUncappedCrewId && gamedata::GameData<CStoryGameData>().GetEntry(kUncappingStoryId).clearCount > 0;
    return uncapped ? kMaxLevel : kCrewLevelCap;
}

void BattleMember::SetExp(int newExp) {
    // The table is indexed by level - 1, so a cap of 10 stops the experience at 1100, where level
    // 10 begins.
    exp = std::clamp(newExp, 0, BattleMemberExpTable[GetLevelCap() - 1]);
    level = gamedata::GetBattleLevelOfExp(exp);
    UpdateStatus();
}

void BattleMember::SetRank(int newRank) {
    rank = std::clamp(newRank, 0, kMaxRank);
    UpdateStatus();
}

// Recomputes the status and refills hpMax from it. Members of other types, and crews or opponents
// without a base, keep what they have.
void BattleMember::UpdateStatus() {
    if (type == gamedata::BattleMemberType::ZedizozCard) {
        status = GetCardStatus(id, rank);
    } else if (base && IsCrew()) {
        // Crews grow with the square root, so level 20 gives about 1.73 times the base where an
        // opponent gets 3. Rank 0 brings the status to zero, except at the top level.
        status = Scale(base->status, rank == 0 && level != kMaxLevel ? 0.0f : std::sqrt(GetGrowth(level)));
    } else if (base && type == gamedata::BattleMemberType::Opponent) {
        status = Scale(base->status, GetGrowth(level));
        for (std::size_t phase = 0; phase < hpPhases.size(); ++phase)
            hpPhases[phase] = Scale(base->hpPhases[phase], GetGrowth(level));
    } else {
        return;
    }
    hpMax = status.hp;
}

BattleMemberParam BattleMemberParam::Read(platform::PropertyNode param) {
    const platform::PropertyNode info = param.Find("info");
    BattleMemberParam entry;
    entry.type = static_cast<gamedata::BattleMemberType>(info.Get<std::uint8_t>("type"));
    entry.id = info.Get("type_id");
    entry.status = {info.Get("hp"), info.Get("atk"), info.Get("spd"), info.Get("crt")};
    entry.hpPhases = {info.Get("hp1"), info.Get("hp2"), info.Get("hp3"), 0};
    *std::ranges::find_if(entry.hpPhases, [](int hp) { return hp < 1; }) = entry.status.hp;
    entry.attackAttribute = info.Get<std::uint16_t>("atk_attr");
    entry.weakAttribute = info.Get<std::uint16_t>("weak_attr");
    entry.weakIds = ParseWeakIds(info.GetText("weak_id"));
    entry.skill = info.Get<std::uint16_t>("skill");
    if (const int cardId = info.Get("zedica_id"))
        entry.cardId = cardId;
    entry.skillName = gamedata::ReadStoredText(info, "skill_name");
    entry.skillExplain = gamedata::ReadStoredText(info, "skill_explain");
    entry.skillExplainRet = gamedata::ReadStoredText(info, "skill_explain_ret");
    entry.UpdateStatus();
    return entry;
}

// The member points back at this entry, so the entry must neither move nor be destroyed while the
// member is in use.
BattleMember BattleMemberParam::MakeMember() const {
    BattleMember member = *this;
    member.base = this;
    return member;
}

// With a first share of 1, a score of 9,500,000 and a second share of 0, the score share is 0.5 *
// 0.7 + 0.3 = 0.65, the second is 0.5, and the rate is 0.65 * 0.5 * 0.3 + 0.7 = 0.7975.
float CalcBonusRate(float first, float second, std::uint32_t score) {
    constexpr float kLowestRate = 0.5f;
    constexpr float kPartialSpan = 0.19999999f;
    constexpr float kFullRate = 0.7f;
    constexpr float kFullSpan = 0.3f;
    constexpr std::uint32_t kMaxScore = 10'000'000;
    constexpr int kBaseScore = 9'000'000;
    constexpr float kSharePerScore = 0.000001f;
    // A score above the base weighs up to this much; the rest comes with any full first share.
    constexpr float kScoreWeight = 0.7f;
    constexpr float kScoreFloor = 0.3f;
    // The second share counts for half: none of it still gives half the span.
    constexpr float kSecondFloor = 1.0f;
    constexpr float kSecondWeight = 0.5f;

    if (first < 1.0f)
        return std::max(first, 0.0f) * kPartialSpan + kLowestRate;
    // The score is limited while still unsigned, so the cast cannot overflow; scores below the
    // base give a negative excess, which the clamp turns into 0.
    const int excess = static_cast<int>(std::min(score, kMaxScore)) - kBaseScore;
    const float scoreShare =
        std::clamp(static_cast<float>(excess) * kSharePerScore, 0.0f, 1.0f) * kScoreWeight + kScoreFloor;
    const float secondShare = (std::clamp(second, 0.0f, 1.0f) + kSecondFloor) * kSecondWeight;
    return std::clamp(scoreShare * secondShare * kFullSpan + kFullRate, kLowestRate, 1.0f);
}
