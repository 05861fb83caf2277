/*
 * Indexes a table by the enum's number; a negative one becomes a huge index, so one comparison
 * guards both ends.
 */
#include "gamedata/music/difficulty_names.h"

#include <cstddef>
#include <iterator>

std::string GetDifficultyAbbreviation(DifficultyKind kind) {
    constexpr const char* kAbbreviations[] = {"NOV", "ADV", "EXH", "ORV", "BRD", "SLN", "MXM", "TRM", "KST"};
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(kAbbreviations) ? kAbbreviations[index] : "";
}
