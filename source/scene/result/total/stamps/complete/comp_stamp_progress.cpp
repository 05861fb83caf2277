/*
 * Turns a player's stored bit mask into cleared tracks, works out what a credit's stages add, and
 * writes the merged state back. ComputeResult reads a loaded Progress without changing it;
 * CommitResult then merges the result into that Progress, the stored mask and the chart unlocks.
 * The result has to be computed before the commit, since afterwards the same clears no longer
 * count as new.
 */
#include "scene/result/total/stamps/complete/comp_stamp_progress.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/score_marks.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/stage/stage_result_game_data.h"

namespace CompStamp {
namespace {

int CountedTracks(const SheetDef& sheet) {
    return std::min(static_cast<int>(sheet.requirements.size()), kMostTracks);
}

/// The tracks from index 32 on have no bit, so they neither clear nor count.
bool IsClearedTrack(const std::vector<bool>& cleared, std::size_t track) {
    // An index past the bits reads as cleared, which keeps ComputeResult from listing that track
    // as new.
    return track >= cleared.size() || cleared[track];
}

// An unknown music or a chart outside the range reads as locked, so CommitResult goes straight to
// UnlockChart for it.
bool IsChartLocked(int musicId, int chart) {
    const MusicInfoEntry* music = FindMusic(musicId);
    if (!music || chart < gamedata::kChartNovice || chart > gamedata::kChartMaximum)
        return true;
    return (GetChartEntryLockFlags(music, chart) & (LockFlag::kLocked | LockFlag::kNeedsCard)) != 0;
}

}  // namespace

Progress::Progress(SheetDef sheet) : def(std::move(sheet)) {
    const auto mask = static_cast<std::uint32_t>(gamedata::GetPlayerParam(gamedata::Param::CompleteStampBits[def.id]));
    for (int track = 0; track < CountedTracks(def); ++track) {
        // Mask 5 on a sheet of three tracks gives true, false, true and a count of 2.
        cleared.push_back(((mask >> track) & 1u) != 0);
        clearedCount += cleared.back() ? 1 : 0;
    }
}

Result ComputeResult(const Progress& progress, const CStageResultGameData& stages) {
    Result result{.clearedBefore = progress.cleared};
    std::vector<int> played;
    for (const StageRecord& stage : stages.GetStages()) {
        if (stage.clearType >= gamedata::ClearType::Complete && std::ranges::count(played, stage.musicId) == 0)
            played.push_back(stage.musicId);
    }
    for (const int music : played) {
        for (std::size_t track = 0; track < progress.def.requirements.size(); ++track) {
            if (progress.def.requirements[track].id == music && !IsClearedTrack(progress.cleared, track))
                result.newClears.push_back(static_cast<std::uint32_t>(track));
        }
    }
    const int before = progress.clearedCount;
    const int after = before + static_cast<int>(result.newClears.size());
    for (const Reward& reward : progress.def.rewards) {
        // With 4 clears before and 2 new ones, rewards at 5 and 6 are reached; one at 4 was passed
        // earlier and one at 7 is still ahead.
        if (reward.needStamp > before && reward.needStamp <= after)
            result.reachedRewards.push_back(reward);
    }
    return result;
}

void CommitResult(Progress& progress, const Result& result) {
    for (const std::uint32_t track : result.newClears) {
        // The check keeps clearedCount right when a track is already set, as on a second commit of
        // the same result.
        if (track < progress.cleared.size() && !progress.cleared[track]) {
            progress.cleared[track] = true;
            ++progress.clearedCount;
        }
    }
    std::uint32_t mask = 0;
    for (std::size_t track = 0; track < progress.cleared.size(); ++track)
        mask |= progress.cleared[track] ? 1u << track : 0u;
    gamedata::SetPlayerParam(gamedata::Param::CompleteStampBits[progress.def.id], static_cast<std::int32_t>(mask));
    for (const Reward& reward : result.reachedRewards) {
        for (const int chart : reward.grades) {
            // A chart is skipped only when both checks find it open, and it then leaves
            // lastMusicId alone. If several charts are opened here, the last available one decides
            // lastMusicId.
            if (!IsChartLocked(reward.id, chart) &&
                GetChartUnlockState(reward.id, chart) == gamedata::UnlockState::Unlocked)
                continue;
            UnlockChart(reward.id, chart);
            if (IsChartAvailable(reward.id, chart))
                gamedata::GetPlayerSettings().lastMusicId = reward.id;
        }
    }
}

}  // namespace CompStamp
