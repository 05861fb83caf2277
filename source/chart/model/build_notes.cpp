#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <span>
#include <tuple>
#include <utility>

#include "chart/model/chart_clock.h"
#include "chart/model/fumen_data_from_nyl_file.h"

namespace Game {
namespace {

using NYLTYPES::LaserPoint;
using NYLTYPES::LaserPointKind;
using NYLTYPES::NylData;
using NYLTYPES::SpControlType;

/// A track and the lane or side that it is played on.
struct TrackUse {
    NYLTYPES::TrackIndex track;
    int32_t lane;
};

constexpr TrackUse kButtonTracks[] = {
    {NYLTYPES::kTrackFxL, kLaneFxL}, {NYLTYPES::kTrackFxR, kLaneFxR}, {NYLTYPES::kTrackBtA, kLaneBtA},
    {NYLTYPES::kTrackBtB, kLaneBtB}, {NYLTYPES::kTrackBtC, kLaneBtC}, {NYLTYPES::kTrackBtD, kLaneBtD},
};
constexpr TrackUse kLaserTracks[] = {{NYLTYPES::kTrackLeftLaser, kSideLeft}, {NYLTYPES::kTrackRightLaser, kSideRight}};

/// A laser that moves no further than this is drawn and judged as standing still.
constexpr float kSnapDistance = 0.02068504f;
/// From this version curves are written as runs of close or flagged points, which must not snap.
constexpr int32_t kCurvedLaserVersion = 12;
constexpr int64_t kCurveTickDistance = 3;

/// Indexed by the row's shape field.
constexpr std::array<int32_t, 8> kShapeCodes = {0, 1, 3, 2, 4, 5, 6, 7};

struct PlayKey {
    float time;
    int32_t lane;
};

/// Sorts by time, then lane, then the order so far, and numbers the notes from `firstId`.
/// "The same time" is not transitive, so it cannot be the sort's comparison: the notes are sorted by
/// exact time, and then each run that has the same time as its first note is sorted by lane.
template <typename Note, typename KeyOf>
void SortAndNumber(std::vector<Note>& notes, int32_t firstId, KeyOf keyOf) {
    struct Entry : PlayKey {
        size_t index;
    };
    std::vector<Entry> entries;
    entries.reserve(notes.size());
    for (const Note& note : notes)
        entries.push_back({keyOf(note), entries.size()});

    // A merge sort, since the notes come as a few long runs that are in order already.
    std::ranges::stable_sort(entries, {}, &Entry::time);
    for (auto first = entries.begin(); first != entries.end();) {
        const auto last =
            std::find_if(first + 1, entries.end(), [&](const Entry& e) { return !IsSameTime(e.time, first->time); });
        std::ranges::sort(first, last, {}, [](const Entry& e) { return std::tuple(e.lane, e.index); });
        first = last;
    }

    std::vector<Note> sorted;
    sorted.reserve(notes.size());
    for (const Entry& entry : entries) {
        notes[entry.index].id = firstId + static_cast<int32_t>(sorted.size());
        sorted.push_back(std::move(notes[entry.index]));
    }
    notes = std::move(sorted);
}

NylScript::ScriptList ScriptsOf(const std::vector<int32_t>& ids, const NylData& chart) {
    NylScript::ScriptList scripts;
    for (const int32_t id : ids) {
        if (const auto found = chart.scripts.find(id); found != chart.scripts.end())
            scripts.push_back(found->second);
    }
    return scripts;
}

/// A chart from before version 10 has no judgement ticks: the row's own time stands in.
template <typename Row>
std::vector<float> TickTimesOf(const Row& row) {
    if (!row.judgeTicks)
        return {TimeOf(row.pos)};
    std::vector<float> times(row.judgeTicks->size());
    std::ranges::transform(*row.judgeTicks, times.begin(), TimeOf);
    return times;
}

float JudgeTimeOf(const NYLTYPES::ButtonInfo& chip) {
    return TimeOf(chip.judgeTicks && !chip.judgeTicks->empty() ? chip.judgeTicks->front() : chip.pos);
}

/// The widths that the rows of one control give to the lasers of its range key.
class WidthScales {
public:
    WidthScales(const NylData& chart, SpControlType control)
        : m_changes(ChangesOf(chart, control)), m_search(m_changes, &Change::time) {}

    float At(float time) const {
        const auto index = m_search.Find(time);
        return index ? m_changes[*index].scale : 1.0f;
    }

private:
    struct Change {
        float time;
        float scale;
    };

    static std::vector<Change> ChangesOf(const NylData& chart, SpControlType control) {
        std::vector<Change> changes;
        for (const NYLTYPES::SpControlInfo& row : chart.spControls) {
            if (row.controlType == control)
                changes.push_back({TimeOf(row.pos), row.values[1].AsFloat()});
        }
        return changes;
    }

    std::vector<Change> m_changes;
    NYLTYPES::LastAtMostSearch<float> m_search;
};

/// The range key that most rows carry; a tie goes to the larger.
int32_t RangeKeyOf(std::span<const LaserPoint> rows) {
    std::map<int32_t, int> tallies;
    for (const LaserPoint& row : rows)
        ++tallies[row.rangeKey];
    return std::ranges::max_element(tallies, {}, [](const auto& tally) { return std::pair(tally.second, tally.first); })
        ->first;
}

bool MaySnap(const LaserPoint& row, const LaserPoint& previous, int32_t formatVersion) {
    return formatVersion < kCurvedLaserVersion ||
           (row.flag == 0 && previous.flag == 0 &&
            std::abs(int64_t{row.pos.absTick} - previous.pos.absTick) > kCurveTickDistance);
}

int32_t ShapeCodeOf(const LaserPoint& row) {
    return row.shape >= 0 && row.shape < std::ssize(kShapeCodes) ? kShapeCodes[row.shape] : 0;
}

std::vector<TumamiPoint> PointsOf(std::span<const LaserPoint> rows, int32_t formatVersion) {
    std::vector<TumamiPoint> points;
    points.reserve(rows.size());
    const LaserPoint* previous = &rows.front();
    float position = previous->value;
    for (const LaserPoint& row : rows) {
        if (!MaySnap(row, *previous, formatVersion) || std::abs(row.value - position) > kSnapDistance)
            position = row.value;
        points.push_back({TimeOf(row.pos), position, ShapeCodeOf(row), row.parameter, row.flag != 0, TickTimesOf(row)});
        previous = &row;
    }
    return points;
}

std::vector<TumamiEffectChange> EffectChangesOf(std::span<const LaserPoint> rows) {
    std::vector<TumamiEffectChange> changes;
    for (const LaserPoint& row : rows) {
        if (!changes.empty() && changes.back().value == row.effect)
            continue;
        if (!changes.empty() && IsSameTime(changes.back().time, TimeOf(row.pos)))
            changes.back().value = row.effect;
        else
            changes.push_back({TimeOf(row.pos), row.effect});
    }
    return changes;
}

/// The runs of rows from a first point to the next last point, or to the end of the track.
std::vector<std::span<const LaserPoint>> SectionsOf(std::span<const LaserPoint> rows) {
    std::vector<std::span<const LaserPoint>> sections;
    const auto next = [&](auto from, LaserPointKind kind) {
        return std::ranges::find(from, rows.end(), kind, &LaserPoint::pointKind);
    };
    for (auto first = next(rows.begin(), LaserPointKind::First); first != rows.end();) {
        const auto last = next(first, LaserPointKind::Last);
        sections.emplace_back(first, last == rows.end() ? last : last + 1);
        first = next(last, LaserPointKind::First);
    }
    return sections;
}

}  // namespace

void FumenDataFromNylFile::BuildButtonNotes(const Chart& chart, const ChartClock& clock) {
    for (const auto& [track, lane] : kButtonTracks) {
        const bool isFx = NYLTYPES::GetTrackKind(track) == NYLTYPES::TrackKind::Fx;
        for (const NYLTYPES::ButtonInfo& row : chart.tracks[track].buttons) {
            const int32_t effect = isFx ? row.effect : 0;
            auto scripts = ScriptsOf(row.scriptIds, chart);
            if (row.length == 0) {
                m_buttonNotes.push_back({0, TimeOf(row.pos), lane, effect, JudgeTimeOf(row), std::move(scripts)});
            } else {
                m_longButtonNotes.push_back({0, TimeOf(row.pos), clock.TimeAfter(row.pos, row.length), lane, effect,
                                             TickTimesOf(row), std::move(scripts)});
            }
        }
    }
    SortAndNumber(m_buttonNotes, 0, [](const auto& note) { return PlayKey{note.time, note.lane}; });
    SortAndNumber(m_longButtonNotes, kFirstLongNoteId, [](const auto& note) {
        return PlayKey{note.startTime, note.lane};
    });
}

void FumenDataFromNylFile::BuildTumamiNotes(const Chart& chart) {
    // The two controls go by a section's range key, not by its side, whatever their names say.
    const std::map<int32_t, WidthScales> scalesByRangeKey = {{1, {chart, SpControlType::LeftLaserScaleX}},
                                                             {2, {chart, SpControlType::RightLaserScaleX}}};
    for (const auto& [track, side] : kLaserTracks) {
        for (const std::span<const LaserPoint> rows : SectionsOf(chart.tracks[track].lasers)) {
            const auto scales = scalesByRangeKey.find(RangeKeyOf(rows));
            m_tumamiNotes.push_back({
                .side = side,
                .widthScale = scales == scalesByRangeKey.end() ? 1.0f : scales->second.At(TimeOf(rows.front().pos)),
                .points = PointsOf(rows, chart.formatVersion),
                .effectChanges = EffectChangesOf(rows),
                .scripts = ScriptsOf(rows.front().scriptIds, chart),
            });
        }
    }
    SortAndNumber(m_tumamiNotes, kFirstTumamiId, [](const TumamiInfo& section) {
        return PlayKey{section.points.front().time, section.side};
    });
}

}  // namespace Game
