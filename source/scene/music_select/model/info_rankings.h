#pragma once

#include <array>
#include <string>

#include "gamedata/player/rival_game_data.h"
#include "scene/music_select/model/chart_selection.h"

namespace MusicSelect {

/// What the chart info's ranking table shows: the area's and the store's top, the player among the rivals, and the
/// average of the player's skill level. Scores are EX scores when the player asks for them.
struct InfoRankings {
    struct Row {
        std::string name;
        /// The EX score or the score, as shown.
        int score = 0;
        int exScore = 0;
        int clear = 0;
        bool own = false;
        bool shown = false;
    };

    bool ex = false;
    Row area;
    Row store;
    bool areaTopIsOwn = false;
    bool storeTopIsOwn = false;
    /// The player's own line first, then the rivals in their order.
    std::array<Row, std::tuple_size_v<RivalChartRanking>> rivals;
    bool averageShown = false;
    std::string averageName;
    int averageScore = 0;
    int averageExScore = 0;
};

InfoRankings DecideInfoRankings(const ChartSelection& chart, bool ex);

}  // namespace MusicSelect
