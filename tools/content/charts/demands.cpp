/*
 * Turns a level into its demands by drawing straight lines between the rows of a table of
 * milestone levels.
 */
#include "tools/content/charts/demands.h"

#include <algorithm>
#include <cmath>

namespace content {
namespace {

// clang-format off
constexpr Demands kMilestones[] = {
    // level notes chords  note   hand   lane  corner reach
    {1,      0.8,  0.00,   0.60,  0.60,  0.60, 1.50,  0.70},
    {5,      2.0,  0.05,   0.28,  0.30,  0.33, 0.78,  0.50},
    {10,     4.0,  0.12,   0.15,  0.17,  0.25, 0.48,  0.38},
    {15,     7.0,  0.18,   0.08,  0.13,  0.19, 0.29,  0.27},
    {18,    10.2,  0.22,   0.07,  0.08,  0.15, 0.19,  0.22},
    {20,    13.5,  0.26,   0.06,  0.07,  0.14, 0.14,  0.20},
};
// clang-format on

}  // namespace

Demands DemandsOf(int level) {
    // The first and last rows are left out of the search, so `above` has a row before it and is
    // itself a row even for level 20. Level 12 falls between 10 and 15 with a share of 0.4, which
    // gives 4 + 0.4 * 3 = 5.2 notes a second.
    const Demands* above =
        std::ranges::lower_bound(std::begin(kMilestones) + 1, std::end(kMilestones) - 1, level, {}, &Demands::level);
    const Demands* below = above - 1;
    const double share = static_cast<double>(level - below->level) / (above->level - below->level);
    // A field missing from the list below stays 0.
    Demands demands{level};
    for (const auto field : {&Demands::notesPerSecond, &Demands::chordShare, &Demands::noteGap, &Demands::handGap,
                             &Demands::laneGap, &Demands::cornerGap, &Demands::reachGap})
        demands.*field = std::lerp(below->*field, above->*field, share);
    return demands;
}

}  // namespace content
