#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "gamedata/credit_state.h"

namespace PawletAdventure {

enum class FoodBonusKind : std::int32_t {
    Play = 0,
    Mission = 1,
    BlasterPass = 2,
    StandardStart = 3,
    PremiumTimeStart = 4,
    BlasterStart = 5,
    MegamixStart = 6,
    Daily = 7,
    Weekly = 8,
    CarriedOver = 9,
};

struct FoodBonusEntry {
    std::string_view GetLabel() const;
    bool operator==(const FoodBonusEntry&) const = default;

    FoodBonusKind kind = FoodBonusKind::Play;
    int value = 0;
};

/// The food that this credit earns for the adventure map. Main thread only.
class FoodBonus {
public:
    void Clear();
    /// False when the rate is too low to earn anything.
    bool AddTrack(int clearedMissions, float rate);
    /// Builds the total from the tracks. It uses up the food that the player carried over.
    void Finalize(gamedata::StartType startType, bool blasterPass, int dailyCount, int weeklyCount);

    /// What the last track earned.
    std::vector<FoodBonusEntry> GetTrackLabels() const;
    /// What each track earned, in the order they were played.
    const std::vector<std::vector<FoodBonusEntry>>& GetTracks() const { return m_tracks; }
    /// What every track so far earned together.
    int GetTracksTotal() const;
    const std::vector<FoodBonusEntry>& GetTotalEntries() const { return m_total; }

private:
    std::vector<std::vector<FoodBonusEntry>> m_tracks;
    std::vector<FoodBonusEntry> m_total;
};

FoodBonus& GetFoodBonus();

}  // namespace PawletAdventure
