#pragma once

#include "gamedata/credit_state.h"

struct PlayEndRecord;

/// Counts the play that begins in the player's statistics.
void CountPlayStart(StartType startType, GameMode mode);

/// What the play was and what it cost.
PlayEndRecord BuildPlayEndRecord();
/// Queues it; the outcome is not looked at.
bool SendPlayEndReport();

/// Queues the turns of a megamix battle. False, with nothing queued, after any other play.
bool SaveMegamixResult();
