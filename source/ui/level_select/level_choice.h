#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

// What the level select shows and how its cursor moves, apart from its layout.

namespace MusicSelectComponent {

inline constexpr int kLevelClipCount = 4;
inline constexpr std::uint32_t kNoLevelCursor = 4;
inline constexpr std::uint32_t kNoChartType = 9;

/// One level clip: a difficulty type, the level as the player sees it, and why it cannot be chosen.
struct LevelEntry {
    std::uint32_t type = kNoChartType;
    std::uint32_t level = 0;
    bool limit = true;  ///< Above the level cap of this stage.
    bool input = true;  ///< For sale.
    bool lock = true;   ///< Waits for its unlock condition.

    bool IsSelectable() const { return type != kNoChartType && !limit && !input && !lock; }
};

struct LevelList {
    std::array<LevelEntry, kLevelClipCount> levels;
    std::uint32_t cursor = kNoLevelCursor;  ///< On the wanted chart when it has a clip.
};

/// The music's charts in the order NOVICE, ADVANCED, EXHAUST, MAXIMUM, fourth tier, the first four that may be shown.
LevelList ListLevels(int musicId, int wantedSlot);

struct LevelMove {
    std::uint32_t cursor;
    std::string label;  ///< The transition that the level clip plays.
};
/// One selectable level in the delta's direction, never past either end; nothing when there is none.
std::optional<LevelMove> MoveLevelCursor(const LevelList& list, int delta);

/// The chart slot of a difficulty type; 6 for none.
std::uint32_t SlotOfType(std::uint32_t type);

}  // namespace MusicSelectComponent
