/*
 * Lists the builder's planners, each with the folder of its code, in the order that the plan
 * relies on. Two entries may share a folder, as those of the fonts and the graphics do. For a
 * folder without layouts PlanPackages adds nothing when the plan already has a job under the
 * package's path, so it would not notice a job added after it.
 */
#include "tools/content/kinds.h"

#include "tools/content/banks/banks.h"
#include "tools/content/cards/cards.h"
#include "tools/content/characters/characters.h"
#include "tools/content/charts/charts.h"
#include "tools/content/fonts/fonts.h"
#include "tools/content/fonts/picture_glyphs.h"
#include "tools/content/graphics/packages.h"
#include "tools/content/graphics/pictures.h"
#include "tools/content/jackets/jackets.h"
#include "tools/content/movies/movies.h"
#include "tools/content/names/word_lists.h"
#include "tools/content/tables/tables.h"
#include "tools/content/tracks/tracks.h"
#include "tools/content/waves/waves.h"

namespace content {

std::span<const SourceKind> SourceKinds() {
    // Static, because the returned span only points at the array, which has to outlast the call.
    static constexpr SourceKind kKinds[] = {
        {"tools/content/tables", PlanTables},
        {"tools/content/fonts", PlanFonts},
        {"tools/content/fonts", PlanPictureGlyphs},
        {"tools/content/names", PlanWordLists},
        {"tools/content/graphics", PlanPictures},
        {"tools/content/banks", PlanBanks},
        {"tools/content/tracks", PlanTracks},
        {"tools/content/charts", PlanCharts},
        {"tools/content/waves", PlanWaves},
        {"tools/content/jackets", PlanJackets},
        {"tools/content/cards", PlanCards},
        {"tools/content/movies", PlanMovies},
        {"tools/content/characters", PlanCharacters},
        // Last, because it fills in the packages that nothing else makes.
        {"tools/content/graphics", PlanPackages},
    };
    return kKinds;
}

}  // namespace content
