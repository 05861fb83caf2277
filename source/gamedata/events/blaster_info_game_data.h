#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "gamedata/base_game_data.h"

namespace gamedata {

struct BlasterChart {
    int musicId = 0;
    int difficulty = 0;
};

}  // namespace gamedata

/// A chart of the zevuzov izod: it is unlocked by energy, which the condition charts charge.
struct BlasterEntry {
    std::uint32_t id = 0;  ///< Also that of the player's energy item.
    int musicId = 0;
    int difficulty = 0;
    int energy = 0;
    std::uint32_t date = 0;  ///< yyyymmdd
    std::vector<gamedata::BlasterChart> conditions;
    std::vector<gamedata::BlasterChart> prerequisites;
};

/// The player's energy; 0 while the entry cannot be charged.
int GetBlasterEnergy(const BlasterEntry& entry);
bool IsBlasterChartUnlocked(const BlasterEntry& entry);
int CountAvailableBlasterConditions(const BlasterEntry& entry);

namespace gamedata {

/// Whether its chart and one of its condition charts are available.
bool IsBlasterEntryChargeable(const BlasterEntry& entry);

}  // namespace gamedata

/// The entries of the zevuzov izod, with the conditions that this cabinet offers. Load threads read them while an
/// answer of the service may rebuild them, so they are handed out as copies.
class CBlasterInfoGameData final : public CBaseGameData {
public:
    static constexpr gamedata::GameDataSlot kSlot = gamedata::GameDataSlot::BlasterInfo;

    /// Also reads the table from the data.
    void Initialize() override;
    /// Filters the conditions anew.
    void Reset() override;
    void Clear() override;

    std::vector<BlasterEntry> GetEntries() const;
    std::optional<BlasterEntry> GetEntry(int index) const;
    /// The entry of that id, copied alone; none where no entry has it.
    std::optional<BlasterEntry> FindEntry(int id) const;
    /// Unlocks the charts whose energy is full, and fills the energy of those unlocked otherwise.
    void SettleEntries() const;

private:
    std::vector<BlasterEntry> m_table;
    mutable std::mutex m_mutex;
    std::vector<BlasterEntry> m_entries;
};
