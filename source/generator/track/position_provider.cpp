/*
 * Turns tempo records into points that tie a beat to a second, then answers questions on those
 * points. Build sums beats and seconds from one record to the next, and BeatToSeconds carries the
 * last point before a beat onward at its own tempo. Slice uses BeatToSeconds to time the point
 * that it adds at the start of a range. BeatToSeconds and Slice rely on points in ascending beat
 * order.
 */
#include "generator/track/position_provider.h"

#include <cmath>
#include <set>

#include "platform/math/numbers.h"

namespace AutoDj {
namespace {

constexpr float kWholeNoteSeconds = 240.0f;

float SecondsPerBeat(const TempoPoint& point) {
    return kWholeNoteSeconds / static_cast<float>(point.denominator) / point.bpm;
}

}  // namespace

TempoPoints TrackPositionProvider::Build(const std::vector<TempoRecord>& records) {
    TempoPoints points;
    if (records.empty())
        return points;
    points.reserve(records.size());
    float beats = 0.0f;
    float seconds = 0.0f;
    const TempoRecord* previous = nullptr;
    for (const TempoRecord& record : records) {
        if (previous) {
            // The stretch up to this record runs at the previous record's signature and tempo: 8
            // measures of 4/4 at 120 bpm make 32 beats of 0.5 seconds, so 16 seconds.
            const float span = (record.measure - previous->measure) * static_cast<float>(previous->numerator);
            beats += span;
            seconds += span * (kWholeNoteSeconds / static_cast<float>(previous->denominator) / previous->bpm);
        }
        points.push_back({beats, seconds, record.bpm, record.numerator, record.denominator});
        previous = &record;
    }
    return points;
}

float TrackPositionProvider::BeatToSeconds(const TempoPoints& points, float beat) {
    const TempoPoint* before = nullptr;
    for (const TempoPoint& point : points) {
        if (FloatNearlyEqual(point.beat, beat))
            return point.seconds;
        if (beat < point.beat)
            break;
        before = &point;
    }
    if (!before)
        return 0.0f;
    return SecondsPerBeat(*before) * (beat - before->beat) + before->seconds;
}

bool TrackPositionProvider::HasTempoChange(const TempoPoints& points, float begin, float end) {
    std::set<float> tempos;
    for (const TempoPoint& point : points)
        if (begin <= point.beat && point.beat < end)
            tempos.insert(point.bpm);
    return tempos.size() > 1;
}

TempoPoints TrackPositionProvider::Slice(const TempoPoints& points, float begin, float end) {
    TempoPoints result;
    Slice(points, begin, end, result);
    return result;
}

void TrackPositionProvider::Slice(const TempoPoints& points, float begin, float end, TempoPoints& result) {
    // The output must be another list than points, which would otherwise be emptied before it is
    // read.
    result.clear();
    const TempoPoint* previous = nullptr;
    const auto leadingPoint = [&] {
        return TempoPoint{begin, BeatToSeconds(points, begin), previous->bpm, previous->numerator,
                          previous->denominator};
    };
    for (const TempoPoint& point : points) {
        if (begin <= point.beat && point.beat < end) {
            // previous is still an earlier point here, since it is updated below. With points at
            // beats 0 and 32, the slice [16, 48) gets points at 16 and 32.
            if (result.empty() && previous && !FloatNearlyEqual(begin, point.beat))
                result.push_back(leadingPoint());
            result.push_back(point);
        }
        if (point.beat <= begin)
            previous = &point;
    }
    // No point starts inside the range, so the tempo in force at begin stands alone.
    if (result.empty() && previous)
        result.push_back(leadingPoint());
}

}  // namespace AutoDj
