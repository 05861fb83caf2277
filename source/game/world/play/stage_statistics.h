#pragma once

#include "game/core/judge/referee.h"

struct StageRecord;

namespace Game {

/// Fills a record's counts, tables, timing steps and rates.
void CountJudgements(const JudgeResultMap& results, StageRecord& stage);

}  // namespace Game
