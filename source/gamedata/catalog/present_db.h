#pragma once

#include <cstdint>
#include <vector>

namespace gamedata {

/// A work that is given to its creator.
struct PresentEntry {
    std::uint32_t creatorid = 0;
    std::uint16_t type = 0;
    std::uint32_t workid = 0;
};

/// Once at boot. Without its file the table is empty.
void LoadPresentDb();
const std::vector<PresentEntry>& GetPresentDbTable();

}  // namespace gamedata
