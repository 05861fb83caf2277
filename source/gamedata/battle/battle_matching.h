#pragma once

#include <array>
#include <string>

#include "gamedata/player/player_display_data.h"

namespace gamedata {

inline constexpr int kBattleSlotCount = 4;

/// Who sits in the slots of a battle.
struct BattleMatching {
    struct Member {
        PlayerDisplayData record;
        bool joined = false;  ///< False for a computer opponent.
    };

    /// Slot 0's for a number that is no slot.
    const Member& operator[](int slot) const { return members[slot >= 0 && slot < kBattleSlotCount ? slot : 0]; }

    std::array<Member, kBattleSlotCount> members;
};

/// The matchings of the network system, as the battle records see them.
class IBattleMatchingSource {
public:
    virtual ~IBattleMatchingSource() = default;
    virtual BattleMatching GetMatching(bool local) const = 0;
};

/// Without a source, nobody has joined any battle.
void SetBattleMatchingSource(const IBattleMatchingSource* source);

/// What the computer's player in a slot is called, in every battle mode: "PLAYER" and the slot's number from 1.
std::string ComputerPlayerName(int slot);

}  // namespace gamedata
