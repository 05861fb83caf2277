#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/render/part_sound.h"
#include "generator/track/position_provider.h"
#include "generator/track/track_model.h"
#include "sound/wave/wave_buffer.h"

// Renders a generated track: every wave event is read from its source part, time-stretched and pitched where it
// asks, filtered and mixed into one float target, which is compressed and handed out as 16-bit PCM. Runs on the
// caller's thread; the sources are only read.

namespace AutoDj::WaveProcessor {

inline constexpr int kSampleRate = 44100;

/// One sound part of a source with its own tempo map.
class TrackData : public std::enable_shared_from_this<TrackData> {
public:
    /// Copies the provider.
    static std::shared_ptr<TrackData> Create(PartSoundPtr sound, const TrackPositionProvider& positions,
                                             std::int32_t sampleOffset = 0);
    static std::shared_ptr<TrackData> Create(QZSoundLib2017::WavePtr wave, const TrackPositionProvider& positions,
                                             std::int32_t sampleOffset = 0);

    /// A stretch of a source between two of its positions.
    struct PhraseData {
        std::shared_ptr<const TrackData> source;
        float begin = 0.0f;
        float end = 0.0f;

        std::pair<FrameIndex, FrameIndex> GetSampleRange() const;
    };

    const PartSound& GetSound() const { return *m_sound; }
    const TrackPositionProvider& GetPositions() const { return m_positions; }
    FrameIndex GetFrameIndex(float position) const;

    TrackData(PartSoundPtr sound, TrackPositionProvider positions, std::int32_t sampleOffset);

private:
    PartSoundPtr m_sound;
    TrackPositionProvider m_positions;
    std::int32_t m_sampleOffset = 0;
};

using TrackDataPtr = std::shared_ptr<TrackData>;
/// Each source's parts by part number; an empty slot is a missing part.
using SourceParts = std::map<std::string, std::vector<TrackDataPtr>, std::less<>>;

/// Track positions [first, second) to render.
struct RenderRange {
    float first = 0.0f;
    float second = std::numeric_limits<float>::infinity();
};

/// The events that overlap the range, over a target that reaches 16 beats past the last event plus 10 s. Null
/// when the track is absurdly long.
QZSoundLib2017::WavePtr RenderWaveEvents(const SourceParts& sources,
                                         const Utility::Collection<TrackGenerator::WaveEvent>& events,
                                         const std::shared_ptr<const TrackPositionProvider>& positions,
                                         RenderRange range = {});

}  // namespace AutoDj::WaveProcessor
