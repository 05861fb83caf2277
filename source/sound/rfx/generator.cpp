/*
 * Renders a chart's effects into whole waves: one per track version, a set of previews, or a
 * single mixdown. Each render wraps the given waves in an Input, then Begin clips the timeline to
 * them and lends its tab list and tempo to a SegmentRenderer. Generate renders into a sparse work
 * copy and keeps for a version just the blocks that differ, while GenerateMixdown works on full
 * sample buffers. The state of the filters, m_dsp, belongs to the generator and is shared by its
 * renders, so the order of calls is part of the result.
 */
#include "sound/rfx/generator.h"

#include <algorithm>

#include "host/zel/log.h"
#include "sound/rfx/appliers/appliers.h"
#include "sound/rfx/segment_renderer.h"
#include "sound/wave/effect_source.h"
#include "sound/wave/patched_wave.h"

namespace QZSoundLibRfx {
namespace {

using namespace QZSoundLib2017;

constexpr int kBitsPerSample = 16;
constexpr int kPreviewCount = 12;
constexpr std::uint32_t kFirstFxEffectNo = 2;

// Nothing here converts formats, so a track of another format is handed back without effects, and
// an extra wave of another format is ignored.
bool IsSupported(const WaveBuffer& wave) {
    const WaveFormat& format = wave.GetFormat();
    if (format.sampleRate == kFramesPerSecond && format.channels == kChannels && format.bitsPerSample == kBitsPerSample)
        return true;
    zel_log_warning("QZSoundLibRfx", "No effects for a wave of %s.", DescribeWaveFormat(format).c_str());
    return false;
}

/// A copy in one block, also of a wave held in pieces.
WavePtr CopyWave(const WaveBuffer& wave) {
    auto copy = std::make_shared<WaveDataImpl>(wave.GetFormat(), wave.GetDataSize());
    ReadSamples(wave, 0, copy->GetSamples());
    return copy;
}

/// The padded waves of one render. The padded music is made only for a render that writes over it.
class Input {
public:
    // m_frames is computed from m_source, so m_source has to stay declared before it.
    Input(const WavePtr& main, const WavePtr& extra, PaddedMusic music = PaddedMusic::Leave)
        : m_source(PrepareEffectSource(main, {}, music)),
          m_extra(extra && IsSupported(*extra) ? extra : nullptr),
          m_frames(static_cast<std::uint32_t>(m_source.boostedMusic->GetFrameCount())) {}

    std::uint32_t Frames() const { return m_frames; }
    const WavePtr& PaddedWave() const { return m_source.music; }
    const WaveBuffer& Boosted() const { return *m_source.boostedMusic; }
    const WavePtr& BoostedWave() const { return m_source.boostedMusic; }
    /// The song's own effect as it was given, not padded: it is read a span at a time.
    const WaveBuffer* Extra() const { return m_extra.get(); }

    /// Drops the segments that are backwards or beyond the waves, and cuts the others to them.
    void Clip(SegmentList& list) const {
        // A start equal to m_frames passes, and the cut leaves it empty: with 1000 frames, 900 to
        // 1200 becomes 900 to 1000, and 1000 to 1100 becomes 1000 to 1000.
        std::erase_if(list, [&](const EffectSegment& s) { return s.end < s.start || s.start > m_frames; });
        for (EffectSegment& segment : list)
            segment.end = std::min(segment.end, m_frames);
    }

private:
    EffectSource m_source;
    WavePtr m_extra;
    std::uint32_t m_frames;
};

/// A segment that a render from `fromPosition` leaves out.
bool IsBehind(const EffectSegment& segment, std::uint32_t fromPosition) {
    // A segment that ends exactly at `fromPosition` is not behind and stays.
    return segment.end < fromPosition;
}

// The pointers lead into `timeline`, so that callers can change its lists in place.
std::array<SegmentList*, 4> ListsOf(EffectTimeline& timeline) {
    return {&timeline.fxListA, &timeline.fxListB, &timeline.tabList, &timeline.knobFxList};
}

// Neighbouring positions bound one segment, so n positions give n - 1 and fewer than two give
// none: 0, 100 and 250 become 0 to 100 and 100 to 250.
SegmentList SegmentsBetween(std::span<const std::uint32_t> positions, int fxId) {
    SegmentList segments;
    for (std::size_t i = 1; i < positions.size(); ++i)
        segments.push_back({.start = positions[i - 1], .end = positions[i], .effectNo = fxId + kFirstFxEffectNo});
    return segments;
}

class CRfxEffectedAudioGeneratorImpl final : public CRfxEffectedAudioGenerator, IUncopyable {
public:
    std::vector<WavePtr> Generate(const WavePtr& main, const WavePtr& extra, EffectTimeline timeline) override {
        // The entries all point to one and the same padded wave here.
        if (!IsSupported(*main))
            return std::vector(kTrackVersionCount, PadWaveWithSilence(*main));
        const Input input(main, extra);
        SegmentRenderer renderer = Begin(input, timeline);
        const SourceTrack source(input.Boosted());
        const WaveBuffer* ownEffect = input.Extra();

        // Every version but the plain one is the boosted track where no effect sounds, so each keeps only the
        // blocks in which it differs, rendered in turn over a work copy that holds only the blocks written.
        PatchedWave work(input.BoostedWave(), input.Frames());
        RenderTarget target(work);
        std::array<std::shared_ptr<PatchedWave>, kTrackVersionCount> versions;
        versions[kPlain] = std::make_shared<PatchedWave>(main, input.Frames());

        // The filters remember what they did last, so this order is part of the sound.
        const auto renderFx = [&](const SegmentList& list, TrackVersion alone, TrackVersion withKnob) {
            // Starts again from the bare boosted track, or list B would carry blocks of list A.
            work.Forget();
            renderer.ApplyFxList(list, source, target);
            renderer.CopySongEffectSpans(target, ownEffect, list);
            versions[alone] = work.CopyDifferences();
            // The work copy still holds the plain FX rendering, hence `prepared`. A knob segment
            // that meets no FX segment of this list leaves no trace in this version; kKnob has it.
            renderer.ApplyKnobFxList(list, source, target, true);
            // Repeated because the knobs' filters may have written over these spans. The song's
            // own effect thus stays unfiltered.
            renderer.CopySongEffectSpans(target, ownEffect, list);
            versions[withKnob] = work.CopyDifferences();
        };
        renderFx(timeline.fxListA, kFxA, kFxAWithKnob);
        renderFx(timeline.fxListB, kFxB, kFxBWithKnob);
        work.Forget();
        renderer.ApplyTabList(source, target);
        versions[kKnob] = work.CopyDifferences();

        if (!timeline.knobFxList.empty()) {
            work.Forget();
            renderer.ApplyKnobFxList(timeline.knobFxList, source, target, false);
            renderer.CopySongEffectSpans(target, ownEffect, timeline.knobFxList);
            // Comes last, so these spans replace what the earlier renders left there. The versions
            // without a knob do not get them.
            for (const TrackVersion version : {kKnob, kFxAWithKnob, kFxBWithKnob}) {
                RenderTarget destination(*versions[version]);
                CopySegments(destination, target, timeline.knobFxList);
            }
        }
        return {versions.begin(), versions.end()};
    }

    std::vector<WavePtr> GenerateFromEventList(const WavePtr& main, const WavePtr& extra, EffectTimeline timeline,
                                               std::uint32_t fromPosition) override {
        for (SegmentList* list : ListsOf(timeline))
            std::erase_if(*list, [&](const EffectSegment& segment) { return IsBehind(segment, fromPosition); });
        return Generate(main, extra, std::move(timeline));
    }

    // Takes the earliest start among the segments that GenerateFromEventList keeps, moved back by
    // the longest lead of the effect's slots. A segment at 44100 with a lead of 11025 gives 33075,
    // unless `fromPosition` or another segment is lower.
    std::uint32_t FindFirstFrameRead(const EffectTimeline& timeline, std::uint32_t fromPosition) const override {
        // Signed, because a lead can reach back past the start of the track: start 1000 with lead
        // 5000 gives -4000, which the return raises to 0.
        std::int64_t first = fromPosition;
        const auto reach = [&](const SegmentList& list, bool fx) {
            for (const EffectSegment& segment : list) {
                if (IsBehind(segment, fromPosition))
                    continue;
                std::int64_t lead = 0;
                if (const FxEffect* effect = fx ? FindFx(segment.FxId()) : nullptr)
                    for (const EffectSlot& slot : *effect)
                        lead = std::max(lead, GetLongestLead(slot.params, timeline.tempo));
                first = std::min(first, std::int64_t{segment.start} - lead);
            }
        };
        reach(timeline.fxListA, true);
        reach(timeline.fxListB, true);
        // These numbers mean tab effects, so they must not be looked up with FindFx; their
        // segments count without a lead.
        reach(timeline.tabList, false);
        reach(timeline.knobFxList, true);
        return static_cast<std::uint32_t>(std::max<std::int64_t>(first, 0));
    }

    std::vector<WavePtr> GeneratePreviews(const WavePtr& main, const WavePtr& extra, const TempoMap& tempo,
                                          std::span<const std::uint32_t> positions) override {
        // Index 0 is the track, 1 to 12 are the effects 0 to 11, and 13 is the song's own effect,
        // which stays the plain track without a usable `extra`.
        std::vector previews(kPreviewCount + 2, main);
        if (!IsSupported(*main))
            return previews;
        const Input input(main, extra);
        for (int id = 0; id < kPreviewCount; ++id) {
            EffectTimeline timeline{.fxListA = PreviewSegments(id, *main, tempo, positions), .tempo = tempo};
            const WavePtr& preview = previews[id + 1] = CopyWave(input.Boosted());
            RenderTarget target(preview->GetSamples());
            Begin(input, timeline).ApplyFxList(timeline.fxListA, SourceTrack(input.Boosted()), target);
        }
        if (input.Extra())
            previews.back() = PadWaveWithSilence(*input.Extra());
        return previews;
    }

    // Builds the mix in layers: FX list A, the knobs' filters over it, then the spans in which a
    // knob drives an FX effect, then the knob's own FX list. The last two replace what lies under
    // them.
    WavePtr GenerateMixdown(const WavePtr& main, const WavePtr& extra, EffectTimeline timeline) override {
        if (!IsSupported(*main))
            return CopyWave(*main);
        const Input input(main, extra, PaddedMusic::Keep);
        SegmentRenderer renderer = Begin(input, timeline);
        const Samples music = input.PaddedWave()->GetSamples();
        RenderTarget musicTarget(music);
        // Written into the music before anything reads it, so that the effects below take the
        // song's own effect as their input.
        renderer.CopySongEffectSpans(musicTarget, input.Extra(), timeline.fxListA);
        const SourceTrack source(music);

        std::vector work(music.begin(), music.end());
        RenderTarget workTarget(work);
        renderer.ApplyFxList(timeline.fxListA, source, workTarget);
        std::vector mix = work;
        RenderTarget mixTarget(mix);
        renderer.ApplyTabList(SourceTrack(work), mixTarget);

        // Refilled in place, since workTarget writes into this storage. The knob render starts
        // from the clean music, so it is not `prepared` and renders the overlapped FX segments as
        // well.
        std::ranges::copy(music, work.begin());
        renderer.ApplyKnobFxList(timeline.fxListA, source, workTarget, false);
        renderer.CopyParamTabSegments(workTarget, mixTarget);

        std::ranges::copy(music, work.begin());
        renderer.ApplyKnobFxList(timeline.knobFxList, source, workTarget, false);
        CopySegments(mixTarget, workTarget, timeline.knobFxList);
        // Cuts the padding off again, so the mix has as many samples as `main`.
        return CreateWaveFromSamples(kFramesPerSecond, kChannels,
                                     std::span(mix).first(main->GetDataSize() / sizeof(std::int16_t)));
    }

private:
    // Clips first, since the renderer requires segments within the waves. The renderer keeps
    // references to the timeline's tabList and tempo, so the caller's timeline must outlive it.
    SegmentRenderer Begin(const Input& input, EffectTimeline& timeline) {
        for (SegmentList* list : ListsOf(timeline))
            input.Clip(*list);
        return {*this, m_dsp, timeline.tabList, timeline.tempo};
    }

    // Decides where the effect starts anew: at each of `positions` for tape effects, at each
    // beatList point for repeats, otherwise only at 0. For a repeat, points at 0 and 88200 in a
    // track of 200000 frames give 0 to 88200 and 88200 to 200000.
    SegmentList PreviewSegments(int id, const WaveBuffer& main, const TempoMap& tempo,
                                std::span<const std::uint32_t> positions) const {
        const EffectKind kind = FindFx(id) ? FindFx(id)->front().kind : EffectKind::None;
        if (kind == EffectKind::TapeScratch || kind == EffectKind::TapeScratch2)
            return SegmentsBetween(positions, id);
        std::vector<std::uint32_t> bounds = {0};
        if (kind == EffectKind::ShortRepeat || kind == EffectKind::ShortRepeat2) {
            // The points replace the single 0. An empty beatList leaves only the track's end as a
            // bound, and so no segment.
            bounds.resize(tempo.beatList.size());
            std::ranges::transform(tempo.beatList, bounds.begin(), &BeatPoint::position);
        }
        bounds.push_back(static_cast<std::uint32_t>(main.GetFrameCount()));
        return SegmentsBetween(bounds, id);
    }

    RfxDspState m_dsp;
};

}  // namespace

std::shared_ptr<CRfxEffectedAudioGenerator> CreateTrackEffectGenerator() {
    return std::make_shared<CRfxEffectedAudioGeneratorImpl>();
}

}  // namespace QZSoundLibRfx
