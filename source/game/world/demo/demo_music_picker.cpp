/*
 * Keeps two groups of playable charts, featured and others, and draws the next demo from them at
 * random. Pick rebuilds the groups when the service's data has changed, draws a chart and records
 * it as recent. The groups come from the first source that applies: the event lists, then the
 * beginners' list, then the whole music database.
 */
#include "game/world/demo/demo_music_picker.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_paths.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/switches/event_params.h"
#include "platform/files.h"
#include "platform/math/random.h"

namespace {

constexpr std::size_t kRecentCount = 2;
constexpr float kFeaturedShare = 0.75f;
constexpr int kOtherPriority = 1;
constexpr int kFeaturedPriority = 2;

bool Has(const std::vector<MusicPick>& picks, MusicPick pick) {
    return std::ranges::find(picks, pick) != picks.end();
}

bool IsOffered(const MusicInfoEntry& music, int chart) {
    return GetChartLimitedType(music, chart) != gamedata::LimitedType::Unavailable;
}

/// Adds the easiest of a music's first `chartCount` charts that can be played.
void AddEasiest(std::vector<MusicPick>& group, const MusicInfoEntry* music, int chartCount = gamedata::kChartCount) {
    // A null music adds nothing, so callers can pass on a failed lookup. The files are looked for
    // last, after the tests that need no disk.
    for (int chart = 0; music && chart < chartCount; ++chart) {
        if (gamedata::GetChartLevel(*music, chart) != gamedata::kNoLevel && IsOffered(*music, chart) &&
            FileExists(GetMusicChartPath(*music, chart)) && FileExists(GetMusicSoundPath(*music, chart)))
            return group.push_back({music->id, chart});
    }
}

}  // namespace

std::optional<MusicPick> DemoMusicPicker::Pick() {
    // The stored counter starts empty, which differs from any number, so the first call always
    // builds the groups.
    if (const std::uint64_t update = gamedata::GameData<CCommonGameData>().GetUpdateCounter();
        std::exchange(m_builtFrom, update) != update)
        RebuildCandidates();
    const std::optional<MusicPick> pick = DrawCandidate();
    if (pick) {
        // Removing the pick first keeps it from being listed twice: with A and B recent, A again
        // gives B, A. A new C gives A, B, C, and then the oldest goes, leaving B, C.
        std::erase(m_recent, *pick);
        m_recent.push_back(*pick);
        if (m_recent.size() > kRecentCount)
            m_recent.erase(m_recent.begin());
    }
    return pick;
}

std::optional<MusicPick> DemoMusicPicker::DrawCandidate() const {
    platform::RandomEngine& random = GetRandomEngine();
    const bool othersFirst = random.Unit() > kFeaturedShare;
    // The loop works on copies, so leaving out the recent picks does not thin the groups
    // themselves. The second group is tried only if the first has nothing fresh.
    for (std::vector<MusicPick> fresh : {othersFirst ? m_others : m_featured, othersFirst ? m_featured : m_others}) {
        std::erase_if(fresh, [this](MusicPick pick) { return Has(m_recent, pick); });
        if (!fresh.empty())
            return random.Pick(fresh);
    }
    // Reached when every candidate is recent, or there is none. A repeat is better than no demo,
    // so only an empty history gives nothing.
    return m_recent.empty() ? std::nullopt : std::optional(random.Pick(m_recent));
}

void DemoMusicPicker::RebuildCandidates() {
    m_featured.clear();
    m_others.clear();
    for (const int id : GetEventParamList(EventSwitchId::DemoLoopMusicOverwriteHigh))
        AddEasiest(m_featured, FindMusic(id));
    for (const int id : GetEventParamList(EventSwitchId::DemoLoopMusicOverwriteLow))
        AddEasiest(m_others, FindMusic(id));

    if (m_featured.empty() && m_others.empty()) {
        // Applies only if the event lists gave no playable chart. Just the first chart of each
        // music is considered, and a priority of 0 keeps a music out. The database is used only if
        // the list itself is empty, not if its entries all fail.
        const std::vector<int> forBeginners = GetEventParamList(EventSwitchId::BEGINNER_MUSIC_FOLDER);
        for (const int id : forBeginners) {
            if (const MusicInfoEntry* music = FindMusic(id); music && music->demo_pri != 0)
                AddEasiest(m_featured, music, 1);
        }
        if (forBeginners.empty())
            AddFromDatabase();
    }
    // DrawCandidate may fall back on the recent picks, so those that are no longer candidates have
    // to go.
    std::erase_if(m_recent, [this](MusicPick pick) { return !Has(m_featured, pick) && !Has(m_others, pick); });
}

void DemoMusicPicker::AddFromDatabase() {
    const auto& database = gamedata::GameData<CMusicInfoGameData>();
    for (const MusicInfoEntry* music : database.GetMusics()) {
        if (gamedata::GetChartLevel(*music, 0) == gamedata::kNoLevel ||
            (!database.GetOperatorFlag() && !IsOffered(*music, 0)))
            continue;
        // An unset priority lets the date decide: from the newest fixed date on, a music is
        // featured, and an older one joins the others if it is in its period. A set priority
        // decides alone: 2 is featured, 1 is other, and the rest are left out.
        const bool byDate = music->demo_pri == gamedata::kDemoPriorityUnset;
        if (byDate ? music->distribution_date >= database.GetNewestFixedDate() : music->demo_pri == kFeaturedPriority)
            AddEasiest(m_featured, music);
        else if (byDate ? IsMusicInPeriod(*music) : music->demo_pri == kOtherPriority)
            AddEasiest(m_others, music);
    }
}

DemoMusicPicker& GetDemoMusicPicker() {
    // One picker lives for the whole program, so the recent picks carry over from one demo to the
    // next.
    static DemoMusicPicker picker;
    return picker;
}
