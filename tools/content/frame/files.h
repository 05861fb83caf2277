#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

/// Whole files of the machine, held as strings of bytes.
namespace content {

std::optional<std::string> ReadFile(const std::string& path);

/// Makes the folders on the way and swaps the file in at once, so that a running game never sees
/// half of it. Throws when it cannot.
void ReplaceFile(const std::string& path, std::string_view bytes);

/// Forty lower-case hexadecimal digits.
std::string Sha1(std::string_view bytes);

inline std::string_view AsText(std::span<const std::uint8_t> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace content
