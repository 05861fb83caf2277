#pragma once

#include <array>
#include <cstdint>
#include <string>

struct MusicInfoEntry;

// What the information panel writes, apart from where it writes it.

namespace MusicInfoTexts {

/// "90 - 180" for a tempo that changes, "120" for one that does not; the values are in hundredths.
std::string FormatBpm(std::uint32_t low, std::uint32_t high);
/// An EX score as the share of the chart's maximum, "97.9%", or from 98 % on what is missing, "-200".
std::string FormatExScoreRate(const MusicInfoEntry& music, int chart, int exScore);

/// The weekly challenge's line on a song panel, by the seconds since 1970 of its end and of now: its last day while
/// more than a day is left, then the hours, and in its last hour that little is left.
std::string FormatWeeklyText(std::uint32_t endTime, std::int64_t now);

/// A clear rate kept in hundredths of a percent, rounded to tenths: 1295 reads "13.0", none "0.0".
std::string FormatClearRate(std::uint32_t hundredths);

/// One level plate: which chart it stands for and how it looks.
struct ChartSlot {
    int chart = 0;
    bool present = false;
    bool playable = false;
    bool lockOverlay = false;
    bool inputOverlay = false;
    bool limitOverlay = false;
    int level = 0;  ///< As shown; 0 when not playable.
};
inline constexpr int kSlotCount = 5;

/// NOVICE, ADVANCED and EXHAUST always have a plate; the fourth tier and MAXIMUM only when the music has them.
/// In a special folder no mark shows, and a chart is playable while it is still to be unlocked.
std::array<ChartSlot, kSlotCount> BuildChartSlots(const MusicInfoEntry* music, bool specialFolder);

}  // namespace MusicInfoTexts
