#pragma once

#include "sound/rfx/appliers/render_pass.h"
#include "sound/rfx/effect_tables.h"
#include "sound/wave/wave_buffer.h"

namespace QZSoundLibRfx {

using Samples = std::span<std::int16_t>;
using ConstSamples = std::span<const std::int16_t>;

/// Renders lists of segments from a source track over a destination of the same length. Outside the segments the
/// destination keeps what it holds. Every segment must lie within the tracks.
class SegmentRenderer {
public:
    SegmentRenderer(const EffectTables& tables, RfxDspState& dsp, const SegmentList& tabList, const TempoMap& tempo);

    void ApplyFxList(const SegmentList& list, const SourceTrack& source, RenderTarget& destination);
    void ApplyTabList(const SourceTrack& source, RenderTarget& destination);

    /// Renders the FX segments that a knob overlaps, and then those knobs' own effects on top. A `prepared`
    /// destination has the plain FX rendering already.
    void ApplyKnobFxList(const SegmentList& list, const SourceTrack& source, RenderTarget& destination, bool prepared);

    /// Copies the spans of the song's own effect from its wave, which may be short, held in pieces or null. Past its
    /// end it is silent, as far as the effects' tail behind it reaches.
    void CopySongEffectSpans(RenderTarget& destination, const QZSoundLib2017::WaveBuffer* extra,
                             const SegmentList& list) const;
    /// Copies the spans in which a knob drives an FX effect.
    void CopyParamTabSegments(const RenderTarget& source, RenderTarget& destination) const;

private:
    void DispatchFxSegment(const SourceTrack& source, RenderTarget& destination, const EffectSegment& segment);
    void DispatchKnobEffect(const SourceTrack& source, RenderTarget& destination, const EffectSegment& segment,
                            KnobCurve curve);
    void DispatchTabRun(const RenderPass& pass, TabRun run) const;
    void ApplyTabSegments(const SegmentList& segments, const SourceTrack& source, RenderTarget& destination);
    RenderPass PassOver(const SourceTrack& source);

    const EffectTables& m_tables;
    RfxDspState& m_dsp;
    const SegmentList& m_tabList;
    const TempoMap& m_tempo;
    TrackPatches m_patches;
};

void CopySegments(RenderTarget& destination, const RenderTarget& source, const SegmentList& list);

}  // namespace QZSoundLibRfx
