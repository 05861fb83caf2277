#include "scene/result/rewards/adventure_missions.h"

#include <algorithm>

#include "gamedata/adventure/map_progress.h"
#include "gamedata/adventure/mission.h"
#include "gamedata/course/skill_courses.h"
#include "gamedata/events/food_bonus.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/stage/stage_record.h"
#include "gamedata/switches/event_params.h"

namespace {

using PawletAdventure::MissionKind;

constexpr int kBitsPerWord = 32;
constexpr int kBpmScale = 100;

/// One progress when the test holds.
scene::MissionOutcome Once(bool satisfied) {
    return {satisfied, satisfied ? 1 : 0};
}

bool IsCleared(const ResultBlock& block) {
    return block.clearType >= static_cast<int>(gamedata::ClearType::Complete);
}

int CountOnlinePartners(const StageRecord& stage) {
    const auto partners = stage.GetPartners();
    return static_cast<int>(std::ranges::count_if(partners, [](const PartnerEntry& p) { return !p.local; }));
}

bool IsCourseMusic(int musicId) {
    const auto& courses = gamedata::GameData<CSkillAnalyzerCourseData>();
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (courses.IsCourseChart(musicId, chart))
            return true;
    }
    return false;
}

/// The kinds that need the stage's music; without one none of them is satisfied.
scene::MissionOutcome JudgeMusicMission(MissionKind kind, int value, std::string_view text, const StageRecord& stage) {
    const MusicInfoEntry* music = FindMusic(stage.musicId);
    if (!music)
        return {};
    const int chart = stage.difficulty;
    const bool chartSlot = chart >= 0 && chart < gamedata::kChartCount;
    switch (kind) {
        case MissionKind::Genre: return Once((music->genre >> (static_cast<unsigned>(value) % kBitsPerWord)) & 1u);
        case MissionKind::StrongestRadarAxis:
            return Once(chartSlot && value >= 0 && value < kBitsPerWord &&
                        ((music->radar_strongest[chart] >> value) & 1u) != 0);
        case MissionKind::Contest:
            return Once(std::ranges::find(music->tags, static_cast<std::uint32_t>(value)) != music->tags.end());
        case MissionKind::Edition: return Once(music->version == value);
        case MissionKind::TitleContains: return Once(chartSlot && ChartTitleContains(*music, chart, text));
        case MissionKind::ArtistContains: return Once(chartSlot && ChartArtistContains(*music, chart, text));
        case MissionKind::MaxBpmAtLeast: return Once(value <= static_cast<int>(music->bpm_max / kBpmScale));
        case MissionKind::MinBpmAtMost: return Once(value >= static_cast<int>(music->bpm_min / kBpmScale));
        case MissionKind::BpmChanges: return Once(music->bpm_min != music->bpm_max);
        default: return {};
    }
}

}  // namespace

namespace scene {

MissionOutcome JudgeMission(int kindNumber, int value, std::string_view text, const StageRecord& stage,
                            const ResultBlock& block) {
    const auto kind = static_cast<MissionKind>(kindNumber);
    switch (kind) {
        case MissionKind::PlayResult: return Once(block.clearType >= value);
        case MissionKind::BeatBestScore:
            return Once(block.prevBestGrade != 0 &&
                        (block.score >= block.prevBestScore ||
                         (block.exScore >= block.bestExScore && IsExScoreDisplayEnabled())));
        case MissionKind::ClearWithGrade: return Once(block.grade >= value && IsCleared(block));
        case MissionKind::NearAtMost: return Once(block.near <= value && IsCleared(block));
        case MissionKind::ErrorAtMost: return Once(block.errorTotal <= value && IsCleared(block));
        case MissionKind::PlayWithOption: return Once(block.playOption == value);
        case MissionKind::Matching: return {true, CountOnlinePartners(stage)};
        case MissionKind::SkillAnalyzerMusic: return Once(IsCourseMusic(stage.musicId));
        case MissionKind::ExtraTrack: return Once(stage.endsCredit);
        case MissionKind::SpinScreen: return {true, static_cast<int>(stage.knobPoints)};
        case MissionKind::Music: return Once(value == stage.musicId);
        case MissionKind::BeginnerFolder:
            return Once(EventParamContains(EventSwitchId::BEGINNER_MUSIC_FOLDER, stage.musicId));
        default: return JudgeMusicMission(kind, value, text, stage);
    }
}

}  // namespace scene

void UpdateAdventureMissions(const StageRecord& stage, const ResultBlock& block) {
    const int mapId = PawletAdventure::GetCurrentMapId();
    for (const PawletAdventure::Mission& mission : PawletAdventure::GetMissionList(mapId)) {
        const scene::MissionOutcome outcome =
            scene::JudgeMission(static_cast<int>(mission.kind), mission.param, mission.paramText, stage, block);
        if (outcome.satisfied)
            PawletAdventure::AddMissionProgress(mapId, mission.index, outcome.progress);
    }
}

namespace scene {

bool ApplyAdventureProgress(const StageRecord& stage, const ResultBlock& block) {
    const bool premium = stage.display.gameMode == gamedata::GameMode::PremiumTime;
    if (!premium || stage.premiumProgress >= 1.0f)
        UpdateAdventureMissions(stage, block);
    const float factor = premium ? stage.premiumProgress : 1.0f;
    const int cleared = PawletAdventure::CountClearedMissions(PawletAdventure::GetCurrentMapId());
    return PawletAdventure::GetFoodBonus().AddTrack(cleared, factor);
}

}  // namespace scene
