#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace platform {
class PropertyNode;
}

namespace gamedata {

enum class BattleMemberType : std::int32_t { Empty = 0, Crew = 1, SubCrew = 2, Opponent = 3, ZedizozCard = 4 };

}  // namespace gamedata

/// The experience at which each level begins, from level 1.
inline constexpr std::array BattleMemberExpTable = {0,    34,   98,   180,  278,  388,  511,  644,  787,  1100,
                                                    1199, 1381, 1617, 1896, 2213, 2563, 2944, 3353, 3789, 4250};

namespace gamedata {

/// 1 to 20.
int GetBattleLevelOfExp(int exp);

struct BattleStatus {
    bool operator==(const BattleStatus&) const = default;

    int hp = 0;
    int atk = 0;
    int spd = 0;
    int crt = 0;
};

}  // namespace gamedata

/// A character as it fights: its status follows from its base values, its level and its rank.
struct BattleMember {
    static constexpr int kMaxLevel = 20;
    static constexpr int kMaxRank = 10;
    static constexpr int kNoCard = -1;

    BattleMember() = default;
    BattleMember(int id, gamedata::BattleMemberType type, int rank, gamedata::BattleStatus status);

    bool IsCrew() const {
        return type == gamedata::BattleMemberType::Crew || type == gamedata::BattleMemberType::SubCrew;
    }
    int GetLevelCap() const;
    /// Limited to what the level cap allows; sets the level and the status too.
    void SetExp(int newExp);
    void SetRank(int newRank);
    void UpdateStatus();

    int id = 0;  ///< Of the crew, the opponent or the card.
    gamedata::BattleMemberType type = gamedata::BattleMemberType::Empty;
    int level = 1;
    int rank = 0;  ///< 0 for what the player does not own.
    int exp = 0;
    gamedata::BattleStatus status;
    int hpMax = 0;
    std::array<int, 4> hpPhases{};
    int weakAttribute = 0;
    int attackAttribute = 0;
    std::array<int, 32> weakIds{};
    int skill = 0;
    int cardId = kNoCard;
    /// The entry of the parameter file that it was made from, if any.
    const BattleMember* base = nullptr;
};

/// An entry of the character parameter file: the status holds base values. Texts are code page 932.
struct BattleMemberParam : BattleMember {
    static BattleMemberParam Read(platform::PropertyNode param);

    /// A member of level 1 and rank 0 whose status is still to be worked out.
    BattleMember MakeMember() const;

    std::string skillName;
    std::string skillExplain;
    std::string skillExplainRet;  ///< The same, broken into lines.
};

/// 0.5 to 0.7 by `first` while that is below 1; from there up to 1 by the score and by `second`.
float CalcBonusRate(float first, float second, std::uint32_t score);
