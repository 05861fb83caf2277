/*
 * Builds a battle's track card by card, rendering again just what the latest card changed. The
 * constructor turns the source songs into cards, and LoadResources creates what rendering needs;
 * before it, a track has no waves and an empty chart text. ThrowNextCard and ReserveCardRoutes
 * extend the generator's route, and Regenerate turns the whole route into a new track, splicing
 * fresh audio onto cached waves. The wave caches and the list of events they were rendered from
 * belong together, so ApplyReservedCard replaces all three. Nothing here takes a lock: calls that
 * change the context must not overlap.
 */
#include "generator/battle/battle_context.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "gamedata/mix/automa_music_data.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "generator/system/generation_pipeline.h"
#include "generator/system/track_debug_status.h"
#include "generator/track/track_generator_ver4.h"
#include "generator/waveinfo/wave_info_store.h"
#include "host/zel/log.h"
#include "host/zel/thread.h"
#include "platform/worker_pool.h"
#include "sound/wave/spliced_wave.h"

namespace ZudorizidiRuzurazo::Battle {
namespace {

using AutoDj::TrackGenerator::ChartCue;
using AutoDj::TrackGenerator::ChartCueType;
using AutoDj::TrackGenerator::ChartSection;
using AutoDj::TrackGenerator::ChartSectionState;
using AutoDj::TrackGenerator::PhraseChain;
using AutoDj::TrackGenerator::PhraseChainCategory;
using AutoDj::TrackGenerator::TrackGeneratorVer4;
using AutoDj::TrackGenerator::WaveEvent;
using QZSoundLib2017::SplicedWave;
using QZSoundLib2017::WaveBuffer;
using QZSoundLib2017::WavePtr;

constexpr const char* kLogCategory = "AutomaBattleContext";
constexpr std::int32_t kHandmade = 1;
constexpr float kFillBeats = 4.0f;
// The bound is exclusive and in the units of the compared field: positions 16.0 and 16.0005 count
// as the same, 16.0 and 16.002 do not.
constexpr float kMatchTolerance = 0.001f;
/// A change start at or beyond this means that nothing changed.
constexpr float kUnchanged = 1e10f;
constexpr float kFramesPerSecond = 44100.0f;
// Slept between two reserved lists but not before the first, so three lists cost two pauses, one
// second in all.
constexpr std::int64_t kReservePauseMs = 500;
// One for the chart and one for the effect wave; the calling thread renders the track's wave
// itself.
constexpr int kHelperThreads = 2;

using RenderFunction = WavePtr (*)(const SoundResources&, const WaveEvents&, const PositionsPtr&,
                                   AutoDj::WaveProcessor::RenderRange);

bool Near(float a, float b) {
    return std::abs(a - b) < kMatchTolerance;
}

// Both ends must agree, so a ramp that differs just in its end value counts as a change.
bool Near(AutoDj::TrackGenerator::Ramp a, AutoDj::TrackGenerator::Ramp b) {
    return Near(a.first, b.first) && Near(a.second, b.second);
}

/// The same piece of audio. The source position counts too: a card may pick another phrase of the same part and
/// length, whose audio is another.
bool Matches(const WaveEvent& a, const WaveEvent& b) {
    return Near(a.position, b.position) && a.waveName == b.waveName && a.partIndex == b.partIndex &&
           Near(a.sourcePosition, b.sourcePosition) && Near(a.length, b.length) && Near(a.speed, b.speed) &&
           Near(a.pitch, b.pitch) && Near(a.gain, b.gain) && a.filter == b.filter;
}

/// The earliest position of an event that the other list lacks; infinity when none.
float FindChangeStart(const WaveEvents& next, const WaveEvents& before) {
    float start = std::numeric_limits<float>::infinity();
    const auto scan = [&start](const WaveEvents& events, const WaveEvents& others) {
        for (const WaveEvent& event : events)
            if (std::none_of(others.begin(), others.end(), [&](const WaveEvent& o) { return Matches(event, o); }))
                start = std::min(start, event.position);
    };
    // Both directions are needed: the first scan finds events that were added, the second those
    // that were removed. With events at 0, 16 and 32 before and at 0, 16 and 48 now, the scans
    // find 48 and 32, and the audio is stale from 32 on.
    scan(next, before);
    scan(before, next);
    return start;
}

// One finished state of the track. It is filled in by Regenerate and shared as const from then on,
// so a later change is made to a copy; copying shares the waves and the chart text and duplicates
// the lists.
class TrackDataImpl final : public TrackData {
public:
    const GenerateParam& GetGenerateParam() const override { return param; }
    std::shared_ptr<const std::string> GetChartText() const override { return chartText; }
    WavePtr GetWave() const override { return wave; }
    WavePtr GetEffectWave() const override { return effectWave; }
    const ChartCues& GetChartCues() const override { return chartCues; }
    void DrawDebugStatus(double positionMs) const override {
        DrawTrackDebugStatus(positionMs, positions, events, chartCues, chartSections);
    }

    GenerateParam param;
    std::shared_ptr<const std::string> chartText;
    WavePtr wave;
    WavePtr effectWave;
    WaveEvents events;
    ChartCues chartCues;
    ChartSections chartSections;
    PositionsPtr positions;
};

// The context is its own music info, so the reference from GetMusicInfo lives as long as the
// context does.
class ContextImpl final : public Context, public MusicInfo {
public:
    explicit ContextImpl(const GenerateParam& param);

    void LoadResources() override;
    const MusicInfo& GetMusicInfo() const override { return *this; }
    const Cards& GetCards() const override { return m_cards; }
    void ResetRoute() override { m_generator->ClearRoute(); }
    void ReserveCardRoutes(const std::vector<Cards>& lists) override;
    bool ApplyReservedCard(std::int32_t index) override;
    void ThrowNextCard(const Card& card) override;
    void ReleaseEffectWave() override;
    void ForgetBefore(std::uint64_t frame) override;
    void ReleaseTracks() override;
    std::shared_ptr<const TrackData> GetTrackData() const override { return m_current; }
    std::size_t GetReservedCount() const override { return m_reserved.size(); }
    std::string GetSourceName(const PhraseChain& chain) const override;

    std::uint32_t GetMusicId() const override { return gamedata::kGeneratedMusicId; }
    const GenerateParam& GetGenerateParam() const override { return m_param; }
    const std::vector<GenerateParam::Music>& GetSourceMusics() const override { return m_param.musics; }
    std::int32_t GetLevel() const override;

private:
    // What it takes to carry on from a reserved list without generating again: the finished track,
    // and the generator's params and route as they were right after the list's chains were
    // appended.
    struct ReservedRoute {
        std::shared_ptr<const TrackDataImpl> trackData;
        std::string generatorState;
        AutoDj::TrackGenerator::Route route;
    };

    std::shared_ptr<const TrackDataImpl> Regenerate(bool notEnding);
    WavePtr RegenerateWave(const WaveEvents& events, WavePtr& cache, RenderFunction render);

    /// The wave-info store's, which keeps it for good.
    const WaveInfoTable& m_waveInfos;
    // The params as they were given. The generator's current params go into each track's copy
    // instead, and this one stays as it was.
    GenerateParam m_param;
    SourceRecords m_sources;
    Cards m_cards;
    std::shared_ptr<TrackGeneratorVer4> m_generator;
    std::unique_ptr<SoundResources> m_soundResources;
    std::unique_ptr<ChartResources> m_chartResources;
    std::shared_ptr<const TrackDataImpl> m_current;
    std::vector<ReservedRoute> m_reserved;
    // The latest full-length waves, which the next render extends. An empty cache makes
    // RegenerateWave render from the beginning.
    WavePtr m_waveCache;
    WavePtr m_effectWaveCache;
    // The events behind the caches, which the next render is compared with. If it were to run
    // ahead of them, changed audio would be taken for unchanged and kept.
    WaveEvents m_renderedEvents;
};

// Needs no sound resources, so the cards can be listed before LoadResources has run.
ContextImpl::ContextImpl(const GenerateParam& param)
    : m_waveInfos(GetWaveInfoStore().Get(param.dbVer).table),
      m_param(param),
      m_generator(std::make_shared<TrackGeneratorVer4>(param.gene.params, kHandmade)) {
    // A table that cannot be read is empty, and shows as sources that are missing.
    for (const GenerateParam::Music& music : param.musics) {
        SourceRecord record = MakeSourceRecord(m_waveInfos, static_cast<std::uint32_t>(music.musicId),
                                               static_cast<std::uint32_t>(music.grade));
        if (record.name.empty())
            continue;
        // The grade is part of the key, so the same song at two grades gives two sources: a name
        // "abc" at grades 2 and 3 becomes "abc2" and "abc3". The same song and grade given twice
        // leaves one record.
        const std::string key = record.name + std::to_string(music.grade);
        record.name = key;
        // The generator gets this name too, and the lookup of each chain's source below depends on
        // it being the map's key; a name that is not there makes `at` throw.
        record.music.name = key;
        m_sources.insert_or_assign(key, std::move(record));
    }
    std::vector<AutoDj::TrackGenerator::SourceMusic> musics;
    for (const auto& [key, record] : m_sources)
        musics.push_back(record.music);
    for (const PhraseChain& chain : m_generator->ListPhraseChains(musics)) {
        const SourceRecord& record = m_sources.at(GetSourceName(chain));
        m_cards.push_back({GetCardKind(chain.category), record.musicId, record.grade, chain});
    }
}

std::string ContextImpl::GetSourceName(const PhraseChain& chain) const {
    // Source indexes count from 1, so index 1 is the first entry of the pool. An index of 0 is not
    // valid here.
    return chain.pool->sources[static_cast<std::size_t>(chain.sourceIndex - 1)].name;
}

std::int32_t ContextImpl::GetLevel() const {
    return gamedata::GetGeneratedMusicLevel(m_param, gamedata::GameData<CMusicInfoGameData>());
}

void ContextImpl::LoadResources() {
    // Sound and chart resources are given the same seed, the generator's own.
    const std::uint32_t seed = m_generator->GetSeed();
    m_soundResources = std::make_unique<SoundResources>(m_waveInfos, m_sources, seed);
    m_chartResources = std::make_unique<ChartResources>(m_waveInfos, m_sources, m_param.nyldj, seed);
}

void ContextImpl::ThrowNextCard(const Card& card) {
    // The chain has to be in the route before Regenerate, which reads everything from the
    // generator. After an ending card no fill is put in.
    m_generator->AppendChain(card.chain);
    m_current = Regenerate(card.kind != CardKind::Ending);
}

void ContextImpl::ReleaseEffectWave() {
    // The cache goes even when there is no current track. Should another card follow, its effect
    // wave is rendered in full.
    m_effectWaveCache.reset();
    if (!m_current || !m_current->effectWave)
        return;
    // The track is shared and immutable: the one handed over from now on is a copy without it.
    auto track = std::make_shared<TrackDataImpl>(*m_current);
    track->effectWave.reset();
    m_current = std::move(track);
}

// Replaces the waves in every place that holds one: the current track, the reserved tracks and the
// caches. One holder left out would keep the whole old wave in memory. The current track becomes a
// new object, so callers have to fetch it again.
void ContextImpl::ForgetBefore(std::uint64_t frame) {
    // A wave and a cache are mostly the same one, which is to stay one.
    std::map<const WaveBuffer*, WavePtr> forgotten;
    const auto forget = [&](const WavePtr& wave) -> WavePtr {
        if (!wave)
            return nullptr;
        // Looked up by the old wave's address, so a wave met a second time gets the result of the
        // first instead of another copy of its own.
        WavePtr& kept = forgotten[wave.get()];
        // The frame is turned into a count of interleaved samples: frame 441,000 of a stereo wave
        // is sample 882,000.
        if (!kept)
            kept = SplicedWave::ForgetHead(wave, static_cast<std::size_t>(frame) * wave->GetFormat().channels);
        return kept;
    };
    const auto forgetTrack = [&](std::shared_ptr<const TrackDataImpl>& track) {
        if (!track)
            return;
        auto copy = std::make_shared<TrackDataImpl>(*track);
        copy->wave = forget(track->wave);
        copy->effectWave = forget(track->effectWave);
        track = std::move(copy);
    };
    forgetTrack(m_current);
    for (ReservedRoute& reserved : m_reserved)
        forgetTrack(reserved.trackData);
    m_waveCache = forget(m_waveCache);
    m_effectWaveCache = forget(m_effectWaveCache);
}

// Returns to the state before LoadResources, except that the cards, the sources and the
// generator's route remain. A card thrown after this gives a track without waves and with an empty
// chart text.
void ContextImpl::ReleaseTracks() {
    m_current.reset();
    m_reserved.clear();
    m_waveCache.reset();
    m_effectWaveCache.reset();
    m_renderedEvents.clear();
    m_soundResources.reset();
    m_chartResources.reset();
}

// Renders one candidate track for each list, all branching off the route as it is now, and leaves
// the current track alone. The caches do move on: the second candidate is rendered from where it
// differs from the first, and so on.
void ContextImpl::ReserveCardRoutes(const std::vector<Cards>& lists) {
    m_reserved.clear();
    // The route itself is saved: the create params of an empty or just cleared route would not restore it.
    const AutoDj::TrackGenerator::Route savedRoute = m_generator->GetRoute();
    const std::string savedParams = m_generator->GetCreateParams();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        if (i > 0)
            zel_thread_sleep(kReservePauseMs);
        std::vector<PhraseChain> chains;
        for (const Card& card : lists[i])
            chains.push_back(card.chain);
        m_generator->AppendChains(chains);
        ReservedRoute reserved{nullptr, m_generator->GetCreateParams(), m_generator->GetRoute()};
        reserved.trackData = Regenerate(true);
        m_reserved.push_back(std::move(reserved));
        // Comes after Regenerate, which still needs the extended route. Without it the next list
        // would be appended to this one, and the generator would end on a route that nobody chose.
        m_generator->RestoreRoute(savedRoute, savedParams);
    }
}

// The index is the list's place in the last ReserveCardRoutes call. One outside the range changes
// nothing and gives false; a successful call uses up all reservations, so a second one fails until
// new lists are reserved.
bool ContextImpl::ApplyReservedCard(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= m_reserved.size())
        return false;
    // Moved out first, as clearing the reservations below would otherwise destroy it.
    ReservedRoute chosen = std::move(m_reserved[static_cast<std::size_t>(index)]);
    m_current = chosen.trackData;
    // The next render goes on from the chosen track, not from the last one reserved: the tails of the others go with
    // them, and what the next card changes is rendered from where it differs from the track in play.
    m_waveCache = chosen.trackData->wave;
    m_effectWaveCache = chosen.trackData->effectWave;
    m_renderedEvents = chosen.trackData->events;
    m_generator->RestoreRoute(std::move(chosen.route), std::move(chosen.generatorState));
    m_reserved.clear();
    return true;
}

// Makes a track of the generator's whole route, not just of its last chain. The saving comes from
// RegenerateWave, which keeps what the caches already hold.
std::shared_ptr<const TrackDataImpl> ContextImpl::Regenerate(bool notEnding) {
    auto track = std::make_shared<TrackDataImpl>();
    WaveEvents events = m_generator->GetWaveEvents();
    ChartCues cues = m_generator->GetChartCues();
    ChartSections sections = m_generator->GetChartSections();

    // Before the end, the last main phrase gives way to a fill of its own chart.
    if (notEnding && cues.size() >= 2 && cues[cues.size() - 2].type == ChartCueType::Main &&
        cues.back().type == ChartCueType::End) {
        const ChartCue& last = cues[cues.size() - 2];
        const float end = cues.back().position;
        const float length = end - last.position;
        // A shorter phrase stays as it is, since the fill would begin before it. With a phrase
        // from beat 48 to the end at 64, the length is 16, the fill starts at 60, and its source
        // position lies 12 beats into the phrase's own.
        if (length >= kFillBeats) {
            const float fillStart = end - kFillBeats;
            const ChartCue fill{fillStart,
                                ChartCueType::Fill,
                                last.sourceName,
                                last.partIndex,
                                last.sourcePosition + length - kFillBeats,
                                1.0f,
                                1};
            // Finds the first section at or after the fill, which keeps the list in order: among
            // sections at 0, 48 and 64, a fill at 60 goes before 64.
            const auto at = std::find_if(sections.begin(), sections.end(),
                                         [fillStart](const ChartSection& s) { return !(s.position < fillStart); });
            sections.insert(at, {fillStart, fill.sourceName, ChartSectionState::Fill});
            // Goes between the phrase and the end cue. This may move the list's storage, so `last`
            // must not be used after it.
            cues.insert(cues.end() - 1, fill);
        }
    }

    // The chart and the two waves do not depend on each other.
    std::shared_ptr<NylDj::INylDj> chart;
    {
        ZelX::Threading::ZelBackgroundWorkerThreadPool helpers(kHelperThreads);
        helpers.Post([&] {
            if (m_chartResources)
                chart = GenerateChart(*m_chartResources, cues, sections);
        });
        // Each render has a cache of its own, so the two running at once do not write to the same
        // one; both read m_renderedEvents, which stays untouched until they are done.
        helpers.Post([&] { track->effectWave = RegenerateWave(events, m_effectWaveCache, &RenderEffectWave); });
        track->wave = RegenerateWave(events, m_waveCache, &RenderTrackWave);
        // The jobs write to locals of this function by reference, so nothing below may read the
        // chart or the effect wave before this returns.
        helpers.WaitUntilIdle();
    }
    // Set after both renders have compared against the old list, and before the events are moved
    // into the track.
    m_renderedEvents = events;
    // A chart generator of an unknown version gives no chart; the track then has the empty text.
    track->chartText = std::make_shared<const std::string>(chart ? chart->GetText() : std::string());
    track->param = m_param;
    track->param.gene.params = m_generator->GetCreateParams();
    track->param.nyldj.params = chart ? chart->GetCreateParams() : std::string();
    track->events = std::move(events);
    track->chartCues = std::move(cues);
    track->chartSections = std::move(sections);
    track->positions = m_generator->GetPositionProvider();
    return track;
}

// Brings one cached wave up to date with the events and returns it. No cache means a full render,
// no difference means the cached wave itself, and otherwise just the part from the first change on
// is rendered and joined to the old beginning.
WavePtr ContextImpl::RegenerateWave(const WaveEvents& events, WavePtr& cache, RenderFunction render) {
    if (!m_soundResources)
        return nullptr;
    const PositionsPtr positions = m_generator->GetPositionProvider();
    if (!cache) {
        cache = render(*m_soundResources, events, positions, {});
        return cache;
    }
    const float changeStart = FindChangeStart(events, m_renderedEvents);
    if (changeStart >= kUnchanged)
        return cache;
    zel_log_misc(kLogCategory, "Regen Partial: StartsFrom %2.1f", static_cast<double>(changeStart));
    // The rendered part starts at the change, and the copied part reaches up to it.
    WavePtr wave = render(*m_soundResources, events, positions, {changeStart});
    if (!wave)
        return cache;
    // The piece before the change is shared with the track before, not copied: the candidates and the track in play
    // differ only in their last pieces.
    const float frames = positions->BeatToSeconds(changeStart) * kFramesPerSecond;
    // Counted in samples, not frames: a change 30 seconds in is frame 1,323,000, or sample
    // 2,646,000 in stereo. The other two limits keep the join within both the cached wave and the
    // new one.
    const std::size_t copied = std::min({static_cast<std::size_t>(std::max(frames, 0.0f)) * cache->GetFormat().channels,
                                         cache->GetDataSize() / sizeof(std::int16_t), wave->GetSamples().size()});
    // The joined wave becomes the cache, so the next card's change is spliced onto this result.
    cache = QZSoundLib2017::SplicedWave::Splice(cache, copied, wave);
    return cache;
}

}  // namespace

CardKind GetCardKind(PhraseChainCategory category) {
    switch (category) {
        case PhraseChainCategory::Start: return CardKind::Start;
        case PhraseChainCategory::Ending: return CardKind::Ending;
        case PhraseChainCategory::Main: return CardKind::Main;
        case PhraseChainCategory::Other: return CardKind::Other;
    }
    // Reached just for a value that is none of the named categories. With no default label,
    // compilers can warn when a category is added and not handled above.
    return CardKind::Main;
}

// Gives copies in the order of the input, and an empty list when no card is of that kind.
Cards FilterCardsByKind(const Cards& cards, CardKind kind) {
    Cards found;
    std::copy_if(cards.begin(), cards.end(), std::back_inserter(found),
                 [kind](const Card& c) { return c.kind == kind; });
    return found;
}

// The context comes with its cards but without resources; the caller runs LoadResources
// separately, on a thread that can afford the wait.
std::shared_ptr<Context> CreateContext(const GenerateParam& param) {
    return std::make_shared<ContextImpl>(param);
}

}  // namespace ZudorizidiRuzurazo::Battle
