#pragma once

#include <optional>

#include "sound/rfx/dsp/filters.h"
#include "sound/rfx/dsp/flanger.h"
#include "sound/rfx/dsp/pitch_shifter.h"
#include "sound/rfx/dsp/repeater.h"
#include "sound/rfx/dsp/tape.h"
#include "sound/rfx/timeline.h"

// What the appliers share: they cut one occurrence of an effect into blocks and give each its settings.
namespace QZSoundLibRfx {

inline constexpr float kLevelPerKnobValue = 1.0f / 127;

/// The effects that carry state or buffers from one occurrence to the next.
struct RfxDspState {
    Filters filters;
    Flanger flanger;
    Repeater repeater;
    Tape tape;
    PitchShifter pitchShifter;
};

struct RenderPass {
    RfxDspState& dsp;
    const TempoMap& tempo;
    SourceTrack source;
    TrackPatches& output;

    /// Reads a block, lets `effect` change it and keeps the result.
    void Process(std::int64_t position, auto effect) const {
        Block block = source.LoadInputBlock(position);
        effect(block);
        output.StoreOutputBlock(position, block);
    }
};

/// Contiguous tab segments of one effect; never empty.
using TabRun = std::span<const EffectSegment>;

/// Where a tab segment overlaps an FX segment. Levels are 0 to 1.
struct KnobCurveSegment {
    std::int64_t start, end;
    float startLevel, endLevel, levelDelta;
    float length;
    bool drivesParams;
};

/// Never empty.
using KnobCurve = std::span<const KnobCurveSegment>;

/// The segment for `position`, searching on from `index`: the first that does not end before it, or the last.
template <typename Segment>
const Segment& AdvanceTo(std::span<const Segment> run, std::size_t& index, std::int64_t position) {
    while (index + 1 < run.size() && run[index].end < position)
        ++index;
    return run[index];
}

/// The knob's level, 0 to 1, within a tab segment.
float TabLevelAt(const EffectSegment& segment, std::int64_t position);

/// The span of an effect, and the one parameter that a knob may be sweeping over it.
class Occurrence {
public:
    /// No knob.
    explicit Occurrence(const EffectSegment& segment) : m_start(segment.start), m_end(segment.end) {}
    Occurrence(const TabParamAssign& assign, KnobCurve curve)
        : m_start(curve.front().start), m_end(curve.back().end), m_assign(assign), m_curve(curve) {}

    std::int64_t Start() const { return m_start; }
    std::int64_t End() const { return m_end; }

    /// Follows the knob to a later block.
    void MoveTo(std::int64_t position);
    std::size_t SegmentIndex() const { return m_index; }
    std::int64_t SegmentStart() const { return m_curve.empty() ? m_start : m_curve[m_index].start; }
    /// Nothing while the knob drives no parameter.
    std::optional<float> Level() const { return m_level; }

    /// The knob's value when it drives `target` now, else `otherwise`.
    float Linear(auto target, float otherwise) const { return Drives(target) ? LinearAt(*m_level) : otherwise; }
    float Exponential(auto target, float otherwise) const {
        return Drives(target) ? ExponentialAt(*m_level) : otherwise;
    }
    int Rounded(auto target, auto otherwise) const {
        return Drives(target) ? Truncate(LinearAt(*m_level) + 0.5f) : static_cast<int>(otherwise);
    }
    int Truncated(auto target, auto otherwise) const {
        return Drives(target) ? Truncate(LinearAt(*m_level)) : static_cast<int>(otherwise);
    }

    float LinearAt(float level) const { return m_assign.min + (m_assign.max - m_assign.min) * level; }
    float ExponentialAt(float level) const;

private:
    bool Drives(auto target) const { return m_level && m_assign.target == static_cast<std::uint32_t>(target); }

    std::int64_t m_start, m_end;
    TabParamAssign m_assign;
    KnobCurve m_curve;
    std::size_t m_index = 0;
    std::optional<float> m_level;
};

/// An effect is not applied at all when the chart assigns a parameter beyond its last.
bool HasTarget(const TabParamAssign& assign, auto lastTarget) {
    return assign.target <= static_cast<std::uint32_t>(lastTarget);
}

/// Follows the tempo from block to block.
class TempoTracker {
public:
    TempoTracker(const TempoMap& map, std::int64_t start) : m_map(map) { Read(start); }

    /// True when a tempo point has been passed.
    bool MoveTo(std::int64_t position);
    bool HasTempo() const { return m_bpm > 0; }
    float Seconds(float beats) const { return beats * (60 / m_bpm); }

private:
    void Read(std::int64_t position);

    const TempoMap& m_map;
    float m_bpm = 0;
    std::optional<std::int64_t> m_nextChange;
};

/// Calls `effect(block, tempo)` for each block of a tempo-synced effect. Blocks without a tempo stay as they are.
void ForEachSyncedBlock(const RenderPass& pass, Occurrence& occurrence, auto effect) {
    TempoTracker tempo(pass.tempo, occurrence.Start());
    for (std::int64_t position = occurrence.Start(); position < occurrence.End(); position += kBlockFrames) {
        tempo.MoveTo(position);
        occurrence.MoveTo(position);
        if (tempo.HasTempo())
            pass.Process(position, [&](Block& block) { effect(block, tempo); });
    }
}

/// Calls `effect(block, position)` for each block, leaving out the first `skipped` ones.
void ForEachBlock(const RenderPass& pass, Occurrence& occurrence, int skipped, auto effect) {
    for (std::int64_t position = occurrence.Start() + skipped * kBlockFrames; position < occurrence.End();
         position += kBlockFrames) {
        occurrence.MoveTo(position);
        pass.Process(position, [&](Block& block) { effect(block, position); });
    }
}

constexpr std::int64_t BlockCount(std::int64_t frames) {
    return (frames + kBlockFrames - 1) / kBlockFrames;
}

}  // namespace QZSoundLibRfx
