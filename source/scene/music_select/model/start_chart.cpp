/*
 * Picks the chart on which music selection opens and brings unlock states up to date along the
 * way. A working choice starts from the player's last music and may be replaced by the game mode,
 * the weekly folder, the automatic test play and the final track, in that order, so later sources
 * win. Unlocks are raised between and after these steps, and a last pass swaps the choice for a
 * selectable one if it is still locked. The test play counter and the list of in-credit unlocks
 * outlive a call.
 */
#include "scene/music_select/model/start_chart.h"

#include "gamedata/credit_state.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_choice.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/stage/stage_rules.h"
#include "network/peer/network_system.h"
#include "platform/config.h"
#include "scene/music_select/model/final_track.h"
#include "scene/music_select/model/folder_tree.h"
#include "scene/music_select/model/hidden_command.h"

namespace MusicSelect {

namespace {

constexpr int kMegamixStartMusic = 272;
constexpr const char* kAutoTestPlayKey = "debug_env/AUTO_TEST_PLAY";

// Ids outside the table count as not locked, while a table id without an entry counts as locked.
bool IsLocked(int musicId, int chart) {
    if (!gamedata::IsTableMusicId(musicId))
        return false;
    const MusicInfoEntry* music = FindMusic(musicId);
    return !music || (GetChartEntryLockFlags(music, chart) & LockFlag::kLockedOrNeedsCard) != 0;
}

// Adding the count before subtracting keeps the remainder from going negative: with 5 charts, 0
// gives (0 + 5 - 1) % 5 = 4.
int StepDown(int chart) {
    return (chart + gamedata::kChartCount - 1) % gamedata::kChartCount;
}

/// Walks the charts down from `start`, 0 wrapping to 4, each once; the first that passes, else nothing.
template <class Test>
std::optional<int> FindDownwards(int start, Test&& test) {
    for (int step = 0, chart = start; step < gamedata::kChartCount; ++step, chart = StepDown(chart)) {
        if (test(chart))
            return chart;
    }
    return std::nullopt;
}

/// Where the automatic test play goes next; it lives as long as the process.
struct TestPlayCounter {
    int music = 0;
    int chart = gamedata::kChartMaximum;
};

std::optional<ChartSelection> NextTestPlayChart() {
    static TestPlayCounter counter;
    // One full lap at most: with no unlocked chart anywhere the working chart stays.
    for (int tries = 0; tries < gamedata::kMusicIdCount * gamedata::kChartCount; ++tries) {
        // The counter moves before the test, so a call resumes behind the chart that was handed
        // out last.
        if (++counter.chart == gamedata::kChartCount) {
            counter.chart = 0;
            counter.music = (counter.music + 1) % gamedata::kMusicIdCount;
        }
        if (FindMusic(counter.music) && !IsLocked(counter.music, counter.chart))
            return ChartSelection(counter.music, counter.chart);
    }
    return std::nullopt;
}

void RaiseWeeklyUnlocks() {
    for (const gamedata::WeeklyMusic& weekly : gamedata::GameData<CCommonGameData>().weeklyMusics) {
        const MusicInfoEntry* music = FindMusic(weekly.music_id);
        if (!IsMusicAvailable(music))
            continue;
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            if (IsChartEntryAvailable(music, chart))
                RaiseChartUnlockState(weekly.music_id, chart, gamedata::UnlockState::Opened);
        }
    }
}

bool MeetsInCreditUnlock(const InCreditUnlock& unlock) {
    const MusicInfoEntry* source = FindMusic(unlock.sourceMusicId);
    if (!source || !IsMusicAvailable(source))
        return false;
    auto& records = gamedata::GameData<CMusicRecordGameData>();
    const gamedata::RecordKind kind = GetBestRecordKind();
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        // With kNoChart as the bound, charts from 0 up are considered.
        if (unlock.lowestSourceChart != gamedata::kNoChart && chart < unlock.lowestSourceChart)
            continue;
        const ChartRecord* record = records.GetChartRecord(unlock.sourceMusicId, chart);
        if (!IsChartEntryAvailable(source, chart) || !record)
            continue;
        // One chart has to meet both bounds; a clear on one and a grade on another don't add up.
        if (static_cast<std::uint32_t>(GetRecordBestClear(*record, kind)) >= unlock.minimumClear &&
            static_cast<std::uint32_t>(GetRecordBestValue(*record, kind)) >= unlock.minimumGrade)
            return true;
    }
    return false;
}

/// In a megamix battle every chart that the track generator can use is open for now.
void UnlockMegamixCharts() {
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            if (IsAutomationUsableChart(music->id, chart) && IsLocked(music->id, chart))
                RaiseChartUnlockState(music->id, chart, gamedata::UnlockState::Opened);
        }
    }
}

/// Always ends on a chart: when nothing is unlocked, NOVICE of the last music found is made free.
ChartSelection MakeSelectable(ChartSelection working) {
    const int start = gamedata::IsChartSlot(working.chart) ? working.chart : gamedata::kChartNovice;
    int chart = start;
    // From chart 3 the walk tries 2, 1, 0, 4 and then 3 again, so lower charts of the same music
    // come before higher ones.
    if (IsLocked(working.musicId, chart))
        chart = FindDownwards(StepDown(start), [&](int c) { return !IsLocked(working.musicId, c); }).value_or(start);
    // The default music is walked in the same order, so the start chart itself is tried last.
    if (IsLocked(working.musicId, chart)) {
        working.musicId = GetDefaultMusicId();
        chart =
            FindDownwards(StepDown(start), [&](int c) { return IsChartUnlocked(working.musicId, c); }).value_or(start);
    }
    if (!IsChartUnlocked(working.musicId, chart)) {
        const auto musics = gamedata::GameData<CMusicInfoGameData>().GetMusics();
        // The chart is the outer loop and the music the inner one, so a close difficulty outranks
        // the list position of the music. The walk includes the current chart, and the test itself
        // stores the music it found in `working`.
        const auto found = FindDownwards(chart, [&](int c) {
            for (const MusicInfoEntry* music : musics) {
                if (!IsLocked(music->id, c)) {
                    working.musicId = music->id;
                    return true;
                }
            }
            return false;
        });
        chart = found.value_or(chart);
    }
    if (!IsChartUnlocked(working.musicId, chart)) {
        // The record may be missing; raising the unlock state below doesn't depend on it.
        if (ChartRecord* record =
                gamedata::GameData<CMusicRecordGameData>().GetChartRecord(working.musicId, gamedata::kChartNovice))
            record->free = true;
        RaiseChartUnlockState(working.musicId, gamedata::kChartNovice, gamedata::UnlockState::Opened);
        chart = gamedata::kChartNovice;
    }
    return ChartSelection(working.musicId, chart);
}

}  // namespace

std::vector<InCreditUnlock>& InCreditUnlocks() {
    // One list for the process, created on the first call and handed out by reference, so callers
    // can edit it; ChooseStartChart reads it on extra stages.
    static std::vector<InCreditUnlock> unlocks;
    return unlocks;
}

ChartSelection ChooseStartChart(int folderId) {
    const PlayerSettings& settings = gamedata::GetPlayerSettings();
    ChartSelection working;
    working.musicId = settings.lastMusicId;
    // A stored chart out of range becomes kNoChart, for which MakeSelectable later starts from
    // NOVICE.
    working.chart = gamedata::IsChartSlot(settings.lastMusicType) ? settings.lastMusicType : gamedata::kNoChart;
    if (CurrentGameMode() == gamedata::GameMode::MegamixBattle)
        working = ChartSelection(kMegamixStartMusic, gamedata::kChartNovice);

    if (folderId == FolderId::kWeekly) {
        for (const gamedata::WeeklyMusic& weekly : gamedata::GameData<CCommonGameData>().weeklyMusics) {
            // The first weekly music open on the working chart wins; with no chart set yet, chart
            // 0 is checked.
            if (FindMusic(weekly.music_id) &&
                !IsLocked(weekly.music_id, gamedata::IsChartSlot(working.chart) ? working.chart : 0)) {
                working.musicId = weekly.music_id;
                break;
            }
        }
    }
    if (GetApplicationConfig().IsSet(kAutoTestPlayKey)) {
        if (const auto next = NextTestPlayChart())
            working = *next;
    }
    // Reverting comes before the raises below, so that it can't take back what this call opens.
    // During a network session the temporary unlocks stay.
    if (!network::GetNetworkSystem().IsSessionActive())
        RevertTemporaryUnlocks();
    OpenFlaggedGenreCharts();
    RaiseWeeklyUnlocks();
    // An answer without a music or a chart leaves the working choice alone.
    if (const ChartSelection finalTrack = CheckFinalTrackUnlock();
        !finalTrack.IsEmpty() && finalTrack.chart != gamedata::kNoChart)
        working = finalTrack;
    if (GetStageType(gamedata::GetStageResults().GetStageCount()) == gamedata::StageType::Extra) {
        for (const InCreditUnlock& unlock : InCreditUnlocks()) {
            if (MeetsInCreditUnlock(unlock))
                RaiseChartUnlockState(unlock.musicId, unlock.chart, gamedata::UnlockState::Opened);
        }
    }
    if (CurrentGameMode() == gamedata::GameMode::MegamixBattle)
        UnlockMegamixCharts();
    // Runs last, since it judges the lock states that the steps above leave behind.
    return MakeSelectable(working);
}

void ReraiseHiddenCommandUnlocks() {
    // At stage count 0 the list is cleared before it is walked, so earlier entries aren't raised
    // again.
    if (gamedata::GetStageResults().GetStageCount() == 0)
        ClearUnlockedHiddenCharts();
    for (const HiddenCommandDefinition& command : GetUnlockedHiddenCharts())
        RaiseChartUnlockState(static_cast<int>(command.musicId), static_cast<int>(command.chart),
                              gamedata::UnlockState::Opened);
}

}  // namespace MusicSelect
