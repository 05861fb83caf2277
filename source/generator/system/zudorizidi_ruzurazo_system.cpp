#include "generator/system/zudorizidi_ruzurazo_system.h"

#include <array>
#include <limits>
#include <mutex>
#include <numeric>
#include <utility>

#include "gamedata/mix/automa_music_data.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "generator/system/generation_pipeline.h"
#include "generator/system/track_debug_status.h"
#include "generator/waveinfo/wave_info_store.h"
#include "platform/mounts.h"
#include "platform/worker_pool.h"
#include "sound/banks/overstride_sound.h"

namespace ZudorizidiRuzurazo {
namespace {

/// Versions 1 to 20; a generate param of any other finds no sources.
constexpr std::uint32_t kTableCount = 21;
constexpr std::uint32_t kFallbackVersion = 12;

class CZudorizidiRuzurazoSystemImpl;

/// The view of the generated music: every answer is read from the system at the time of the call.
class CPartialGameMusicDataImpl final : public CZudorizidiRuzurazoSystem::CGeneratedMusic {
public:
    const CZudorizidiRuzurazoSystemImpl* owner = nullptr;

    std::uint32_t GetMusicId() const override { return static_cast<std::uint32_t>(gamedata::kGeneratedMusicId); }
    const char* GetWavePath() const override;
    const char* GetEffectWavePath() const override;
    const char* GetChartPath() const override;
    const std::vector<GenerateParam::Music>& GetSourceMusics() const override;
    const std::vector<GenerateParam::Music>& GetUsedSources() const override;
    std::uint32_t GetSeed() const override;
    std::uint32_t GetLevel() const override;
    const GenerateParam& GetGenerateParam() const override;
    void DrawDebugStatus(double positionMs, float top) const override;
    QZSoundLib2017::VoicePtr CreatePreviewSound() const override;
};

using Mount = std::shared_ptr<ZelX::Vfs::ZelMemFileMounter>;

/// What a track holds beyond its param: its generator and sources, both waves, the chart's generator and the mounts
/// of the three files, which hold the waves' images and a copy of the chart's text, tens of megabytes in all.
struct TrackHold {
    SourceRecords sources;
    std::shared_ptr<AutoDj::TrackGenerator::TrackGenerator> generator;
    QZSoundLib2017::WavePtr wave;
    QZSoundLib2017::WavePtr effectWave;
    std::shared_ptr<NylDj::INylDj> chartGenerator;
    Mount waveFile;
    Mount effectWaveFile;
    Mount chartFile;
};

class CZudorizidiRuzurazoSystemImpl final : public CZudorizidiRuzurazoSystem {
public:
    CZudorizidiRuzurazoSystemImpl();
    /// At the process's exit the track is let go of where it stands.
    ~CZudorizidiRuzurazoSystemImpl() override {
        const std::scoped_lock lock(m_lock);
        TakeTrackLocked();
    }

    void SetGenerateParam(const GenerateParam& param) override { m_requestedParam = param; }
    bool Generate(float targetSeconds) override;
    void BuildGameFiles(bool force) override;
    CGeneratedMusic* GetGeneratedMusic() override { return m_generatedMusic.owner ? &m_generatedMusic : nullptr; }
    void Reset() override;
    std::int32_t GetWaveInfoValue(std::uint32_t musicId) const override {
        return FindWaveInfo(*m_waveInfoTable12, static_cast<std::int32_t>(musicId)).limited;
    }

private:
    friend class CPartialGameMusicDataImpl;

    void ResetLocked();
    /// Unbinds the view and hands over what the track held, leaving the system without one.
    TrackHold TakeTrackLocked();
    /// An empty table for a version beyond the tables.
    const WaveInfoTable& TableOf(std::uint32_t version) const;

    /// In the wave-info store. Version 0 is empty; a version whose file is missing or incomplete has version 12's.
    std::array<const WaveInfoTable*, kTableCount> m_waveInfoTables{};
    const WaveInfoTable* m_waveInfoTable12 = nullptr;
    CPartialGameMusicDataImpl m_generatedMusic;
    GenerateParam m_requestedParam;
    GenerateParam m_generatedParam;
    std::vector<GenerateParam::Music> m_usedSources;
    SourceRecords m_sources;
    std::shared_ptr<AutoDj::TrackGenerator::TrackGenerator> m_generator;
    QZSoundLib2017::WavePtr m_wave;
    QZSoundLib2017::WavePtr m_effectWave;
    std::shared_ptr<NylDj::INylDj> m_chartGenerator;
    Mount m_waveFile;
    Mount m_effectWaveFile;
    Mount m_chartFile;
    /// Held by every operation that changes the track, so that a build on the worker pool is never torn down.
    mutable std::mutex m_lock;
};

const WaveInfoTable kNoWaveInfo;

CZudorizidiRuzurazoSystemImpl::CZudorizidiRuzurazoSystemImpl() {
    WaveInfoStore& store = GetWaveInfoStore();
    m_waveInfoTable12 = &store.Get(kFallbackVersion).table;
    m_waveInfoTables[0] = &kNoWaveInfo;
    for (std::uint32_t v = 1; v < kTableCount; ++v)
        m_waveInfoTables[v] = &store.GetOrFallback(v, kFallbackVersion);
}

const WaveInfoTable& CZudorizidiRuzurazoSystemImpl::TableOf(std::uint32_t version) const {
    return version < kTableCount ? *m_waveInfoTables[version] : kNoWaveInfo;
}

void CZudorizidiRuzurazoSystemImpl::Reset() {
    const std::scoped_lock lock(m_lock);
    ResetLocked();
}

void CZudorizidiRuzurazoSystemImpl::ResetLocked() {
    // Freeing the waves and unmounting the files' copies would take the whole of a frame of the main thread, which
    // resets after the result: the background worker lets go of them. The view is unbound at once, and a file
    // mounted again under the same path is found before the old one while both are mounted.
    GetBackgroundWorkerPool().Post([hold = TakeTrackLocked()]() mutable { hold = {}; });
}

TrackHold CZudorizidiRuzurazoSystemImpl::TakeTrackLocked() {
    m_generatedParam = GenerateParam();
    m_usedSources.clear();
    m_generatedMusic.owner = nullptr;
    return {.sources = std::exchange(m_sources, {}),
            .generator = std::move(m_generator),
            .wave = std::move(m_wave),
            .effectWave = std::move(m_effectWave),
            .chartGenerator = std::move(m_chartGenerator),
            .waveFile = std::move(m_waveFile),
            .effectWaveFile = std::move(m_effectWaveFile),
            .chartFile = std::move(m_chartFile)};
}

bool CZudorizidiRuzurazoSystemImpl::Generate(float targetSeconds) {
    const std::scoped_lock lock(m_lock);
    ResetLocked();
    const WaveInfoTable& table = TableOf(m_requestedParam.dbVer);
    SourceRecords sources;
    for (const GenerateParam::Music& music : m_requestedParam.musics) {
        SourceRecord record =
            MakeSourceRecord(table, static_cast<std::uint32_t>(music.musicId), static_cast<std::uint32_t>(music.grade));
        if (!record.name.empty())
            sources[record.name] = std::move(record);
    }
    std::vector<SourceRecord> records;
    for (const auto& [name, record] : sources)
        records.push_back(record);
    auto generator = GenerateMusic(records, m_requestedParam.gene, targetSeconds);
    if (!generator)
        return false;

    m_generator = std::move(generator);
    m_generatedParam = m_requestedParam;
    m_generatedParam.gene.params = m_generator->GetCreateParams();
    for (const auto& [name, record] : sources)
        m_usedSources.push_back({static_cast<int>(record.musicId), static_cast<int>(record.grade)});
    m_sources = std::move(sources);
    m_generatedMusic.owner = this;
    return true;
}

void CZudorizidiRuzurazoSystemImpl::BuildGameFiles(bool force) {
    const std::scoped_lock lock(m_lock);
    if (!m_generator || (!force && m_wave && m_effectWave))
        return;
    const WaveInfoTable& table = TableOf(m_generatedParam.dbVer);
    const std::uint32_t seed = m_generator->GetSeed();
    const auto& events = m_generator->GetWaveEvents();
    const auto positions = m_generator->GetPositionProvider();
    const AutoDj::WaveProcessor::RenderRange whole{0.0f, std::numeric_limits<float>::infinity()};

    m_wave.reset();
    m_wave = RenderTrackWave(SoundResources(table, m_sources, seed), events, positions, whole);
    m_effectWave.reset();
    m_effectWave = RenderEffectWave(SoundResources(table, m_sources, seed), events, positions, whole);
    m_chartGenerator.reset();
    m_chartGenerator = GenerateChart(ChartResources(table, m_sources, m_generatedParam.nyldj, seed),
                                     m_generator->GetChartCues(), m_generator->GetChartSections());

    // Each file is the very bytes that it shows, held by its mount: a wave's image is shared with the wave, which
    // nothing writes once it is rendered, so the mount still shows it after the wave is replaced or let go of here.
    const auto mount = [](Mount& file, zel::SharedBytes bytes, const char* path) {
        file.reset();
        file = std::make_shared<ZelX::Vfs::ZelMemFileMounter>(std::move(bytes), path);
    };
    if (m_wave)
        mount(m_waveFile, {m_wave, m_wave->GetImage()}, kGeneratedWavePath);
    if (m_effectWave)
        mount(m_effectWaveFile, {m_effectWave, m_effectWave->GetImage()}, kGeneratedEffectWavePath);
    // Without a chart generator there is no chart to mount, and the chart path stays null.
    m_chartFile.reset();
    if (m_chartGenerator)
        mount(m_chartFile, zel::SharedBytes(m_chartGenerator->GetText()), kGeneratedChartPath);
}

const char* PathOf(const Mount& file) {
    return file ? file->GetPath().c_str() : nullptr;
}

const char* CPartialGameMusicDataImpl::GetWavePath() const {
    return owner ? PathOf(owner->m_waveFile) : nullptr;
}

const char* CPartialGameMusicDataImpl::GetEffectWavePath() const {
    return owner ? PathOf(owner->m_effectWaveFile) : nullptr;
}

const char* CPartialGameMusicDataImpl::GetChartPath() const {
    return owner ? PathOf(owner->m_chartFile) : nullptr;
}

const std::vector<GenerateParam::Music>& CPartialGameMusicDataImpl::GetSourceMusics() const {
    static const std::vector<GenerateParam::Music> none;
    return owner ? owner->m_generatedParam.musics : none;
}

const std::vector<GenerateParam::Music>& CPartialGameMusicDataImpl::GetUsedSources() const {
    static const std::vector<GenerateParam::Music> none;
    return owner ? owner->m_usedSources : none;
}

std::uint32_t CPartialGameMusicDataImpl::GetSeed() const {
    return owner && owner->m_generator ? owner->m_generator->GetSeed() : 0;
}

std::uint32_t CPartialGameMusicDataImpl::GetLevel() const {
    if (!owner)
        return 0;
    return static_cast<std::uint32_t>(
        gamedata::GetGeneratedMusicLevel(owner->m_generatedParam, gamedata::FindGameData<CMusicInfoGameData>()));
}

const GenerateParam& CPartialGameMusicDataImpl::GetGenerateParam() const {
    static const GenerateParam defaults;
    return owner ? owner->m_generatedParam : defaults;
}

void CPartialGameMusicDataImpl::DrawDebugStatus(double positionMs, float top) const {
    if (!owner || !owner->m_generator)
        return;
    const auto& g = *owner->m_generator;
    DrawTrackDebugStatus(positionMs, g.GetPositionProvider(), g.GetWaveEvents(), g.GetChartCues(), g.GetChartSections(),
                         top);
}

QZSoundLib2017::VoicePtr CPartialGameMusicDataImpl::CreatePreviewSound() const {
    if (!owner || !owner->m_wave)
        return nullptr;
    return Sound::GetSoundDevice().CreateFilteredVoice(owner->m_wave);
}

}  // namespace

CZudorizidiRuzurazoSystem* CZudorizidiRuzurazoSystem::GetInstance() {
    static CZudorizidiRuzurazoSystemImpl instance;
    return &instance;
}

void ReadWaveInfoTablesAhead() {
    std::array<std::uint32_t, kTableCount - 1> versions{};
    std::iota(versions.begin(), versions.end(), 1u);
    GetWaveInfoStore().ReadAhead(versions);
}

void BuildRequestedTrack() {
    CZudorizidiRuzurazoSystem* system = CZudorizidiRuzurazoSystem::GetInstance();
    if (system->Generate(kTrackTargetSeconds))
        system->BuildGameFiles(false);
}

}  // namespace ZudorizidiRuzurazo
