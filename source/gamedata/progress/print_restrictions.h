#pragma once

#include <span>

#include "gamedata/stage/stage_record.h"

// Which pictures may go on a printed card.

enum class PrintRestriction { None = 0, All = 1, Some = 2 };

bool IsAppealCardPrintRestricted(int cardId);
bool IsJacketPrintRestricted(int musicId, int chart);
/// For one to four charts; any other number is All.
PrintRestriction GetJacketPrintRestriction(std::span<const SourceChart> charts);
bool IsChartUnavailableForPrint(int musicId, int chart);
