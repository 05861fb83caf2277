#pragma once

#include <deque>
#include <span>
#include <string>

#include "host/media/types.h"

struct ExtendEntry;

namespace scene {

inline constexpr int kExtendTypeMovie = 21;

}  // namespace scene

struct MovieEntry {
    std::string moviePath;
    std::string soundPath;  ///< Empty for a silent movie.
};

namespace scene {

/// The service's movies whose file exists, in its order. An entry with a name that leaves its folder is left out.
std::deque<MovieEntry> ListAttractMovies(std::span<const ExtendEntry> entries);

/// How a movie lies in the middle of the main screen.
struct MoviePlacement {
    float scale;          ///< All of it shows.
    float backdropScale;  ///< It covers the screen.
    int top;
    int bottom;
};

MoviePlacement PlaceMovie(media::Size size);

}  // namespace scene
