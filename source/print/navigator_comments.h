#pragma once

#include <string>

namespace print {

// What the navigators say on printed cards, from "/data/others/navigator_comments.xml". Slot 0 and kind 0 are silent.

inline constexpr int kNavigatorSlotCount = 43;
inline constexpr int kNavigatorCommentKindCount = 17;

}  // namespace print

/// Decorated text in code page 932; empty outside the table.
const std::string& GetNavigatorComment(int slot, int kind);
/// -1 for none. A slot beyond the last counts as the last.
int GetNavigatorCommentCrewId(int slot);

namespace print {

/// The crew's first slot; 0 when it has none.
int FindNavigatorSlot(int crewId);
/// The package with the navigator's portrait; a default one for a slot that has none.
const std::string& GetNavigatorIllustrationPath(int slot);

}  // namespace print
