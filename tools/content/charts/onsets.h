#pragma once

#include <optional>
#include <vector>

#include "tools/content/charts/demands.h"
#include "tools/content/score/score.h"

namespace content {

/// What in the music a passage follows.
enum class Focus { Tune, Beat, Run };

/// A moment at which something is heard to begin. Notes and the corners of lasers lie only on these.
struct Onset {
    int tick = 0;
    double seconds = 0;
    double weight = 0;         ///< How much a listener would want to play it.
    std::optional<int> pitch;  ///< Of the line that is followed, if that has a note here.
    int length = 0;            ///< Of that note.
    bool isSnare = false;
    bool isCrash = false;
};

/// The onsets from `from` up to `to` that the level's rhythms allow, the weightiest first.
std::vector<Onset> RankOnsets(const Score& score, int from, int to, Focus focus, const Demands& demands);

/// At most `count` of the ranked onsets, none within `gap` seconds of a weightier one; still ranked.
std::vector<Onset> Thin(const std::vector<Onset>& ranked, size_t count, double gap);

/// Where a pitch lies among those of the onsets: 0 when all are higher, 1 when all are lower.
double HeightAmong(int pitch, const std::vector<Onset>& onsets);

}  // namespace content
