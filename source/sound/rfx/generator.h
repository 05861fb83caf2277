#pragma once

#include <memory>

#include "sound/rfx/effect_tables.h"
#include "sound/rfx/timeline.h"
#include "sound/wave/wave_buffer.h"

namespace QZSoundLibRfx {

using QZSoundLib2017::WavePtr;

/// The versions of a track, in the order in which they are rendered and played.
enum TrackVersion : std::size_t { kPlain, kFxA, kFxB, kKnob, kFxAWithKnob, kFxBWithKnob, kTrackVersionCount };

/// Renders, before a chart is played, every version of its track that the play may switch to. One generator
/// renders one thing at a time. `main` is required; `extra`, the song's own effect wave, may be null.
class CRfxEffectedAudioGenerator : public EffectTables {
public:
    virtual ~CRfxEffectedAudioGenerator() = default;

    /// One wave per TrackVersion, each 30 seconds longer than the track, held in pieces: they share the track.
    virtual std::vector<WavePtr> Generate(const WavePtr& main, const WavePtr& extra, EffectTimeline timeline) = 0;

    /// The same without the segments that end before `fromPosition`.
    virtual std::vector<WavePtr> GenerateFromEventList(const WavePtr& main, const WavePtr& extra,
                                                       EffectTimeline timeline, std::uint32_t fromPosition) = 0;
    /// The first frame of the waves that GenerateFromEventList reads with these: from there on its versions are the
    /// same, whatever the waves hold before it.
    virtual std::uint32_t FindFirstFrameRead(const EffectTimeline& timeline, std::uint32_t fromPosition) const = 0;

    /// The track, FX effects 0 to 11 each over all of it, and the song's own effect. Tape effects start anew at each
    /// of `positions`.
    virtual std::vector<WavePtr> GeneratePreviews(const WavePtr& main, const WavePtr& extra, const TempoMap& tempo,
                                                  std::span<const std::uint32_t> positions) = 0;

    /// The track at its own level and length, with FX list A and all knob effects.
    virtual WavePtr GenerateMixdown(const WavePtr& main, const WavePtr& extra, EffectTimeline timeline) = 0;
};

std::shared_ptr<CRfxEffectedAudioGenerator> CreateTrackEffectGenerator();

}  // namespace QZSoundLibRfx
