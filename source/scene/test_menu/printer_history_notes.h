#pragma once

#include <string>

struct PrintOptionBlock;

namespace test_menu {

/// The card kinds whose reprints carry notes.
inline constexpr int kTrackMemorialKind = 3;
inline constexpr int kTotalMemorialKind = 4;
inline constexpr int kCertificationKind = 5;

/// What a reprint of a history entry leaves out, one "※" line each: its appeal card, and its charts' jackets or
/// whole charts. Empty for the other kinds of card.
std::string PrintHistoryNotes(int kind, const PrintOptionBlock& options, bool japanese);

}  // namespace test_menu
