#include "gamedata/music/chart_faults.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::set<gamedata::MusicChartKey> g_unplayable;

}  // namespace

namespace gamedata {

void SetUnplayableCharts(std::set<MusicChartKey> charts) {
    const std::scoped_lock lock(g_mutex);
    g_unplayable = std::move(charts);
}

void MarkChartUnplayable(int musicId, int chart) {
    const std::scoped_lock lock(g_mutex);
    g_unplayable.insert({musicId, chart});
}

bool IsChartPlayable(int musicId, int chart) {
    const std::scoped_lock lock(g_mutex);
    return !g_unplayable.contains({musicId, chart});
}

}  // namespace gamedata
