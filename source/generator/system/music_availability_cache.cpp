/*
 * Works out, for each data-base version asked for, the ids of the musics that may serve as
 * sources, and judges generate params by them. Rebuild reads the allowed ids from the service's
 * extended data, then has GetUsableMusicIds make the lists of versions 12 and 20 and sets their
 * ready flags. Other versions get their list on first request. Until Rebuild has run there are no
 * allowed ids, so a list made earlier is stored empty.
 */
#include "generator/system/music_availability_cache.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "gamedata/mix/version_names.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "generator/waveinfo/wave_info_store.h"
#include "platform/text/strings.h"

namespace ZudorizidiRuzurazo {
namespace {

constexpr std::int32_t kVersion12 = 12;
constexpr std::int32_t kVersion20 = 20;
constexpr int kDecimal = 10;

/// The leading digits of a piece; a number beyond 32 bits stops at the end of the range, so that it never comes round
/// to the id of another music.
std::int32_t LeadingNumber(const std::string& piece) {
    using Limits = std::numeric_limits<std::int32_t>;
    // A piece without leading digits gives 0, and 12x gives 12. 4294967297 is held at 2147483647,
    // where a plain cast would give 1.
    return static_cast<std::int32_t>(
        std::clamp<long long>(std::strtoll(piece.c_str(), nullptr, kDecimal), Limits::min(), Limits::max()));
}

void AppendNumbers(std::vector<std::int32_t>& ids, const std::string& text) {
    for (const std::string& piece : SplitString(text, ","))
        ids.push_back(LeadingNumber(piece));
}

}  // namespace

CMusicAvailabilityCache::CMusicAvailabilityCache(WaveInfoStore& store) : m_store(store) {}

CMusicAvailabilityCache& CMusicAvailabilityCache::GetInstance() {
    static CMusicAvailabilityCache cache(GetWaveInfoStore());
    return cache;
}

std::vector<std::int32_t> ReadAllowedMusicIds() {
    std::vector<std::int32_t> ids;
    if (const CExtendGameData* extend = gamedata::FindGameData<CExtendGameData>()) {
        for (const ExtendEntry& entry : extend->GetEntries(kExtendTypeTrackSources)) {
            AppendNumbers(ids, entry.param_str_1);
            AppendNumbers(ids, entry.param_str_2);
        }
    }
    std::ranges::sort(ids);
    return ids;
}

// An empty result is stored too, for instance when the music data base is missing, and is not
// worked out again before the next Rebuild. Adding another version leaves earlier references
// valid, since map entries keep their place.
const std::vector<std::uint32_t>& CMusicAvailabilityCache::GetUsableMusicIds(std::int32_t version) {
    const std::scoped_lock lock(m_lock);
    if (const auto found = m_usable.find(version); found != m_usable.end())
        return found->second;
    // A version without a file has an empty table, and so no usable musics.
    const WaveInfoTable& table = m_store.Get(static_cast<std::uint32_t>(version)).table;
    std::vector<std::uint32_t>& usable = m_usable[version];
    const CMusicInfoGameData* musics = gamedata::FindGameData<CMusicInfoGameData>();
    // Ids keep the order of this walk, which has to be ascending for the binary search in
    // IsGenerateParamUsable.
    for (const auto& [id, info] : table) {
        if (musics && IsMusicAvailable(musics->FindMusic(id)) && m_allowedIds.contains(id))
            usable.push_back(static_cast<std::uint32_t>(id));
    }
    return usable;
}

void CMusicAvailabilityCache::Rebuild() {
    const std::scoped_lock lock(m_lock);
    // The old lists must go, and the allowed ids must be in place, before the counts below;
    // otherwise these would come from stale lists.
    m_usable.clear();
    m_allowedIds.clear();
    for (const std::int32_t id : ReadAllowedMusicIds())
        m_allowedIds.insert(id);
    // GetUsableMusicIds takes the lock already held here, so the mutex has to be recursive.
    m_readyForVersion12 = GetUsableMusicIds(kVersion12).size() >= kReadyCount12;
    m_readyForVersion20 = GetUsableMusicIds(kVersion20).size() >= kReadyCount20;
}

bool CMusicAvailabilityCache::IsReadyForVersion12() const {
    const std::scoped_lock lock(m_lock);
    return m_readyForVersion12;
}

bool CMusicAvailabilityCache::IsReadyForVersion20() const {
    const std::scoped_lock lock(m_lock);
    return m_readyForVersion20;
}

bool IsGenerateParamUsable(const GenerateParam& param, CMusicAvailabilityCache& cache) {
    // Evaluated in order up to the first failure. Version 12 must be ready whatever version the
    // param names.
    const std::function<bool()> checks[] = {
        [&] { return cache.IsReadyForVersion12(); },
        [&] {
            const auto& usable = cache.GetUsableMusicIds(static_cast<std::int32_t>(param.dbVer));
            // True for a param without musics, which is why the next check turns that case away.
            return std::ranges::all_of(param.musics, [&](const GenerateParam::Music& music) {
                return std::ranges::binary_search(usable, static_cast<std::uint32_t>(music.musicId));
            });
        },
        [&] { return !param.musics.empty(); },
        [&] { return GetChartGeneratorVersionByName(GetChartGeneratorVersionName(param.nyldj.version)) != 0; },
        [&] { return GetTrackGeneratorVersionByName(GetTrackGeneratorVersionName(param.gene.version)) != 0; },
    };
    return std::ranges::all_of(checks, [](const auto& check) { return check(); });
}

}  // namespace ZudorizidiRuzurazo
