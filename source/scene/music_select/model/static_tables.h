#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Fixed tables of music select, read-only after start but for the mix-slot list.

namespace MusicSelect {

/// The name of a sort in the language that was set when it was first asked for; empty above 7.
const std::string& GetSortName(std::uint32_t sort);

inline constexpr int kOptionPanelKindCount = 22;
/// The clips that stand for an option panel's values, value 0 first; empty for a kind outside 0 to 21.
std::span<const std::string_view> GetOptionValueClips(int panelKind);

/// The musics in the mix slots of a megamix battle, which the music panels mark.
std::vector<std::uint32_t>& MixSlotMusicIds();
inline constexpr std::uint32_t kMixSlotCount = 5;

}  // namespace MusicSelect
