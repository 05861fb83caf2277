#pragma once

#include <string>

namespace scene {

/// The title that music select shows for a chart: the database's, or the chart's own where it has one.
std::string GetMusicTitle(int musicId, int chart);
std::string GetMusicArtist(int musicId, int chart);

}  // namespace scene
