#include "gamedata/music/chart_faults.h"

#include <atomic>
#include <mutex>

namespace {

std::mutex g_mutex;
std::set<gamedata::MusicChartKey> g_unplayable;
/// Whether the list holds anything: every list of charts asks about each of them, and the list is nearly always empty.
std::atomic<bool> g_anyUnplayable = false;

}  // namespace

namespace gamedata {

void SetUnplayableCharts(std::set<MusicChartKey> charts) {
    const std::scoped_lock lock(g_mutex);
    g_unplayable = std::move(charts);
    g_anyUnplayable = !g_unplayable.empty();
}

void MarkChartUnplayable(int musicId, int chart) {
    const std::scoped_lock lock(g_mutex);
    g_unplayable.insert({musicId, chart});
    g_anyUnplayable = true;
}

bool IsChartPlayable(int musicId, int chart) {
    if (!g_anyUnplayable)
        return true;
    const std::scoped_lock lock(g_mutex);
    return !g_unplayable.contains({musicId, chart});
}

}  // namespace gamedata
