#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Fixed tables of music select, read-only after start but for the mix-slot list. The clips of the option panels'
// values are with the option panels, in ui/options.

namespace MusicSelect {

/// The name of a sort, read from the data of the boot in the language set when it was first asked for; empty above 7.
const std::string& GetSortName(std::uint32_t sort);

/// The musics in the mix slots of a megamix battle, which the music panels mark.
std::vector<std::uint32_t>& MixSlotMusicIds();
inline constexpr std::uint32_t kMixSlotCount = 5;

}  // namespace MusicSelect
