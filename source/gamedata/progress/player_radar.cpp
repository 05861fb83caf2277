#include "gamedata/progress/player_radar.h"

#include <algorithm>
#include <numeric>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "host/zel/log.h"

namespace PlayerRadarUtility {
namespace {

constexpr std::size_t kCountedMusics = 50;
constexpr std::uint64_t kFullRadar = 20000;

/// The score earns three quarters of a chart's value and the EX score the last one.
constexpr std::uint64_t kScoreDivisor = 40'000'000;
constexpr std::int64_t kFullExShare = 1000;
constexpr std::uint32_t kExDivisor = 4000;

/// In thousandths. The easier the chart, the more each missing EX point costs.
std::uint32_t ExShare(int level, int maximum, std::uint32_t exScore) {
    if (maximum <= 0 || exScore > static_cast<std::uint32_t>(maximum))
        return 0;
    const std::int64_t costPerPoint = std::int64_t{2} << std::max(gamedata::kMaxChartLevel + 1 - level, 1) / 2;
    return static_cast<std::uint32_t>(std::max<std::int64_t>(kFullExShare - costPerPoint * (maximum - exScore), 0));
}

std::uint32_t Normalised(std::uint32_t sum) {
    return static_cast<std::uint32_t>(sum * kFullRadar / CMusicInfoGameData::kRadarMaximum);
}

}  // namespace

gamedata::RadarMap CalcChartRadar(int musicId, int chart, std::uint32_t score, std::uint32_t exScore) {
    const MusicInfoEntry* music = FindMusic(musicId);
    if (!music || !gamedata::IsChartSlot(chart) || gamedata::IsLevelCapExempt(musicId) ||
        musicId == gamedata::kGeneratedMusicId)
        return {};
    const int level = gamedata::IsChartLevel(music->level[chart]) ? music->level[chart] : gamedata::kNoLevel;
    const std::uint32_t percent = std::min(2 * (level + 31), 100);
    const std::uint32_t exShare = ExShare(level, music->max_exscore[chart], exScore);

    gamedata::RadarMap values = music->radar[chart];
    for (int axis = 0; axis < gamedata::kRadarAxisCount; ++axis) {
        std::uint32_t& value = values[static_cast<RadarAxis>(axis)];
        const std::uint64_t earned = std::uint64_t{value} * score * 3 / kScoreDivisor + value * exShare / kExDivisor;
        value = static_cast<std::uint32_t>(std::min<std::uint64_t>(value, earned)) * percent;
    }
    return values;
}

void UpdatePlayerRadar() {
    std::array<std::vector<std::uint32_t>, gamedata::kRadarAxisCount> bests;
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        if (!gamedata::IsTableMusicId(music->id))
            continue;
        for (auto& values : bests)
            values.push_back(0);
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            const ChartRecord& record = *gamedata::GameData<CMusicRecordGameData>().GetChartRecord(music->id, chart);
            for (int axis = 0; axis < gamedata::kRadarAxisCount; ++axis)
                bests[axis].back() = std::max(bests[axis].back(), record.radarPoints[axis]);
        }
    }

    PlayerInfo& player = gamedata::GetPlayerInfo();
    for (int axis = 0; axis < gamedata::kRadarAxisCount; ++axis) {
        std::vector<std::uint32_t>& values = bests[axis];
        const std::size_t counted = std::min(values.size(), kCountedMusics);
        std::ranges::partial_sort(values, values.begin() + counted, std::greater());
        values.resize(counted);
        const std::uint32_t sum = player.radarSums[axis] = std::accumulate(values.begin(), values.end(), 0u);
        player.radarThresholds[axis] = values.empty() ? 0 : values.back();
        zel_log_misc("[PlayerRadarUtility]", "PlayerRadarSum: %d, %d / %d", axis, sum, Normalised(sum));
    }
}

gamedata::RadarMap GetPlayerRadar() {
    gamedata::RadarMap radar;
    for (int axis = 0; axis < gamedata::kRadarAxisCount; ++axis)
        radar[static_cast<RadarAxis>(axis)] = Normalised(gamedata::GetPlayerInfo().radarSums[axis]);
    return radar;
}

bool IsChartInPlayerRadarTop(RadarAxis axis, int musicId, int chart) {
    const ChartRecord* record = gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);
    const auto index = static_cast<std::size_t>(axis);
    return record && FindMusic(musicId) && record->radarPoints.at(index) != 0 &&
           record->radarPoints[index] >= gamedata::GetPlayerInfo().radarThresholds[index];
}

}  // namespace PlayerRadarUtility
