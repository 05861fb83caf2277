#pragma once

#include <vector>

#include "gamedata/rules/titles.h"
#include "platform/text/format.h"

// The titles that the player could be given now. Main thread only.

/// Looks again at the conditions of the titles that the player has not been given.
void UpdateAkaNameUnlocks();

namespace gamedata {

/// As the last update found them, in the table's order.
const std::vector<gamedata::TitleDefinition>& GetUnlockableAkaNames();

}  // namespace gamedata

/// Appends "二つ名: " and the words of each title that the last update found, the titles apart by " / ".
void BuildUnlockableAkaNameText(FixedFormatString<256>& text);
