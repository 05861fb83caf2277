#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "scene/music_select/model/chart_selection.h"

// The groups into which a sort splits a folder, and their labels beside the scroll bar.

namespace MusicSelect {

struct ChartFacts;

inline constexpr std::int32_t kNoGroupKey = 0x7fffffff;

/// Groups come in ascending key order. Without `grouped`, the finer key inside a group.
std::int32_t GetSortGroupKey(const ChartSelection& chart, std::uint32_t sort, std::uint32_t folderId, bool grouped);
/// The same from what was looked up of the chart already.
std::int32_t GetSortGroupKey(const ChartFacts& facts, std::uint32_t sort, std::uint32_t folderId, bool grouped);
/// The header text of the chart's group; empty where it has none. Code page 932, at most 31 bytes.
std::string GetSortGroupLabel(const ChartSelection& chart, std::uint32_t sort, std::uint32_t folderId, bool grouped);

/// The full-width katakana of a half-width reading's first byte; "etc." for any other.
std::string GetKanaLabel(unsigned char firstByte);
/// "ア行" to "ワ行", or "etc.".
std::string GetKanaRowLabel(unsigned char firstByte);
/// The first character of a code page 932 text: one byte, or two after a lead byte.
std::string GetLeadCharacter(std::string_view text);
/// Empty above 5 or 10.
std::string GetClearMarkLabel(std::uint32_t clearMark);
std::string GetGradeLabel(std::uint32_t grade);

}  // namespace MusicSelect
