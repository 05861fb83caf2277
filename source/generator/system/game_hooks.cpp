// The openings of the game data that the generated track fills.
#include <algorithm>

#include "gamedata/mix/automa_music_data.h"
#include "gamedata/music/play_context.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/report_sources.h"
#include "generator/system/music_availability_cache.h"
#include "generator/system/zudorizidi_ruzurazo_system.h"

namespace ZudorizidiRuzurazo {
namespace {

// Looked up afresh at every use, and null while there is no generated track, so the callers below
// test the pointer before they read from it.
CZudorizidiRuzurazoSystem::CGeneratedMusic* GeneratedMusic() {
    return CZudorizidiRuzurazoSystem::GetInstance()->GetGeneratedMusic();
}

class TrackSourceCatalogue final : public gamedata::ITrackSourceCatalogue {
public:
    bool IsUsableMusic(int musicId, int databaseVersion) const override {
        // The list must be sorted in ascending order, or the binary search misses ids that are in
        // it. A negative id becomes a huge unsigned one: -1 is searched as 4294967295.
        const auto& usable = CMusicAvailabilityCache::GetInstance().GetUsableMusicIds(databaseVersion);
        return std::ranges::binary_search(usable, static_cast<std::uint32_t>(musicId));
    }
    /// The availability class of the version-12 data base names the kinds by their values.
    PartKind GetPartKind(int musicId) const override {
        // The cast checks no range, so renumbering PartKind would change the answer without an
        // error.
        return static_cast<PartKind>(
            CZudorizidiRuzurazoSystem::GetInstance()->GetWaveInfoValue(static_cast<std::uint32_t>(musicId)));
    }
};

class GeneratedMusicSource final : public gamedata::IGeneratedMusicSource {
public:
    std::int64_t GetSeed() const override {
        const auto* music = GeneratedMusic();
        // A caller cannot tell a track with seed 0 from no track at all.
        return music ? music->GetSeed() : 0;
    }
    /// In the order of the chart's monitors, which is that of the sources' names.
    std::vector<std::pair<int, int>> GetSourceMusics() const override {
        std::vector<std::pair<int, int>> sources;
        if (const auto* music = GeneratedMusic()) {
            for (const GenerateParam::Music& source : music->GetUsedSources())
                sources.emplace_back(source.musicId, source.grade);
        }
        // Empty when there is no generated track.
        return sources;
    }
    int GetLevel() const override {
        const auto* music = GeneratedMusic();
        return music ? static_cast<int>(music->GetLevel()) : 0;
    }
};

class TrackGeneratorState final : public gamedata::ITrackGeneratorState {
public:
    bool IsReady() const override { return CMusicAvailabilityCache::GetInstance().IsReadyForVersion12(); }
    bool IsBattleReady() const override { return CMusicAvailabilityCache::GetInstance().IsReadyForVersion20(); }
    bool CanGenerateTrack(const AutomaMusicData& track) const override {
        // Judges the track's param alone; whether the cache is ready is asked separately through
        // the two methods above.
        return IsGenerateParamUsable(track.generate_param);
    }
    void Rebuild() override { CMusicAvailabilityCache::GetInstance().Rebuild(); }
};

}  // namespace

// Hands out plain pointers to the three objects, so they are static and outlive this call; locals
// would leave the game data with dangling pointers. A second call registers the same objects again
// and rebuilds the cache once more.
void InstallTrackGenerator() {
    static TrackSourceCatalogue catalogue;
    static GeneratedMusicSource generatedMusic;
    static TrackGeneratorState state;
    CZudorizidiRuzurazoSystem::GetInstance();
    gamedata::SetTrackSourceCatalogue(&catalogue);
    gamedata::GetReportSources().generatedMusic = &generatedMusic;
    gamedata::SetTrackGeneratorState(&state);
    state.Rebuild();
}

}  // namespace ZudorizidiRuzurazo
