#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The chart that a cabinet of a matching has chosen, as the members exchange it.

namespace MusicSelect {

struct ChartChoice {
    static constexpr int kDifficultyBits = 3;
    static constexpr std::uint8_t kDifficultyMask = 0x07;

    std::uint16_t slot = 0;  ///< The chooser's place in the matching.
    std::uint16_t musicId = 0;
    /// The difficulty in the low three bits; above them, one bit for each chart that the chooser may play.
    std::uint8_t chart = 0;

    int GetDifficulty() const { return chart & kDifficultyMask; }
    bool IsPlayable(int difficulty) const { return (chart >> (kDifficultyBits + difficulty) & 1) != 0; }

    void Fields(auto& wire) { wire(slot, musicId, chart); }
};

/// The choice of the cursor's chart, with the charts that this player may play.
ChartChoice MakeChartChoice(std::uint16_t slot, int musicId, int difficulty);
/// Null for a payload that names an unknown music or a difficulty that is no chart slot.
std::optional<ChartChoice> ReadChartChoice(std::string_view payload);
std::string WriteChartChoice(const ChartChoice& choice);

/// The chooser's unlocks apply here too; then the chosen difficulty, or the highest unlocked one when it is locked.
/// None when the music has no unlocked chart.
std::optional<int> ApplyChartChoiceUnlocks(const ChartChoice& choice);

}  // namespace MusicSelect
