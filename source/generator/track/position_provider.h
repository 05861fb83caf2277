#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "generator/waveinfo/phrase_records.h"

namespace AutoDj {

/// One tempo change of a track.
struct TempoPoint {
    float beat = 0.0f;  ///< From the start of the track.
    float seconds = 0.0f;
    float bpm = 0.0f;  ///< Quarter notes per minute from here on.
    std::int32_t numerator = 4;
    std::int32_t denominator = 4;

    bool operator==(const TempoPoint&) const = default;
};

using TempoPoints = std::vector<TempoPoint>;

/// The tempo map of a track: beats to seconds. A beat lasts 240 / (denominator x bpm) seconds. Immutable once made
/// and shared by pointer between the generator, the renderer and the battle's track data. Points lie in ascending
/// beat order, as every builder appends them.
class TrackPositionProvider {
public:
    TrackPositionProvider() = default;
    explicit TrackPositionProvider(TempoPoints points) : m_points(std::move(points)) {}

    const TempoPoints& GetPoints() const { return m_points; }

    /// The points of a source's tempo records, the first at beat 0 and second 0 whatever its measure.
    static TempoPoints Build(const std::vector<TempoRecord>& records);

    /// 0 before the first point and for an empty map; beyond the last point its tempo goes on.
    static float BeatToSeconds(const TempoPoints& points, float beat);
    float BeatToSeconds(float beat) const { return BeatToSeconds(m_points, beat); }

    /// More than one tempo among the points in [begin, end); the tempo in force at `begin` does not count.
    static bool HasTempoChange(const TempoPoints& points, float begin, float end);

    /// The points in [begin, end), led by a point at `begin` with the tempo in force there. Beats and seconds stay
    /// those of the whole track.
    static TempoPoints Slice(const TempoPoints& points, float begin, float end);
    /// The same into a list of the caller's, which keeps its room from one slice to the next.
    static void Slice(const TempoPoints& points, float begin, float end, TempoPoints& into);

private:
    TempoPoints m_points;
};

}  // namespace AutoDj
