/*
 * Decides from the music data, the courses and the event parameters whether a chart meets a
 * mission's condition, without any play result. IsChartOfMission picks the test by kind. The chart
 * number matters only for the radar, title and artist, which are false when it is out of range.
 */
#include "gamedata/adventure/mission_charts.h"

#include <algorithm>

#include "gamedata/course/skill_courses.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "gamedata/switches/event_params.h"

namespace PawletAdventure {

namespace {

constexpr int kBitsPerWord = 32;
constexpr int kBpmScale = 100;

bool HasBit(std::uint32_t bits, int value) {
    // Values outside 0 to 31 are turned away before the shift, which would be undefined for them.
    return value >= 0 && value < kBitsPerWord && ((bits >> value) & 1u) != 0;
}

}  // namespace

bool IsCourseMusic(int musicId) {
    const auto& courses = gamedata::GameData<CSkillAnalyzerCourseData>();
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (courses.IsCourseChart(musicId, chart))
            return true;
    }
    return false;
}

bool IsChartOfMission(MissionKind kind, int value, std::string_view text, const MusicInfoEntry& music, int chart) {
    const bool chartSlot = chart >= 0 && chart < gamedata::kChartCount;
    switch (kind) {
        // The remainder keeps the shift below 32, so a value of 33 tests bit 1.
        case MissionKind::Genre: return ((music.genre >> (static_cast<unsigned>(value) % kBitsPerWord)) & 1u) != 0;
        case MissionKind::StrongestRadarAxis: return chartSlot && HasBit(music.radar_strongest[chart], value);
        case MissionKind::Contest:
            return std::ranges::find(music.tags, static_cast<std::uint32_t>(value)) != music.tags.end();
        case MissionKind::Edition: return music.version == value;
        case MissionKind::SkillAnalyzerMusic: return IsCourseMusic(music.id);
        case MissionKind::TitleContains: return chartSlot && ChartTitleContains(music, chart, text);
        case MissionKind::ArtistContains: return chartSlot && ChartArtistContains(music, chart, text);
        // Dividing by 100 drops the fraction: a bpm_max of 17999 becomes 179 and misses a limit of
        // 180, while in the next case a bpm_min of 13099 becomes 130 and meets a limit of 130.
        case MissionKind::MaxBpmAtLeast: return value <= static_cast<int>(music.bpm_max / kBpmScale);
        case MissionKind::MinBpmAtMost: return value >= static_cast<int>(music.bpm_min / kBpmScale);
        case MissionKind::BpmChanges: return music.bpm_min != music.bpm_max;
        case MissionKind::BeginnerFolder: return EventParamContains(EventSwitchId::BEGINNER_MUSIC_FOLDER, music.id);
        default: return false;
    }
}

}  // namespace PawletAdventure
