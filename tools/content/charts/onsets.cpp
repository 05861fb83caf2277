/*
 * Finds the moments at which the music's notes begin and ranks them by how much they deserve to be
 * played. RankOnsets walks the notes in tick order, merges those at one tick into an Onset, adds
 * the weights of their roles to that of its place in the bar, and sorts. Thin relies on that
 * order, since it keeps whatever comes first.
 */
#include "tools/content/charts/onsets.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string_view>

namespace content {
namespace {

/// By Focus. Roles that are not here, such as a pad or a riser, have no clear beginning.
const std::map<std::string_view, std::array<double, 3>> kRoleWeights = {
    {"lead", {6, 1, 1}},        {"arp", {0.6, 0.4, 4}},   {"kick", {1.5, 4, 1}},     {"snare", {1.8, 4.5, 1.2}},
    {"tom", {2, 4, 2}},         {"crash", {3, 3, 3}},     {"bass", {0.7, 1.5, 0.5}}, {"chords", {1, 1.5, 0.5}},
    {"counter", {1.5, 0.6, 1}}, {"hat", {0.2, 0.5, 0.3}}, {"open", {0.3, 0.8, 0.3}},
};

// Runs from coarse to fine: RankOnsets compares the values and indexes kDivisionWeights with them.
enum Division { kBar, kHalfBar, kBeat, kEighth, kFiner };
constexpr double kDivisionWeights[] = {4, 3, 2, 1, 0};

Division DivisionOf(int tick, const Section& section) {
    const int inBar = (tick - section.startTick) % section.BarTicks();
    if (inBar == 0)
        return kBar;
    if (inBar % kTicksPerQuarter == 0)
        return inBar * 2 == section.BarTicks() ? kHalfBar : kBeat;
    // With 48 ticks to a quarter, 24 is an eighth and 16 a triplet, both kEighth; 12 is finer.
    return inBar % (kTicksPerQuarter / 2) == 0 || inBar % (kTicksPerQuarter / 3) == 0 ? kEighth : kFiner;
}

void Hear(Onset& onset, const Note& note, Focus focus) {
    // The role must be in kRoleWeights, or at() throws; RankOnsets skips the others first.
    onset.weight += kRoleWeights.at(note.role)[static_cast<int>(focus)] * std::min(note.velocity, 1.0f);
    onset.isSnare |= note.role == "snare" && note.velocity >= 1;
    onset.isCrash |= note.role == "crash";
    if (focus != Focus::Beat && note.role == (focus == Focus::Tune ? "lead" : "arp")) {
        onset.pitch = note.pitch;
        onset.length = note.length;
    }
}

}  // namespace

std::vector<Onset> RankOnsets(const Score& score, int from, int to, Focus focus, const Demands& demands) {
    const Division finest = demands.HasSixteenths() ? kFiner : demands.HasEighths() ? kEighth : kBeat;
    // Beginners keep to the pulse; later the syncopations of the music win.
    const double pulse = 2 - 1.5 * demands.level / kHighestLevel;

    std::vector<Onset> onsets;
    std::set<std::string_view> heard;
    for (auto note = std::ranges::lower_bound(score.notes, from, {}, &Note::tick);
         note != score.notes.end() && note->tick < to; ++note) {
        const Division division = DivisionOf(note->tick, score.SectionAt(note->tick));
        if (division > finest || !kRoleWeights.contains(note->role))
            continue;
        if (onsets.empty() || onsets.back().tick != note->tick) {
            // For Tune at full velocity, a kick on the bar line outweighs a lead on an eighth at
            // level 1 (9.2 to 7.9), but loses at the highest (3.5 to 6.5).
            onsets.push_back({note->tick, score.Seconds(note->tick), kDivisionWeights[division] * pulse});
            heard.clear();
        }
        // A role counts once per tick, so a chord weighs no more than a single note and its first
        // note gives the pitch.
        if (heard.insert(note->role).second)
            Hear(onsets.back(), *note, focus);
    }
    // Stable, so of equal weights the earlier onset stays first.
    std::ranges::stable_sort(onsets, std::greater(), &Onset::weight);
    return onsets;
}

std::vector<Onset> Thin(const std::vector<Onset>& ranked, size_t count, double gap) {
    std::vector<Onset> kept;
    for (const Onset& onset : ranked) {
        const auto isNear = [&](const Onset& other) { return std::abs(other.seconds - onset.seconds) < gap; };
        if (kept.size() < count && std::ranges::none_of(kept, isNear))
            kept.push_back(onset);
    }
    return kept;
}

double HeightAmong(int pitch, const std::vector<Onset>& onsets) {
    const auto lower = std::ranges::count_if(onsets, [&](const Onset& o) { return o.pitch && *o.pitch < pitch; });
    // An empty pitch compares below every number, so it needs no check here, unlike above.
    const auto higher = std::ranges::count_if(onsets, [&](const Onset& o) { return o.pitch > pitch; });
    // Equal pitches count on neither side: 3 lower and 1 higher give 0.75.
    return lower + higher == 0 ? 0.5 : static_cast<double>(lower) / static_cast<double>(lower + higher);
}

}  // namespace content
