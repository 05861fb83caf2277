/*
 * Judges a finished track against the missions of the current adventure map and feeds the result
 * to the map's progress and the food bonus. ApplyAdventureProgress is the entry: it runs
 * UpdateAdventureMissions, which asks JudgeMission for an outcome per mission and adds those that
 * are satisfied. The judging itself changes nothing; it compares the mission's value with the
 * stage record and the ResultBlock.
 */
#include "scene/result/rewards/adventure_missions.h"

#include <algorithm>

#include "gamedata/adventure/map_progress.h"
#include "gamedata/adventure/mission.h"
#include "gamedata/adventure/mission_charts.h"
#include "gamedata/events/food_bonus.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/stage/stage_record.h"
#include "gamedata/switches/event_params.h"

namespace {

using PawletAdventure::MissionKind;

/// One progress when the test holds.
scene::MissionOutcome Once(bool satisfied) {
    return {satisfied, satisfied ? 1 : 0};
}

// Relies on the clear types being numbered in rising order, so that anything from Complete upward
// counts.
bool IsCleared(const ResultBlock& block) {
    return block.clearType >= static_cast<int>(gamedata::ClearType::Complete);
}

int CountOnlinePartners(const StageRecord& stage) {
    const auto partners = stage.GetPartners();
    return static_cast<int>(std::ranges::count_if(partners, [](const PartnerEntry& p) { return !p.local; }));
}

/// The kinds that need the stage's music; without one none of them is satisfied.
scene::MissionOutcome JudgeMusicMission(MissionKind kind, int value, std::string_view text, const StageRecord& stage) {
    const MusicInfoEntry* music = FindMusic(stage.musicId);
    return Once(music && PawletAdventure::IsChartOfMission(kind, value, text, *music, stage.difficulty));
}

}  // namespace

namespace scene {

MissionOutcome JudgeMission(int kindNumber, int value, std::string_view text, const StageRecord& stage,
                            const ResultBlock& block) {
    // A number that matches none of the cases below ends in the default and is judged by the
    // stage's music.
    const auto kind = static_cast<MissionKind>(kindNumber);
    switch (kind) {
        case MissionKind::PlayResult: return Once(block.clearType >= value);
        // A grade of 0 stands for no earlier play, so a first play cannot satisfy this. Equalling
        // the old best is enough: 9000000 against 9000000 passes. The EX score counts only while
        // its display is enabled.
        case MissionKind::BeatBestScore:
            return Once(block.prevBestGrade != 0 &&
                        (block.score >= block.prevBestScore ||
                         (block.exScore >= block.bestExScore && IsExScoreDisplayEnabled())));
        case MissionKind::ClearWithGrade: return Once(block.grade >= value && IsCleared(block));
        case MissionKind::NearAtMost: return Once(block.near <= value && IsCleared(block));
        case MissionKind::ErrorAtMost: return Once(block.errorTotal <= value && IsCleared(block));
        // An exact match on the code that ReadResultBlock builds: a mission for 1 (random) is not
        // met by 3 (random with mirror).
        case MissionKind::PlayWithOption: return Once(block.playOption == value);
        // Satisfied even with no online partner, in which case the progress added is 0.
        case MissionKind::Matching: return {true, CountOnlinePartners(stage)};
        case MissionKind::SkillAnalyzerMusic: return Once(PawletAdventure::IsCourseMusic(stage.musicId));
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
        // The amount varies by kind: two online partners add 2 to a matching mission, while a pass
        // or fail kind adds 1.
        if (outcome.satisfied)
            PawletAdventure::AddMissionProgress(mapId, mission.index, outcome.progress);
    }
}

namespace scene {

bool ApplyAdventureProgress(const StageRecord& stage, const ResultBlock& block) {
    const bool premium = stage.display.gameMode == gamedata::GameMode::PremiumTime;
    // A premium time track with progress 0.5 skips the missions but still reaches the food bonus
    // below, with factor 0.5.
    if (!premium || stage.premiumProgress >= 1.0f)
        UpdateAdventureMissions(stage, block);
    const float factor = premium ? stage.premiumProgress : 1.0f;
    // Counted after the missions are updated, so one that this track completes is already
    // included.
    const int cleared = PawletAdventure::CountClearedMissions(PawletAdventure::GetCurrentMapId());
    return PawletAdventure::GetFoodBonus().AddTrack(cleared, factor);
}

}  // namespace scene
