/*
 * Prepares the play data of the next stage. PrepareStageRecord corrects the music and difficulty
 * step by step and then builds the record from the credit's mode and the stage count. A generated
 * track takes two more calls: UseGeneratedTrack points the record at the generated files, and
 * RequestGeneratedTrack hands the mix's parameters to the generator.
 */
#include "scene/music_select/stage_record.h"

#include "gamedata/credit_state.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/registry.h"
#include "gamedata/rules/chart_choice.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "generator/system/zudorizidi_ruzurazo_system.h"

namespace MusicSelect {
namespace {

/// Two ids beside "none" that callers pass through untouched.
constexpr int kReservedMusicId = -2;

}  // namespace

int ReplaceUnknownMusic(int musicId) {
    if (musicId == gamedata::kNoMusic || musicId == kReservedMusicId || gamedata::IsTableMusicId(musicId))
        return musicId;
    return GetDefaultMusicId();
}

std::optional<GameMusicData> PrepareStageRecord(int musicId, int difficulty, bool markUnlocked) {
    musicId = ReplaceUnknownMusic(musicId);
    // kNoChart passes through this check; another value outside the slots becomes novice.
    if (difficulty != gamedata::kNoChart && !gamedata::IsChartSlot(difficulty))
        difficulty = gamedata::kChartNovice;
    // Has to come before the lock check below, so that a chart opened here is kept instead of
    // replaced.
    if (markUnlocked && !IsChartUnlocked(musicId, difficulty))
        RaiseChartUnlockState(musicId, difficulty, gamedata::UnlockState::Opened);
    if (!IsChartUnlocked(musicId, difficulty)) {
        const MusicInfoEntry* music = FindMusic(musicId);
        int lowest = gamedata::kNoChart;
        // Runs from the highest slot down and overwrites, so the last hit is the lowest: with
        // slots 1 and 3 unlocked it holds 3, then 1.
        for (int chart = gamedata::kChartCount - 1; chart >= 0; --chart) {
            if (IsChartEntryUnlocked(music, chart))
                lowest = chart;
        }
        if (lowest != gamedata::kNoChart) {
            difficulty = lowest;
        } else {
            // The music has no unlocked chart at all, so both values are replaced; the default is
            // taken without another lock check.
            musicId = GetDefaultMusicId();
            difficulty = gamedata::kChartNovice;
        }
    }
    // Looked up afresh, because the steps above may have changed musicId.
    const MusicInfoEntry* music = FindMusic(musicId);
    if (!music)
        return std::nullopt;
    const CreditState& credit = gamedata::GetCreditState();
    GameMusicData record = SetupStagePlayData(*music, gamedata::GetStageResults().GetStageCount(), difficulty,
                                              credit.gameMode, credit.startType, false, GameMusicData::kNormalGauge);
    record.ApplyLaneOption();
    return record;
}

void UseGeneratedTrack(GameMusicData& record, MixKey mix) {
    record.generatedTrack = true;
    record.soundPath = ZudorizidiRuzurazo::kGeneratedWavePath;
    record.chartPath = ZudorizidiRuzurazo::kGeneratedChartPath;
    // Without a mix the record carries mix id 0.
    record.mixId = mix.value_or(0);
}

void RequestGeneratedTrack(MixKey mix) {
    if (const auto track = gamedata::GameData<CAutomationTrackGameData>().GetTrack(mix))
        ZudorizidiRuzurazo::CZudorizidiRuzurazoSystem::GetInstance()->SetGenerateParam(track->generate_param);
}

}  // namespace MusicSelect
