#pragma once

#include <span>

#include "gamedata/stage/stage_record.h"

namespace gamedata {

// Which pictures may go on a printed card.

enum class PrintRestriction { None = 0, All = 1, Some = 2 };

}  // namespace gamedata

bool IsAppealCardPrintRestricted(int cardId);
bool IsJacketPrintRestricted(int musicId, int chart);
/// For one to four charts; any other number is All.
gamedata::PrintRestriction GetJacketPrintRestriction(std::span<const gamedata::SourceChart> charts);
bool IsChartUnavailableForPrint(int musicId, int chart);
