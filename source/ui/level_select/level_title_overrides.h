#pragma once

#include <string_view>

namespace MusicSelect {

/// Title and artist that replace the database's for a chart, wherever music select names it.
struct LevelTitleOverride {
    int musicId;
    int chart;
    std::string_view title;  ///< Code page 932, decorated-text ready.
    std::string_view artist;
};

/// Null for a chart without one.
const LevelTitleOverride* FindLevelTitleOverride(int musicId, int chart);

}  // namespace MusicSelect
