#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace gamedata {

// The player's title, which is made of up to three parts. Texts are code page 932. Main thread only.

/// Part ids; 0 for none.
using TitleParts = std::array<int, 3>;

}  // namespace gamedata

/// A player who has chosen none has the default part.
gamedata::TitleParts GetPlayerTitleParts();
std::string BuildTitle(const gamedata::TitleParts& parts);
/// Puts the words back to the file's, then adds those of the service's extended data.
void ApplyExtendTitleParts();

namespace gamedata {

/// A title that is earned by a condition.
struct TitleDefinition {
    int conditionKind = 0;
    std::array<int, 4> conditionParameters{};
    int titleId = 0;
    std::array<std::string, 3> words;
};

}  // namespace gamedata

std::span<const gamedata::TitleDefinition> GetTitleDefinitions();
/// For the developers' page: a line for each title that the player has not been given although its condition holds.
std::string BuildUnearnedTitleList(const std::function<bool(const gamedata::TitleDefinition&)>& conditionHolds);
