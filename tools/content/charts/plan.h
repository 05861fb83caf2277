#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tools/content/frame/xml.h"
#include "tools/content/score/score.h"

namespace content {

/// What the hands do for some bars. docs/music.md describes each.
enum class Figure { Rest, Chips, Taps, Tune, Beat, Run, Holds, Fx, Sweep, Trace, Slam, Saw, Twin, Cross };

constexpr bool IsLaserFigure(Figure figure) {
    return figure >= Figure::Sweep;
}

/// The effect after the shared ones: an fx hold on it plays the song's own effect track (its "own-effect").
inline constexpr char kOwnEffectWord[] = "own";

/// The effects and movements that all charts share: content/music/charting.xml.
struct Vocabulary {
    std::vector<Element> filters, effects, moves;

    explicit Vocabulary(Job& job);
};

/// A figure in its place in a song. It is the same for all of the song's charts.
struct Passage {
    Figure figure = Figure::Rest;
    int from = 0, to = 0;  ///< Ticks.
    double energy = 1;     ///< Scales the number of notes.
    bool isMirrored = false;
    bool isWide = false;
    int spin = 0, spinLength = 0;       ///< As a Corner's.
    std::optional<int> filter, effect;  ///< Indexes into the vocabulary.
};

/// A movement of the camera or the lanes over a whole section.
struct Staging {
    const Section* section = nullptr;
    const Element* move = nullptr;
};

/// What a section shows behind the lane: rows of special controls and post effects, the same in every chart.
struct Scenery {
    const Section* section = nullptr;
    const Element* scene = nullptr;
};

struct ChartPlan {
    std::vector<Passage> passages;
    std::vector<Staging> stagings;
    std::vector<Scenery> sceneries;
};

/// Reads the <section> and <scene> elements of a song.xml. The result points into the score and the vocabulary.
ChartPlan ReadChartPlan(const Element& song, const Score& score, const Vocabulary& vocabulary);

}  // namespace content
