#pragma once

#include <cstdint>
#include <vector>

// When each effect sounds. Positions are frames at 44,100 a second from the start of the track.
namespace QZSoundLibRfx {

struct EffectSegment {
    std::uint32_t start = 0;
    std::uint32_t end = 0;         ///< Exclusive.
    std::uint32_t startValue = 0;  ///< The knob, 0 to 127.
    std::uint32_t endValue = 0;
    std::uint32_t effectNo = 0;  ///< The FX effect id + 2, or the tab effect id + 1.

    int FxId() const { return static_cast<int>(effectNo - 2); }
    int TabId() const { return static_cast<int>(effectNo - 1); }
};

struct TempoPoint {
    std::uint32_t position = 0;
    float bpm = 0;
};

struct BeatPoint {
    std::uint32_t position = 0;
    std::uint32_t beatsPerMeasure = 0;
    std::uint32_t noteValue = 0;
};

using SegmentList = std::vector<EffectSegment>;

/// Both lists ascend and begin at position 0.
struct TempoMap {
    std::vector<TempoPoint> tempoList;
    std::vector<BeatPoint> beatList;

    /// 0 before the first point.
    float GetBpm(std::int64_t position) const;
    std::uint32_t GetBeatsPerMeasure(std::int64_t position) const;

    /// How many frames `position` lies past the last multiple of `beats` in its measure; 0 within a block of the next.
    int GetBeatOffset(std::int64_t position, float beats) const;
    /// The frames that `beats` beats last at the slowest tempo of the map, whole; 0 without a tempo.
    std::int64_t GetLongestFrames(float beats) const;
};

struct EffectTimeline {
    SegmentList fxListA;
    SegmentList fxListB;
    SegmentList tabList;     ///< The knobs' own effects.
    SegmentList knobFxList;  ///< FX effects that a knob plays without a button.
    TempoMap tempo;
};

}  // namespace QZSoundLibRfx
