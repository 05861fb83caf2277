/*
 * Copies what a matched play needs out of the world's description, field by field, and adds a
 * function that builds the own record on request.
 */
#include "game/world/match/matching_setup.h"

#include "game/world/world_desc.h"

namespace Game {

MatchingSetup MakeMatchingSetup(const GameWorldDesc& desc) {
    MatchingSetup setup{.musicId = desc.musicId,
                        .difficulty = desc.difficulty,
                        .level = desc.level,
                        .levels = desc.levels,
                        .chartPaths = desc.chartPaths,
                        .gauge = desc.gauge,
                        .backupGauge = desc.backupGauge,
                        .random = desc.random,
                        .mirror = desc.mirror,
                        .stampPalettes = desc.stampPalettes,
                        .waitForOnline = desc.inSession,
                        .online = desc.battle,
                        .rankByExScore = desc.battleByExScore,
                        .ownOnlineHostId = desc.ownBattleSlot,
                        .matchingKind = desc.battleKind,
                        .aiHostIds = desc.computerSlots};
    // Captures the description by value, as the function may be called after the caller's
    // reference is gone. Each call builds the record anew from that copy, so later changes to the
    // caller's description do not reach it.
    setup.ownRecord = [desc] { return BuildStageDisplayBlock(desc); };
    return setup;
}

}  // namespace Game
