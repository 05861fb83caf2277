#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "generator/nyldj/chart_assembly.h"

// Copying the note tracks of the source charts into the new chart, group by group of segments.
namespace NylDj {

using LaserRows = std::vector<LaserRow>;
using ButtonRows = std::vector<ButtonRow>;

/// A run of segments [first, end) that play one source chart.
struct SegmentGroup {
    size_t first = 0;
    size_t end = 0;
};

/// What the copy of one track knows of the generation.
class TrackCopy {
public:
    explicit TrackCopy(const ChartAssembly& assembly);

    const ChartAssembly& Assembly() const { return m_assembly; }
    const TrackSegment& Segment(size_t index) const { return m_assembly.Segments()[index]; }
    /// Whether the source chart of a segment has notes at the segment's source start. False for no segment.
    bool HasNotesNearCut(size_t segment) const;
    /// Whether the next group comes from another source with notes at its start: the copy then ends a beat early.
    bool EndsBeforeOtherSource(const SegmentGroup& group) const;
    /// The source position where a group ends: as far into the source as the group is long. With
    /// `startBeat` it keeps the beat and tick of the group's source start.
    NYLTYPES::EventPos SourceEnd(const NYLTYPES::NylData& chart, const SegmentGroup& group, bool startBeat) const;
    /// The effect slots before a chart and all of them.
    size_t FxOffset(const TrackSegment& segment) const;
    size_t FxSlotTotal() const { return m_fxSlotTotal; }
    /// The tab-effect rows before a chart and all of them.
    size_t TabEffectOffset(const TrackSegment& segment) const;
    size_t TabEffectTotal() const { return m_tabEffectTotal; }
    /// The comment head of a copied row: the source, the group's start and the row's source position.
    std::string RowHeader(const TrackSegment& segment, const NYLTYPES::EventPos& sourcePos, bool laser) const;

private:
    const ChartAssembly& m_assembly;
    std::vector<size_t> m_fxSlots;
    std::vector<size_t> m_tabEffects;
    size_t m_fxSlotTotal = 0;
    size_t m_tabEffectTotal = 0;
};

/// Whether a laser in the copied rows moves at a track tick.
bool IsLaserMovingAt(const LaserRows& rows, int32_t tick);

void CopyLaserRows(const TrackCopy& copy, LaserRows& out, const SegmentGroup& group, int track, bool mirror);
void CopyButtonRows(const TrackCopy& copy, ButtonRows& out, const SegmentGroup& group, int track, bool edge,
                    const LaserRows& laserA, const LaserRows& laserB);
void CopyAutoTabRows(const TrackCopy& copy, ButtonRows& out, const SegmentGroup& group);

}  // namespace NylDj
