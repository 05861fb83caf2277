/*
 * Turns lists of segments into sound by looking up each segment's effect and calling the applier
 * for its kind. The appliers are not given the destination: they get m_patches in a RenderPass,
 * and the calling method then applies the patches, so a pass can read the same track that it
 * changes. FX effects run in kPassCount passes, the later ones over the result so far. A knob
 * segment either drives the parameters of an FX effect or is a filter of its own, rendered after
 * the FX effects.
 */
#include "sound/rfx/segment_renderer.h"

#include <algorithm>

#include "sound/rfx/appliers/appliers.h"
#include "sound/wave/effect_source.h"

namespace QZSoundLibRfx {
namespace {

/// Calls `apply(fxApplier, knobApplier, params)` for a slot that has an effect.
void WithAppliers(const EffectSlot& slot, auto apply) {
    // Params is deduced from the signature of the FX applier. The slot's variant has to hold the
    // type that fits its kind, or std::get throws.
    const auto with = [&]<typename Params>(void (*fx)(const RenderPass&, const EffectSegment&, const Params&),
                                           auto knob) { apply(fx, knob, std::get<Params>(slot.params)); };
    switch (slot.kind) {
        case EffectKind::BitCrusher: return with(ApplyFxBitCrusher, ApplyKnobBitCrusher);
        case EffectKind::ShortRepeat: return with(ApplyFxShortRepeat, ApplyKnobShortRepeat);
        case EffectKind::ShortRepeat2: return with(ApplyFxShortRepeat2, ApplyKnobShortRepeat2);
        case EffectKind::TranceGater: return with(ApplyFxTranceGater, ApplyKnobTranceGater);
        case EffectKind::Flanger: return with(ApplyFxFlanger, ApplyKnobFlanger);
        case EffectKind::TapeScratch: return with(ApplyFxTapeScratch, ApplyKnobTapeScratch);
        case EffectKind::TapeScratch2: return with(ApplyFxTapeScratch2, ApplyKnobTapeScratch2);
        case EffectKind::SideChain: return with(ApplyFxSideChain, ApplyKnobSideChain);
        case EffectKind::Wobbler: return with(ApplyFxWobbler, ApplyKnobWobbler);
        case EffectKind::PitchShifter: return with(ApplyFxPitchShifter, ApplyKnobPitchShifter);
        case EffectKind::LowPass: return with(ApplyFxLowPass, ApplyKnobLowPass);
        case EffectKind::HighPass: return with(ApplyFxHighPass, ApplyKnobHighPass);
        case EffectKind::PitchShifterPG: return with(ApplyFxPitchShifterPg, ApplyKnobPitchShifterPg);
        // Kinds without an applier end here, among them OriginalEffect, which CopySongEffectSpans
        // takes from its own wave.
        default: return;
    }
}

// The part of a knob segment within an FX segment, with the knob's value interpolated at both ends
// and truncated. A knob that goes from 0 to 127 over frames 0 to 1000, under an FX segment from
// 250 to 500, gives 31.75 and 63.5, hence 31 and 63.
KnobCurveSegment Overlap(const EffectSegment& fx, const EffectSegment& tab, bool drivesParams) {
    const std::uint32_t start = std::max(fx.start, tab.start);
    const std::uint32_t end = std::min(fx.end, tab.end);
    const auto valueAt = [&](std::uint32_t position, std::uint32_t ifNoLength) {
        // A knob segment without length is a jump. It has no slope to divide by, so the start
        // takes its first value and the end its last.
        if (tab.start == tab.end)
            return static_cast<float>(ifNoLength);
        const auto first = static_cast<float>(tab.startValue);
        const float change = (static_cast<float>(tab.endValue) - first) * static_cast<float>(position - tab.start);
        return static_cast<float>(Truncate(first + change / static_cast<float>(tab.end - tab.start)));
    };
    const float first = valueAt(start, tab.startValue);
    const float last = valueAt(end, tab.endValue);
    // The length is at least 1 even for a jump, so that it can serve as a divisor.
    return {.start = start,
            .end = end,
            .startLevel = first * kLevelPerKnobValue,
            .endLevel = last * kLevelPerKnobValue,
            .levelDelta = (last - first) * kLevelPerKnobValue,
            .length = static_cast<float>(std::max(end - start, 1u)),
            .drivesParams = drivesParams};
}

void CopySpan(RenderTarget& destination, const RenderTarget& source, const EffectSegment& segment) {
    // Widened before the multiplication, so that a late frame does not overflow 32 bits as a
    // sample index.
    const std::size_t first = std::size_t{segment.start} * kChannels;
    const std::size_t last =
        std::min({std::size_t{segment.end} * kChannels, source.SampleCount(), destination.SampleCount()});
    if (first < last)
        CopyTargetSpan(source, destination, first, last);
}

}  // namespace

SegmentRenderer::SegmentRenderer(const EffectTables& tables, RfxDspState& dsp, const SegmentList& tabList,
                                 const TempoMap& tempo)
    : m_tables(tables), m_dsp(dsp), m_tabList(tabList), m_tempo(tempo) {}

RenderPass SegmentRenderer::PassOver(const SourceTrack& source) {
    return {m_dsp, m_tempo, source, m_patches};
}

void SegmentRenderer::ApplyFxList(const SegmentList& list, const SourceTrack& source, RenderTarget& destination) {
    for (const EffectSegment& segment : list) {
        // The subtraction is unsigned, so a backwards segment would pass as a huge one; such
        // segments have to be dropped beforehand. Segments shorter than a block are left out.
        if (segment.end - segment.start >= kBlockFrames)
            DispatchFxSegment(source, destination, segment);
    }
}

void SegmentRenderer::DispatchFxSegment(const SourceTrack& source, RenderTarget& destination,
                                        const EffectSegment& segment) {
    const auto* effect = m_tables.FindFx(segment.FxId());
    for (int pass = 0; effect && pass < kPassCount; ++pass) {
        WithAppliers((*effect)[pass], [&](auto applyFx, auto, const auto& params) {
            applyFx(PassOver(pass == 0 ? source : destination.Source()), segment, params);
        });
        // Applied before the next pass, which reads the destination and would otherwise miss this
        // result.
        m_patches.ApplyTo(destination);
    }
}

void SegmentRenderer::DispatchKnobEffect(const SourceTrack& source, RenderTarget& destination,
                                         const EffectSegment& segment, KnobCurve curve) {
    const auto* effect = m_tables.FindFx(segment.FxId());
    const auto* assigns = m_tables.FindAssigns(segment.FxId());
    // The span of the curve counts here, not that of the FX segment. The curve must not be empty,
    // and ApplyKnobFxList calls this only if at least one of its parts drives parameters.
    if (!effect || !assigns || curve.back().end - curve.front().start < kBlockFrames)
        return;
    for (int pass = 0; pass < kPassCount; ++pass) {
        WithAppliers((*effect)[pass], [&](auto, auto applyKnob, const auto& params) {
            applyKnob(PassOver(pass == 0 ? source : destination.Source()), (*assigns)[pass], curve, params);
        });
        m_patches.ApplyTo(destination);
    }
}

void SegmentRenderer::ApplyTabList(const SourceTrack& source, RenderTarget& destination) {
    ApplyTabSegments(m_tabList, source, destination);
}

// Joins touching segments of one effect into a run, so a knob turned in several steps reaches the
// applier as one piece. With the same effect, 0 to 100 and 100 to 200 form one run, and 300 to 400
// starts another.
void SegmentRenderer::ApplyTabSegments(const SegmentList& segments, const SourceTrack& source,
                                       RenderTarget& destination) {
    SegmentList run;
    for (const EffectSegment& segment : segments) {
        if (segment.start == segment.end)
            continue;
        if (!run.empty() && (segment.effectNo != run.back().effectNo || segment.start != run.back().end)) {
            DispatchTabRun(PassOver(source), run);
            run.clear();
        }
        run.push_back(segment);
    }
    if (!run.empty())
        DispatchTabRun(PassOver(source), run);
    // Applied once after all runs: when the source is the destination itself, no run reads what
    // another has made.
    m_patches.ApplyTo(destination);
}

// A run has one effectNo throughout, so its first segment names the effect. The block limit
// applies to the run as a whole, and short steps add up.
void SegmentRenderer::DispatchTabRun(const RenderPass& pass, TabRun run) const {
    const TabEffectSlot* effect = m_tables.FindTab(run.front().TabId());
    if (!effect || run.back().end - run.front().start < kBlockFrames)
        return;
    switch (effect->type) {
        case TabEffectType::LowPass: return ApplyTabLowPass(pass, run, std::get<FilterParams>(effect->params));
        case TabEffectType::HighPass: return ApplyTabHighPass(pass, run, std::get<FilterParams>(effect->params));
        case TabEffectType::BitCrusher:
            return ApplyTabBitCrusher(pass, run, std::get<BitCrusherParams>(effect->params));
        // DrivesFxParams ends here, as it has no sound of its own; DispatchKnobEffect renders it.
        default: return;
    }
}

// Collects for each FX segment the knob segments over it as a curve. If one of them drives
// parameters, the effect is rendered along the curve, otherwise plainly unless that is already
// `prepared`. The filters wait until all FX segments are done, because they read the destination.
void SegmentRenderer::ApplyKnobFxList(const SegmentList& list, const SourceTrack& source, RenderTarget& destination,
                                      bool prepared) {
    std::map<std::uint32_t, EffectSegment> filtersByStart;
    for (const EffectSegment& fx : list) {
        if (fx.start == fx.end)
            continue;
        std::vector<KnobCurveSegment> curve;
        bool overlapped = false;
        for (const EffectSegment& tab : m_tabList) {
            // Relies on a tab list that ascends by start: no later segment can reach this one.
            if (tab.start > fx.end)
                break;
            // Ends are exclusive, so segments that only touch do not overlap.
            if (fx.start >= tab.end || tab.start >= fx.end)
                continue;
            overlapped = true;
            const TabEffectSlot* effect = m_tables.FindTab(tab.TabId());
            if (!effect)
                continue;
            curve.push_back(Overlap(fx, tab, effect->type == TabEffectType::DrivesFxParams));
            if (!curve.back().drivesParams) {
                // A knob segment over two FX segments is met twice but must be filtered once.
                // Among those with the same start the longest wins, and it is rendered whole, not
                // just where it overlaps.
                EffectSegment& longest = filtersByStart.try_emplace(tab.start, tab).first->second;
                longest = longest.end < tab.end ? tab : longest;
            }
        }
        if (std::ranges::any_of(curve, &KnobCurveSegment::drivesParams))
            DispatchKnobEffect(source, destination, fx, curve);
        else if (overlapped && !prepared)
            DispatchFxSegment(source, destination, fx);
    }

    SegmentList filters;
    for (const auto& [start, tab] : filtersByStart)
        filters.push_back(tab);
    ApplyTabSegments(filters, destination.Source(), destination);
}

void SegmentRenderer::CopySongEffectSpans(RenderTarget& destination, const QZSoundLib2017::WaveBuffer* extra,
                                          const SegmentList& list) const {
    if (!extra)
        return;
    // The end of the song's effect with its tail, in samples. Beyond it the destination keeps what
    // it holds.
    const std::size_t padded =
        (extra->GetFrameCount() + std::size_t{QZSoundLib2017::kEffectTailSeconds} * kFramesPerSecond) * kChannels;
    for (const EffectSegment& segment : list) {
        const auto* effect = m_tables.FindFx(segment.FxId());
        if (!effect || effect->front().kind != EffectKind::OriginalEffect || effect->front().index != 0)
            continue;
        const std::size_t first = std::size_t{segment.start} * kChannels;
        const std::size_t last = std::min({std::size_t{segment.end} * kChannels, padded, destination.SampleCount()});
        // The same position is used in both waves, so the song's effect runs in step with the
        // track and does not start anew at each segment.
        if (first < last)
            WriteStretches(destination, first, last, [&](std::size_t from, std::span<std::int16_t> samples) {
                QZSoundLib2017::ReadSamples(*extra, from, samples);
            });
    }
}

void SegmentRenderer::CopyParamTabSegments(const RenderTarget& source, RenderTarget& destination) const {
    // Copies the whole knob segment, also where no FX segment lies under it, so the source needs
    // valid sound there too.
    for (const EffectSegment& segment : m_tabList) {
        const TabEffectSlot* effect = m_tables.FindTab(segment.TabId());
        if (effect && effect->type == TabEffectType::DrivesFxParams)
            CopySpan(destination, source, segment);
    }
}

void CopySegments(RenderTarget& destination, const RenderTarget& source, const SegmentList& list) {
    for (const EffectSegment& segment : list)
        CopySpan(destination, source, segment);
}

}  // namespace QZSoundLibRfx
