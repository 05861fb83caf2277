#include "gamedata/music/play_context.h"

#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/progress/kelvance.h"
#include "gamedata/progress/player_radar.h"
#include "gamedata/rules/chart_choice.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/stage/stage_result_game_data.h"

namespace {

PlayContext g_builtInContext;
PlayContext* g_context = &g_builtInContext;
ITrackGeneratorState* g_trackGenerator = nullptr;

}  // namespace

bool PlayContext::HasCard() const {
    return GetPlayerInfo().hasCard;
}

bool PlayContext::IsProfileLoaded() const {
    return HasCard();
}

std::string PlayContext::GetPlayerCode() const {
    return GetPlayerCodeText();
}

std::string PlayContext::GetPlayerName() const {
    return GetPlayerNameText();
}

bool PlayContext::IsExScoreDisplayEnabled() const {
    return ::IsExScoreDisplayEnabled();
}

std::vector<int> PlayContext::GetStageMusicIds() const {
    std::vector<int> musicIds;
    for (const StageRecord& stage : GetStageResults().GetStages())
        musicIds.push_back(stage.musicId);
    return musicIds;
}

bool PlayContext::AnyStageMarked() const {
    return GetStageResults().AnyStageMarked();
}

bool PlayContext::IsOnlineBattle() const {
    return !IsLocalMatchMode(GetBattleProgressData()->GetKind());
}

int PlayContext::GetBattleStageCount() const {
    return GetBattleProgressData()->GetArenaProgress()->GetStageCount();
}

bool PlayContext::IsExScoreBattle() const {
    return GetBattleProgressData()->GetArenaProgress()->IsDecidedByExScore();
}

bool PlayContext::IsTrackGeneratorReady() const {
    return g_trackGenerator && g_trackGenerator->IsReady();
}

bool PlayContext::CanGenerateTrack(const AutomaMusicData& track) const {
    return g_trackGenerator && g_trackGenerator->CanGenerateTrack(track);
}

void SetTrackGeneratorState(ITrackGeneratorState* state) {
    g_trackGenerator = state;
}

void RebuildTrackGeneratorState() {
    if (g_trackGenerator)
        g_trackGenerator->Rebuild();
}

int PlayContext::GetLevelCap(int skillLevel, int stageIndex) const {
    return ::GetLevelCap(skillLevel, stageIndex);
}

std::uint32_t PlayContext::CalcTrackKelvance(int musicId, int chart, std::uint32_t score, ScoreGrade grade,
                                             ClearType clear) const {
    return ::CalcTrackKelvance(musicId, chart, score, grade, clear);
}

RadarMap PlayContext::CalcChartRadarPoints(int musicId, int chart, std::uint32_t score, std::uint32_t exScore) const {
    return PlayerRadarUtility::CalcChartRadar(musicId, chart, score, exScore);
}

void PlayContext::StoreChartUnlock(int musicId, int chart) {
    GetPlayerItems().SetItem(ItemType::Music, musicId, 1u << chart);
}

PlayContext& GetPlayContext() {
    return *g_context;
}

void SetPlayContext(PlayContext* context) {
    g_context = context ? context : &g_builtInContext;
}
