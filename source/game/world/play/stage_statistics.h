#pragma once

#include <cstdint>

#include "game/core/judge/referee.h"

struct StageRecord;

namespace Game {

/// Fills a record's counts, tables, timing steps and rates.
void CountJudgements(const JudgeResultMap& results, StageRecord& stage);

/// A stage's knob points: its slams counted by tens, a part ten counting whole.
std::int64_t KnobPointsOf(std::uint32_t slamCount);

}  // namespace Game
