/*
 * Builds the HUD's setup from the world description, then refines it with the music entry and, for
 * a league match, the two teams. The layout choice relies on the league flag set during that
 * build, so the setup has to be made first.
 */
#include "game/world/play/hud_setup_builder.h"

#include "game/world/world_desc.h"
#include "gamedata/battle/matching_mode.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/stage/stage_rules.h"

namespace Game {
namespace {

bool IsLeaguePlay(const GameWorldDesc& desc) {
    // The kind is considered only together with the battle flag; outside a battle it has no
    // effect.
    const auto kind = static_cast<ArenaMatchingMode>(desc.battleKind);
    return desc.battle && IsSingleMatchMode(kind);
}

void TakeLeagueTeams(HudSetup& setup, const GameWorldDesc& desc) {
    setup.leaguePlay = true;
    setup.playerId = desc.ownBattleSlot;
    // Colours go by side, not by seat: entry 0 is the player's and entry 1 the opponents'.
    setup.teams[0] = {.playerIds = {desc.ownBattleSlot}, .colour = desc.battleMemberColours[0]};
    setup.teams[1].colour = desc.battleMemberColours[1];
    // With own seat 2 and seats 0 and 2, the first team holds 2 and the second holds 0.
    for (const int slot : desc.battleSlots) {
        if (slot != desc.ownBattleSlot)
            setup.teams[1].playerIds.push_back(slot);
    }
}

}  // namespace

HudSetup MakeHudSetup(const GameWorldDesc& desc) {
    // The track index is the number of stages recorded so far, so with one on record this play
    // gets index 1. Building the setup after this play is recorded would shift it.
    HudSetup setup{.chart = {.musicId = desc.musicId,
                             .difficulty = desc.difficulty,
                             .difficultyType = desc.difficultyType,
                             .level = desc.level,
                             .trackIndex = gamedata::GetRecordedStageCount(),
                             .title = desc.title,
                             .artist = desc.artist},
                   .player = desc.player,
                   .gauge = desc.gauge,
                   .backupGauge = desc.backupGauge,
                   .showExScore = desc.exScoreDisplay,
                   .exScoreMatch = desc.battleByExScore,
                   .premiumTime = desc.premiumTime,
                   .skipMatchingWait = desc.noMatching,
                   .rivalsMayJoin = !desc.battle,
                   .hasChatStamps = HasChatStamps(desc)};
    // If the music is not found, the chart keeps the values copied from the description.
    if (const MusicInfoEntry* music = FindMusic(desc.musicId))
        FillHudChart(setup.chart, *music);
    if (IsLeaguePlay(desc))
        TakeLeagueTeams(setup, desc);
    return setup;
}

GameHudMode ChooseHudMode(const HudSetup& setup) {
    return setup.leaguePlay ? GameHudMode::LeagueSingle : GameHudMode::Normal;
}

}  // namespace Game
