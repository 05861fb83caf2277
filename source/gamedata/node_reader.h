#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/property.h"

namespace gamedata {

// How the records read texts and times. Every limit is in bytes of code page 932, without a terminator, and no cut
// splits a character.

/// The limit of most texts.
inline constexpr std::size_t kMaxTextBytes = 255;

/// A text that is stored in the game's own code page, cut to the limit; empty when it is missing.
std::string ReadStoredText(platform::PropertyNode node, std::string_view path, std::size_t maxBytes = kMaxTextBytes);
/// A stored text of a table in the region's language: in Japan the node's `ja` attribute, where it has one; elsewhere,
/// and failing that, the English at `path`.
std::string ReadRegionText(platform::PropertyNode node, std::string_view path, std::size_t maxBytes = kMaxTextBytes);
/// A UTF-8 text, converted and cut to the limit; empty when it is missing.
std::string ReadServiceText(platform::PropertyNode node, std::string_view path, std::size_t maxBytes = kMaxTextBytes);
/// Replaces `text` by a UTF-8 text, converted. False, with `text` kept, when it is missing, empty
/// or above kMaxTextBytes.
bool OverrideWithServiceText(platform::PropertyNode node, std::string_view path, std::string& text);
/// A time that the service sends in milliseconds since 1970, as whole seconds; 0 when it is missing. One past the last
/// second that a record keeps is logged and read as that second, a time still to come, and never wraps into the past.
std::uint32_t ReadServiceTime(platform::PropertyNode node, std::string_view path);
/// A count that the service sends, such as a number of tickets; 0 when it is missing. One below 0 is logged with the
/// reply and the field that carried it and read as 0, so that no screen shows or spends it.
std::int32_t ReadServiceCount(platform::PropertyNode node, std::string_view path, std::string_view reply);

}  // namespace gamedata
