#include "generator/render/wave_processor.h"

#include <algorithm>

#include "generator/render/rendering_target.h"
#include "host/zel/log.h"

namespace AutoDj::WaveProcessor {
namespace {

constexpr const char* kLogCategory = "ZareVade-Helper";
/// The rendered length reaches this far past the last event.
constexpr float kTrailingBeats = 16.0f;

}  // namespace

std::shared_ptr<TrackData> TrackData::Create(QZSoundLib2017::WavePtr wave, const TrackPositionProvider& positions,
                                             std::int32_t sampleOffset) {
    return std::make_shared<TrackData>(std::move(wave), positions, sampleOffset);
}

TrackData::TrackData(QZSoundLib2017::WavePtr wave, TrackPositionProvider positions, std::int32_t sampleOffset)
    : m_wave(std::move(wave)), m_positions(std::move(positions)), m_sampleOffset(sampleOffset) {}

QZSoundLib2017::WavePtr RenderWaveEvents(const SourceParts& sources,
                                         const Utility::Collection<TrackGenerator::WaveEvent>& events,
                                         const std::shared_ptr<const TrackPositionProvider>& positions,
                                         RenderRange range) {
    zel_log_misc(kLogCategory, "Generating WAVE...");
    float length = 0.0f;
    for (const TrackGenerator::WaveEvent& event : events)
        length = std::max(length, event.position + event.length + kTrailingBeats);
    const auto target = RenderingTargetData::Create(positions, length, 0);
    if (!target)
        return nullptr;

    for (const TrackGenerator::WaveEvent& event : events) {
        const float end = event.position + event.length;
        if (event.position >= range.second || end < range.first)
            continue;
        const auto source = sources.find(event.waveName);
        if (source == sources.end() || event.partIndex < 0 ||
            static_cast<std::size_t>(event.partIndex) >= source->second.size())
            continue;
        const TrackDataPtr& part = source->second[static_cast<std::size_t>(event.partIndex)];
        if (!part)
            continue;
        const float headClip = std::max(range.first, event.position) - event.position;
        const float tailClip = std::min(end, range.second) - end;
        const TrackData::PhraseData phrase{part, event.sourcePosition + headClip,
                                           event.sourcePosition + event.length + tailClip};
        target->AddPhrase(event.position + headClip, phrase, event.filter == TrackGenerator::WaveFilter::LowCut,
                          event.pitch, event.speed, event.gain);
    }
    return target->Finish();
}

}  // namespace AutoDj::WaveProcessor
