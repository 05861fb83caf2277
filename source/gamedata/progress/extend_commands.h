#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct ExtendEntry;

namespace gamedata {

// The commands that the service sends in the texts of extend entries, such as "staffbonus:30,57". Main thread only.

/// The values that commands tune; as constructed, their defaults.
struct ExtendValues {
    int creatorValue = 20;
    int staffValueA = 57;
    int staffValueB = 30;
    int championValue = 50;
    int finalistValue = 20;
    int blasterEnergyRate = 10;
    /// Once a command has set it, it outlives the answers.
    std::optional<std::uint8_t> matchingVersion;
};
const ExtendValues& GetExtendValues();

}  // namespace gamedata

/// For an entry of extend type 6.
void ApplyExtendCommandsSetA(const ExtendEntry& entry);
/// For an entry of extend type 12.
void ApplyExtendCommandsSetB(const ExtendEntry& entry);

namespace gamedata {

/// After a common answer: brings back the defaults, then applies all its entries.
void ReapplyExtendCommands();

}  // namespace gamedata

int GetMaxChampionshipCourseId();

namespace gamedata {

inline constexpr std::uint32_t kEventTextSlotCount = 4;

}  // namespace gamedata

/// False for a slot that does not exist. A text that is too long is cut.
bool SetEventTextSlot(std::uint32_t slot, std::string_view text);

namespace gamedata {

/// Empty for a slot that does not exist.
std::string_view GetEventTextSlot(std::uint32_t slot);

}  // namespace gamedata
