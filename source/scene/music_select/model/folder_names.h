#pragma once

#include <span>
#include <string_view>

// The fixed names of the folders that name works, brands and contests of the game's own data. Code page 932.

namespace MusicSelect {

/// Genre folders 3 and 4.
inline constexpr std::string_view kBrandGenreNames[] = {"NIBWORKS", "VELLUM HOUSE"};
/// The second linked service.
inline constexpr std::string_view kLinkedServiceName = "INKLINE";
inline constexpr std::string_view kLinkedServiceAltName = "RUVO";

/// Contest folders: ids 63 to 99, then 158, 168, 182 and 184.
std::span<const std::string_view> GetContestFolderNames();

}  // namespace MusicSelect
