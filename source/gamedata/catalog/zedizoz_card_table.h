#pragma once

#include <span>

#include "gamedata/catalog/zedizoz_card_entry.h"

/// The printable cards by id, read at first use; empty without the file. Card 0 is the printer's test card, and an id
/// that the file leaves out is not `valid`.
std::span<const ZedizozCardEntry> ZedizozCardTable();

namespace gamedata {

/// Null for an id outside the table.
const ZedizozCardEntry* FindZedizozCard(int cardId);

}  // namespace gamedata
