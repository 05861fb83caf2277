/*
 * Turns the service's movie entries into playable paths, in their order, and works out where a
 * movie and its backdrop go on the main screen.
 */
#include "scene/attract/movie_list.h"

#include <algorithm>

#include "gamedata/service/extend_game_data.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/text/code_page.h"

namespace scene {

std::deque<MovieEntry> ListAttractMovies(std::span<const ExtendEntry> entries) {
    std::deque<MovieEntry> movies;
    for (const ExtendEntry& entry : entries) {
        const std::string folder = "/data/movie/" + std::to_string(static_cast<int>(entry.extend_id)) + "/";
        const std::string movie = platform::SjisToUtf8(entry.param_str_1);
        const std::string sound = platform::SjisToUtf8(entry.param_str_2);
        // One bad path drops the whole entry. Only the movie file must exist; a sound file is not
        // looked for here.
        if (platform::IsSafeRelativePath(movie) && (sound.empty() || platform::IsSafeRelativePath(sound)) &&
            FileExists(folder + movie))
            movies.push_back({folder + movie, sound.empty() ? "" : folder + sound});
    }
    return movies;
}

MoviePlacement PlaceMovie(media::Size size) {
    const auto height = static_cast<float>(size.height);
    // The smaller ratio fits the whole movie on the screen, the larger covers the screen: 0.5 and
    // 1.5 give fit 0.5 and cover 1.5.
    const auto [fit, cover] = std::minmax(
        {platform::kMainScreenWidth / static_cast<float>(size.width), platform::kMainScreenHeight / height});
    const int halfHeight = static_cast<int>(height * fit * 0.5f);
    return {fit, cover, platform::kMainScreenHeight / 2 - halfHeight, platform::kMainScreenHeight / 2 + halfHeight};
}

}  // namespace scene
