#pragma once

#include "tools/content/frame/job.h"

namespace content {

/// Each folder movies/N gives /data/movie/N: movie.mp4 from the symbol "movie" of its layout.xml, played once through,
/// and sound.s3v from its score.xml.
void PlanMovies(Plan& plan);

}  // namespace content
