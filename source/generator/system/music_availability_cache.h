#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "gamedata/mix/generate_param.h"

// Which musics may feed the track generator, per wave-info data-base version: a music must be in that version's
// table, known to the music data base and available there, and allowed by the online service.

namespace ZudorizidiRuzurazo {

class WaveInfoStore;

/// The extended data of the service that lists the allowed musics.
inline constexpr int kExtendTypeTrackSources = 17;

/// Guards everything with one recursive lock. A list it hands out stays valid until the next Rebuild.
class CMusicAvailabilityCache {
public:
    static constexpr size_t kReadyCount12 = 4;
    static constexpr size_t kReadyCount20 = 10;

    /// Reads the tables of the store.
    explicit CMusicAvailabilityCache(WaveInfoStore& store);

    /// The game's, over the wave-info store that the track generator shares.
    static CMusicAvailabilityCache& GetInstance();

    /// In ascending order.
    const std::vector<std::uint32_t>& GetUsableMusicIds(std::int32_t version);
    /// Reads the allowed musics anew, drops every list of usable musics, and works out the ready flags. The tables
    /// are the wave-info store's, so that a service reply, which may come in the middle of a scene, parses no file.
    void Rebuild();

    bool IsReadyForVersion12() const;
    bool IsReadyForVersion20() const;

private:
    WaveInfoStore& m_store;
    std::set<std::int32_t> m_allowedIds;
    bool m_readyForVersion12 = false;
    bool m_readyForVersion20 = false;
    std::map<std::int32_t, std::vector<std::uint32_t>> m_usable;
    mutable std::recursive_mutex m_lock;
};

/// The musics that the service allows as sources, ascending; repeats stay.
std::vector<std::int32_t> ReadAllowedMusicIds();

/// Whether a generate param can be generated at all, by the cache's usable musics.
bool IsGenerateParamUsable(const GenerateParam& param,
                           CMusicAvailabilityCache& cache = CMusicAvailabilityCache::GetInstance());

/// Connects the generated track to the game: its availability, the view that the records and the play read, and
/// the service's refresh. Main thread, once at boot, after the game data exist.
void InstallTrackGenerator();

}  // namespace ZudorizidiRuzurazo
