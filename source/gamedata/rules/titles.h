#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "gamedata/catalog/achievements.h"

namespace gamedata {

// The player's title, which is made of up to three parts. Texts are code page 932. Main thread only.

/// Part ids; 0 for none.
using TitleParts = std::array<int, 3>;

}  // namespace gamedata

/// A player who has chosen none has the default part.
gamedata::TitleParts GetPlayerTitleParts();
std::string BuildTitle(const gamedata::TitleParts& parts);
/// The same, to draw inside decorated text: a "[" of a word is no markup, the font tag that leads a Korean word is.
std::string BuildTitleMarkup(const gamedata::TitleParts& parts);
/// Puts the words back to the file's, then adds those of the service's extended data.
void ApplyExtendTitleParts();

namespace gamedata {

/// A whole title that a condition unlocks, from "/data/others/akaname_unlock.xml".
struct TitleDefinition {
    int titleId = 0;
    ConditionRecord condition;
    TitleParts parts{};
};

}  // namespace gamedata

std::span<const gamedata::TitleDefinition> GetTitleDefinitions();

namespace gamedata {

/// Whether the player has been given the title.
bool IsTitleGiven(const gamedata::TitleDefinition& title);

}  // namespace gamedata
