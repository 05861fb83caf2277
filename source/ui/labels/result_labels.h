#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The names of the symbols and pictures that show a stage's track number, grade, clear mark and score digits.

namespace ResultLabels {

/// Null where the index has no row: the reader then leaves its clip as it is.
std::optional<std::string_view> GetTrackNumberSymbol(std::int32_t trackIndex);
std::optional<std::string_view> GetGradeSymbol(std::int32_t grade);
std::optional<std::string_view> GetClearMarkSymbol(std::int32_t clearMark);
/// In place of the crash mark, for a failed track that the rules count as saved.
inline constexpr std::string_view kSavedClearMarkSymbol = "mark_saved";

/// For a digit 0 to 9; readers pass a value modulo 10.
std::string_view GetScoreDigitTexture(std::uint32_t digit);
std::string_view GetSmallScoreDigitTexture(std::uint32_t digit);

}  // namespace ResultLabels
