#include "generator/render/wave_processor.h"

#include <algorithm>

#include "generator/render/rendering_target.h"
#include "host/zel/log.h"
#include "platform/worker_pool.h"

namespace AutoDj::WaveProcessor {
namespace {

constexpr const char* kLogCategory = "ZareVade-Helper";
/// The rendered length reaches this far past the last event.
constexpr float kTrailingBeats = 16.0f;
/// Phrases are stretched on this many threads; they are mixed in the order of the events all the same.
constexpr int kRenderWorkers = 8;

/// One event, clipped to the range, as it will be mixed.
struct PendingPhrase {
    float position = 0.0f;
    TrackData::PhraseData phrase;
    bool lowCut = false;
    TrackGenerator::Ramp pitch;
    TrackGenerator::Ramp speed;
    TrackGenerator::Ramp gain;
    std::optional<PhraseBlock> block;
};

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

    std::vector<PendingPhrase> pending;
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
        pending.push_back({event.position + headClip,
                           {part, event.sourcePosition + headClip, event.sourcePosition + event.length + tailClip},
                           event.filter == TrackGenerator::WaveFilter::LowCut,
                           event.pitch,
                           event.speed,
                           event.gain,
                           std::nullopt});
    }
    // The longest phrases are stretched first, so that no long one is left to run alone at the end.
    std::vector<PendingPhrase*> byLength;
    for (PendingPhrase& phrase : pending)
        byLength.push_back(&phrase);
    std::stable_sort(byLength.begin(), byLength.end(), [](const PendingPhrase* a, const PendingPhrase* b) {
        return a->phrase.end - a->phrase.begin > b->phrase.end - b->phrase.begin;
    });
    {
        ZelX::Threading::ZelBackgroundWorkerThreadPool workers(kRenderWorkers);
        for (PendingPhrase* pointer : byLength)
            workers.Post([&phrase = *pointer] {
                phrase.block =
                    RenderingTargetData::PreparePhrase(phrase.phrase, phrase.lowCut, phrase.pitch, phrase.speed);
            });
        workers.WaitUntilIdle();
    }
    for (const PendingPhrase& phrase : pending)
        if (phrase.block)
            target->MixPhrase(phrase.position, *phrase.block, phrase.lowCut, phrase.gain);
    return target->Finish();
}

}  // namespace AutoDj::WaveProcessor
