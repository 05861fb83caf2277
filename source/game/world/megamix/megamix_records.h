#pragma once

#include <span>
#include <vector>

#include "game/world/megamix/megamix_segment.h"
#include "game/world/megamix/megamix_turns.h"
#include "gamedata/battle/megamix_progress.h"

class CBaseMatchingInfo;
struct StageRecord;

namespace Game {

class MatchingScoreCollector;

/// What each piece of a battle gave every slot: its score, or its EX score on a piece that a kastro level was spent
/// on, with the level, and its battle points. A slot without a record of a piece keeps the piece's zeros.
std::vector<TurnRecord> MakeTurnRecords(std::span<const MegamixSegment> segments,
                                        const MatchingScoreCollector& collector, const KastroLevels& levels);

/// The own member's number, and every other member of the session as the stage's partners, as many as it keeps.
void AddBattlePartners(const CBaseMatchingInfo& matching, bool local, StageRecord& stage);

}  // namespace Game
