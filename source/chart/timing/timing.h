#pragma once

#include <cstdint>

#include "chart/data/nyl_data.h"

namespace NYLTYPES {

/// No position of a loaded chart lies beyond this tick: six hours at 120 BPM and 48 ticks a beat.
inline constexpr int32_t kMaxAbsTick = 1 << 21;

inline bool IsTickInRange(int64_t tick) {
    return tick >= 0 && tick <= kMaxAbsTick;
}

/// Twelve hours; a little later the sample index would overflow.
inline constexpr float kMaxTimeMs = 12 * 60 * 60 * 1000.0f;

/// Where a placed entry may stand: within the ticks and the hours above.
inline bool IsPlacedInRange(const EventPos& pos) {
    return IsTickInRange(pos.absTick) && pos.timeMs >= -kMaxTimeMs && pos.timeMs <= kMaxTimeMs;
}

/// The ticks from the chart's origin to a position; 0 when the chart has no time signature.
/// Walks the list on every call: MeterMap serves many positions.
int32_t GetAbsoluteTick(const NylData& chart, uint32_t measure, uint32_t beat, uint32_t tick);

/// 0 when the chart has no tempo or the tempo in force is 0.
/// Walks the list on every call: TempoMap serves many ticks.
float GetTimeMsFromTick(const NylData& chart, int32_t tick);

/// A time as a position in samples at 44.1 kHz, truncated.
int32_t SampleIndexOf(float timeMs);

/// Gives every timed entry its tick, time and sample. False when a beat has no length or an entry
/// lies before the origin or absurdly far; every entry is filled in even then. With a `progressTag`
/// it notes each finished list in the debug-dump context.
bool RunTimePass(NylData& chart, const char* progressTag = nullptr);

/// Rescales a chart to another number of ticks per beat. Lyrics, reverb rows, the end position and
/// all sample indices stay as they are. False, and nothing changes, when either resolution is 0.
bool ConvertResolution(NylData& chart, uint32_t resolution);

}  // namespace NYLTYPES
