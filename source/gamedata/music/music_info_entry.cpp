#include "gamedata/music/music_info_entry.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int kMaxDemoPriority = 2;
constexpr std::uint32_t kBpmLimit = 200000;
constexpr std::uint16_t kMaxVolume = 127;
constexpr std::uint16_t kFallbackVolume = 64;
constexpr int kMaxPrice = 9999;

constexpr bool IsOutside(int value, int highest) {
    return value < 0 || value > highest;
}

void ValidateCharts(MusicInfoEntry& entry) {
    for (int chart = 0; chart < kChartCount; ++chart) {
        if (!IsChartLevel(entry.level[chart]))
            entry.level[chart] = kNoLevel;
        if (entry.limited[chart] > LimitedType::Open)
            entry.limited[chart] = LimitedType::Unavailable;
        entry.price[chart] = std::clamp(entry.price[chart], kUseDefaultPrice, kMaxPrice);
    }
    // A fourth-tier chart takes its name from its edition, so it needs both.
    if (entry.level[kChartFourthTier] == kNoLevel || entry.orv_ver == kNoEdition) {
        entry.level[kChartFourthTier] = kNoLevel;
        entry.orv_ver = kNoEdition;
    }
}

}  // namespace

LimitedType ConvertLimitedCode(std::uint32_t code) {
    constexpr LimitedType kTypes[] = {LimitedType::UnlockRequired, LimitedType::Unavailable,
                                      LimitedType::UnlockRequired, LimitedType::Open, LimitedType::CardPlayersOnly};
    return code < std::size(kTypes) ? kTypes[code] : LimitedType::Unavailable;
}

void ValidateMusicEntry(MusicInfoEntry& entry) {
    if (entry.id != kTutorialMusicId && !IsTableMusicId(entry.id))
        entry.id = kNoMusic;
    if (IsOutside(entry.version, kLatestEdition))
        entry.version = kLatestEdition;
    if (entry.orv_ver != kNoEdition && IsOutside(entry.orv_ver, kLatestEdition))
        entry.orv_ver = kLatestEdition;
    entry.genre &= kAllGenreBits;
    if (IsOutside(entry.bg_no, kBackgroundCount - 1))
        entry.bg_no = kFallbackBackground;
    if (entry.demo_pri != kDemoPriorityUnset && IsOutside(entry.demo_pri, kMaxDemoPriority))
        entry.demo_pri = 0;
    if (entry.bpm_min >= kBpmLimit)
        entry.bpm_min = 0;
    if (entry.bpm_min > entry.bpm_max || entry.bpm_max >= kBpmLimit)
        entry.bpm_max = entry.bpm_min;
    if (entry.volume > kMaxVolume)
        entry.volume = kFallbackVolume;
    ValidateCharts(entry);
}

void UpdateRadarStrongest(MusicInfoEntry& entry) {
    for (int chart = 0; chart < kChartCount; ++chart) {
        std::uint32_t top = 0;
        for (const auto& [axis, value] : entry.radar[chart])
            top = std::max(top, value);
        entry.radar_strongest[chart] = 0;
        for (const auto& [axis, value] : entry.radar[chart]) {
            if (value == top)
                entry.radar_strongest[chart] |= 1u << static_cast<int>(axis);
        }
    }
}
