#pragma once

#include <cstdint>
#include <optional>

struct ChartRecord;
struct MusicInfoEntry;

namespace gamedata {

/// Decides lock flags by the selection rules and the state of the credit at the moment it is made.
class ChartLockRules {
public:
    ChartLockRules(int skillLevel, std::optional<int> levelRangeIndex);

    /// Recomputes the record's flags, and unlocks a chart whose catalogue condition has been met.
    void Apply(ChartRecord& record) const;

private:
    struct LevelCaps {
        int now, atStage1, atStage2;
    };

    std::uint32_t GetLevelFlags(const MusicInfoEntry& music, int chart) const;

    std::optional<int> m_rangeTop;
    std::optional<LevelCaps> m_caps;
    bool m_specialTrackSpent;
    bool m_hasCard;
};

}  // namespace gamedata
