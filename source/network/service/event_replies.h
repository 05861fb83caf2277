#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace platform {
class PropertyNode;
}

// What the load and the event save bring for the player-data panel and the total result. Main thread only.

struct WeeklyMusicRanking {
    enum class State { None = 0, Requested = 1, Filled = 2 };
    struct Entry {
        int week_id = 0;
        int music_id = 0;
        int music_type = 0;
        std::uint32_t exscore = 0;
        int rank = 0;
    };

    /// Has no effect unless the state is None.
    void MarkRequested();
    /// An answer that was not asked for empties the list.
    void Read(platform::PropertyNode reply);

    State state = State::None;
    std::vector<Entry> entries;
};

namespace network {

struct RankingValue {
    int rankingId = 0;
    std::int64_t value = 0;
    int rank = 0;
};

struct EventReplies {
    /// A progress node's values, by name.
    using Progress = std::map<std::string, std::string, std::less<>>;

    std::vector<RankingValue> rankings;
    int currentTickets = 0;
    int addedTickets = 0;
    int factoryPoints = 0;
    int factoryTickets = 0;
    int addedFactoryPoints = 0;
    int addedFactoryTickets = 0;
    WeeklyMusicRanking weeklyMusic;
    Progress pbInflux;
    Progress pbcInflux;
};
EventReplies& GetEventReplies();

}  // namespace network

void ReadRankingValues(platform::PropertyNode reply);
void ReadTicketValues(platform::PropertyNode reply);
void ReadFactoryPointValues(platform::PropertyNode reply);
// These take the progress node, which may be absent.
void ReadPbInfluxProgress(platform::PropertyNode progress);
void ReadPbcInfluxProgress(platform::PropertyNode progress);
