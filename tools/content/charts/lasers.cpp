#include "tools/content/charts/lasers.h"

#include <algorithm>
#include <cmath>

#include "tools/content/charts/onsets.h"

namespace content {
namespace {

/// Places count from the hand's own edge until a laser is given to a hand.
using Path = std::vector<Corner>;

/// Faster than this a full crossing is a blur, so the laser turns sooner. In lane widths a second.
constexpr double kFastestCrossing = 2.5;
constexpr double kPlaceStep = 0.25;

double Snapped(double place) {
    return std::round(place / kPlaceStep) * kPlaceStep;
}

Figure Eased(Figure figure, const Demands& demands) {
    const bool needsTwo = figure == Figure::Twin || figure == Figure::Cross;
    const bool needsSlams = figure == Figure::Slam || figure == Figure::Saw;
    return (needsTwo && !demands.HasTwoLasers()) || (needsSlams && !demands.HasSlams()) ? Figure::Sweep : figure;
}

/// How far a laser gets between two onsets.
double Reach(const Onset& from, const Onset& to) {
    return std::clamp(Snapped((to.seconds - from.seconds) * kFastestCrossing), kPlaceStep, 1.0);
}

/// Back and forth, turning on every onset.
Path SweepPath(const std::vector<Onset>& turns) {
    Path path = {{turns[0].tick, 0}};
    for (size_t i = 1; i < turns.size(); ++i) {
        const double step = Reach(turns[i - 1], turns[i]) * (i % 2 == 1 ? 1 : -1);
        path.push_back({turns[i].tick, std::clamp(path.back().place + step, 0.0, 1.0)});
    }
    return path;
}

/// Outwards as the tune rises. Without a tune it is a sweep.
Path TracePath(const std::vector<Onset>& turns) {
    Path path = SweepPath(turns);
    for (size_t i = 1; i < turns.size(); ++i) {
        const double last = path[i - 1].place, reach = Reach(turns[i - 1], turns[i]);
        const double wanted = turns[i].pitch ? Snapped(HeightAmong(*turns[i].pitch, turns)) : last < 0.5 ? 1 : 0;
        path[i].place = std::clamp(wanted, last - reach, last + reach);
    }
    return path;
}

/// Straight, with a slam on every onset.
Path SlamPath(const std::vector<Onset>& turns) {
    constexpr double kPlaces[] = {0, 1, 0, 0.75, 0.25, 1};
    Path path;
    for (size_t i = 0; i < turns.size(); ++i) {
        for (const size_t end : {i, i + 1})
            path.push_back({turns[i].tick, kPlaces[end % std::size(kPlaces)]});
    }
    return path;
}

/// Out to the next onset, and back with a slam.
Path SawPath(const std::vector<Onset>& turns) {
    Path path = {{turns[0].tick, 0}};
    for (size_t i = 1; i < turns.size(); ++i) {
        path.push_back({turns[i].tick, Reach(turns[i - 1], turns[i])});
        path.push_back({turns[i].tick, 0});
    }
    return path;
}

Path PathOf(Figure figure, const std::vector<Onset>& turns) {
    switch (figure) {
        case Figure::Trace: return TracePath(turns);
        case Figure::Slam: return SlamPath(turns);
        case Figure::Saw:
        case Figure::Cross: return SawPath(turns);
        default: return SweepPath(turns);
    }
}

/// The lanes spin on a slam, so a path that ends without one gets one.
void EndWithSpin(Path& path, const Passage& passage) {
    if (path[path.size() - 2].tick != path.back().tick)
        path.push_back({path.back().tick, path.back().place < 0.5 ? 1.0 : 0.0});
    path[path.size() - 2].spin = passage.spin;
    path[path.size() - 2].spinLength = passage.spinLength;
}

Laser MakeLaser(Path path, Hand hand, const Passage& passage, const Demands& demands) {
    for (Corner& corner : path)
        corner.place = hand == kLeft ? corner.place : 1 - corner.place;
    return {hand, std::move(path), passage.isWide && demands.HasWideLasers(), passage.filter.value_or(-1) + 1,
            passage.effect};
}

/// The onsets at which a passage's lasers turn, in order.
std::vector<Onset> TurnsOf(const Score& score, const Passage& passage, Figure figure, const Demands& demands) {
    // Slams are harder than turns, and one hand has the buttons to think of as well.
    const double gap =
        demands.cornerGap * (figure == Figure::Slam || figure == Figure::Saw ? 1.25 : 1) / passage.energy;
    // The last beat is left for the hands to change over.
    const std::vector<Onset> ranked = RankOnsets(score, passage.from, passage.to - kTicksPerQuarter + 1,
                                                 figure == Figure::Trace ? Focus::Tune : Focus::Beat, demands);
    std::vector<Onset> turns = Thin(ranked, ranked.size(), gap);
    if (turns.size() < 2)
        turns = Thin(ranked, 2, gap / 2);
    std::ranges::sort(turns, {}, &Onset::tick);
    return turns;
}

}  // namespace

std::vector<Laser> DrawLasers(const Score& score, const ChartPlan& plan, const Demands& demands) {
    std::vector<Laser> lasers;
    Hand hand = kLeft;
    for (const Passage& passage : plan.passages) {
        if (!IsLaserFigure(passage.figure))
            continue;
        const Figure figure = Eased(passage.figure, demands);
        const std::vector<Onset> turns = TurnsOf(score, passage, figure, demands);
        if (turns.size() < 2)
            continue;

        Path path = PathOf(figure, turns);
        if (figure == Figure::Twin || figure == Figure::Cross) {
            lasers.push_back(MakeLaser(path, Other(hand), passage, demands));
            lasers.back().drivenEffect.reset();
        }
        if (passage.spin != 0 && demands.HasSpins())
            EndWithSpin(path, passage);
        lasers.push_back(MakeLaser(path, hand, passage, demands));
        hand = Other(hand);
    }
    return lasers;
}

}  // namespace content
