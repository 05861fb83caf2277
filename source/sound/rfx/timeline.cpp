/*
 * Finds the tempo and meter in force at a frame position and converts between beats and frames
 * with them.
 */
#include "sound/rfx/timeline.h"

#include <algorithm>
#include <cmath>

#include "sound/rfx/dsp/block.h"

namespace QZSoundLibRfx {
namespace {

constexpr float kFramesPerMinute = kFramesPerSecond * 60;

// Searches from the back of an ascending list, so of two points at one position the later counts.
// Without a match the result is a default Point, all zeros.
template <typename Point>
Point PointAt(const std::vector<Point>& points, std::int64_t position) {
    const auto found = std::find_if(points.rbegin(), points.rend(), [&](Point p) { return p.position <= position; });
    return found == points.rend() ? Point{} : *found;
}

}  // namespace

float TempoMap::GetBpm(std::int64_t position) const {
    return PointAt(tempoList, position).bpm;
}

std::uint32_t TempoMap::GetBeatsPerMeasure(std::int64_t position) const {
    return PointAt(beatList, position).beatsPerMeasure;
}

int TempoMap::GetBeatOffset(std::int64_t position, float beats) const {
    const TempoPoint tempo = PointAt(tempoList, position);
    const BeatPoint meter = PointAt(beatList, position);
    const int framesPerBeat = tempo.bpm > 0 ? Truncate(kFramesPerMinute / tempo.bpm) : 0;
    const std::int64_t measure = std::int64_t{framesPerBeat} * meter.beatsPerMeasure;
    const float unit = static_cast<float>(framesPerBeat) * beats;
    if (measure <= 0 || Truncate(unit) <= 0)
        return 0;
    // At 120 bpm from position 0, a beat has 22050 frames and a measure of 4 has 88200. For half a
    // beat, position 100000 lies 11800 into its measure and 775 past a multiple of 11025.
    const std::int64_t offset = (position - std::max(tempo.position, meter.position)) % measure % Truncate(unit);
    return static_cast<float>(offset) > unit - kBlockFrames ? 0 : static_cast<int>(offset);
}

std::int64_t TempoMap::GetLongestFrames(float beats) const {
    float slowest = 0;
    for (const TempoPoint& point : tempoList)
        if (point.bpm > 0 && (slowest == 0 || point.bpm < slowest))
            slowest = point.bpm;
    if (slowest == 0 || !(beats > 0))
        return 0;
    // Rounded up: a quarter of a beat at 120 bpm is 5512.5 frames and gives 5513.
    return static_cast<std::int64_t>(std::ceil(kFramesPerMinute / slowest * beats));
}

}  // namespace QZSoundLibRfx
