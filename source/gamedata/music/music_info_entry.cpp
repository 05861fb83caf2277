/*
 * Turns the raw numbers of a music entry into values that the rest of the program can index and
 * compare with. ValidateMusicEntry repairs the fields of the whole entry and then hands the
 * per-chart ones to ValidateCharts, replacing bad values instead of rejecting the entry. The
 * conversion of limited codes and the radar summary are separate steps, which validation does not
 * call.
 */
#include "gamedata/music/music_info_entry.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kMaxDemoPriority = 2;
// Exclusive, and in hundredths like the fields: 200000 is 2000 BPM.
constexpr std::uint32_t kBpmLimit = 200000;
constexpr std::uint16_t kMaxVolume = 127;
constexpr std::uint16_t kFallbackVolume = 64;

constexpr bool IsOutside(int value, int highest) {
    return value < 0 || value > highest;
}

void ValidateCharts(MusicInfoEntry& entry) {
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (!gamedata::IsChartLevel(entry.level[chart]))
            entry.level[chart] = gamedata::kNoLevel;
        if (entry.limited[chart] > gamedata::LimitedType::Open)
            entry.limited[chart] = gamedata::LimitedType::Unavailable;
        // The lower bound is kUseDefaultPrice (-2), so that both it and kNoPrice (-1) survive the
        // clamp.
        entry.price[chart] = std::clamp(entry.price[chart], gamedata::kUseDefaultPrice, gamedata::kMaxPrice);
    }
    // A fourth-tier chart takes its name from its edition, so it needs both.
    if (entry.level[gamedata::kChartFourthTier] == gamedata::kNoLevel || entry.orv_ver == gamedata::kNoEdition) {
        entry.level[gamedata::kChartFourthTier] = gamedata::kNoLevel;
        entry.orv_ver = gamedata::kNoEdition;
    }
}

}  // namespace

gamedata::LimitedType ConvertLimitedCode(std::uint32_t code) {
    constexpr gamedata::LimitedType kTypes[] = {
        gamedata::LimitedType::UnlockRequired, gamedata::LimitedType::Unavailable,
        gamedata::LimitedType::UnlockRequired, gamedata::LimitedType::Open, gamedata::LimitedType::CardPlayersOnly};
    // Code 3 gives Open and code 4 CardPlayersOnly; a code of 5 or more falls past the table and
    // gives Unavailable. The codes are not the enum's own values, so a cast would not do.
    return code < std::size(kTypes) ? kTypes[code] : gamedata::LimitedType::Unavailable;
}

void ValidateMusicEntry(MusicInfoEntry& entry) {
    if (entry.id != gamedata::kTutorialMusicId && !gamedata::IsTableMusicId(entry.id))
        entry.id = gamedata::kNoMusic;
    if (IsOutside(entry.version, gamedata::kLatestEdition))
        entry.version = gamedata::kLatestEdition;
    if (entry.orv_ver != gamedata::kNoEdition && IsOutside(entry.orv_ver, gamedata::kLatestEdition))
        entry.orv_ver = gamedata::kLatestEdition;
    entry.genre &= gamedata::kAllGenreBits;
    if (IsOutside(entry.bg_no, gamedata::kBackgroundCount - 1))
        entry.bg_no = gamedata::kFallbackBackground;
    if (entry.demo_pri != gamedata::kDemoPriorityUnset && IsOutside(entry.demo_pri, kMaxDemoPriority))
        entry.demo_pri = 0;
    // The minimum is settled first because the maximum falls back to it: 18000 with a maximum of 0
    // becomes 18000 for both.
    if (entry.bpm_min >= kBpmLimit)
        entry.bpm_min = 0;
    if (entry.bpm_min > entry.bpm_max || entry.bpm_max >= kBpmLimit)
        entry.bpm_max = entry.bpm_min;
    if (entry.volume > kMaxVolume)
        entry.volume = kFallbackVolume;
    // Runs after the edition is brought into range, since the fourth-tier check reads it: an
    // edition of 9 has become 5 by now and keeps its chart.
    ValidateCharts(entry);
}

void UpdateRadarStrongest(MusicInfoEntry& entry) {
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        std::uint32_t top = 0;
        for (const auto& [axis, value] : entry.radar[chart])
            top = std::max(top, value);
        entry.radar_strongest[chart] = 0;
        for (const auto& [axis, value] : entry.radar[chart]) {
            // Axes that tie all get their bit: Notes 80, Peak 95 and Tricky 95 give bits 1 and 3,
            // which is 10. A chart without radar values keeps 0.
            if (value == top)
                entry.radar_strongest[chart] |= 1u << static_cast<int>(axis);
        }
    }
}
