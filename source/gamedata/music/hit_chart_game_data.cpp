/*
 * Sorts the service's hits into the overall list and the genre lists, in the order in which they
 * arrive. Nothing is cleared first, so a second reply continues the lists until ClearLists or
 * Reset is called.
 */
#include "gamedata/music/hit_chart_game_data.h"

#include "gamedata/music/chart_availability.h"
#include "platform/property.h"

namespace {

/// The genres of the lists that follow the overall one.
constexpr std::uint32_t kListGenres[CHitChartGameData::kListCount - 1] = {1,  2,   4,  8,
                                                                          16, 128, 32, gamedata::kNoGenreMask};

}  // namespace

bool CHitChartGameData::ReadHitChart(platform::PropertyNode reply) {
    for (platform::PropertyNode hit : reply.All("hit")) {
        for (platform::PropertyNode node : hit.All("d")) {
            const MusicInfoEntry* music = FindMusic(node.Get("id"));
            if (!music)
                continue;
            for (int index = 0; index < kListCount; ++index) {
                HitChartList& list = m_lists[index];
                // List 0 takes every known music; list 1 uses the first mask, hence the index less
                // one.
                const bool belongs =
                    index == kOverallList || gamedata::MatchesGenre(music->genre, kListGenres[index - 1]);
                // Each list fills up on its own. The rank is the size before the push, so a music
                // can have rank 2 overall and 0 in its genre.
                if (belongs && list.size() < kMaxListLength)
                    list.push_back({music->id, node.Get<std::uint32_t>("cnt"), static_cast<int>(list.size())});
            }
        }
    }
    return true;
}
