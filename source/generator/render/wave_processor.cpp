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
/// Phrases are stretched on this many threads.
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

std::shared_ptr<TrackData> TrackData::Create(PartSoundPtr sound, const TrackPositionProvider& positions,
                                             std::int32_t sampleOffset) {
    return sound ? std::make_shared<TrackData>(std::move(sound), positions, sampleOffset) : nullptr;
}

std::shared_ptr<TrackData> TrackData::Create(QZSoundLib2017::WavePtr wave, const TrackPositionProvider& positions,
                                             std::int32_t sampleOffset) {
    return Create(HoldWholeWave(std::move(wave)), positions, sampleOffset);
}

TrackData::TrackData(PartSoundPtr sound, TrackPositionProvider positions, std::int32_t sampleOffset)
    : m_sound(std::move(sound)), m_positions(std::move(positions)), m_sampleOffset(sampleOffset) {}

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
    // Phrases are stretched ahead on the workers and mixed here in the order of the events, each as soon as it is
    // ready, so that the sum is the same to the bit on every run and a mixed phrase's samples are let go at once.
    ZelX::Threading::ZelBackgroundWorkerThreadPool workers(kRenderWorkers);
    std::vector<platform::BackgroundJob> jobs;
    jobs.reserve(pending.size());
    for (PendingPhrase& phrase : pending)
        jobs.push_back(workers.Post([&phrase] {
            phrase.block = RenderingTargetData::PreparePhrase(phrase.phrase, phrase.lowCut, phrase.pitch, phrase.speed);
        }));
    for (std::size_t i = 0; i < pending.size(); ++i) {
        jobs[i]->Wait();
        if (pending[i].block)
            target->MixPhrase(pending[i].position, *pending[i].block, pending[i].lowCut, pending[i].gain);
        pending[i].block.reset();
    }
    return target->Finish();
}

}  // namespace AutoDj::WaveProcessor
