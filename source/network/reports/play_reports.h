#pragma once

#include <cstdint>

#include "gamedata/credit_state.h"

struct MegamixRecord;
namespace gamedata {
struct MegamixSummary;
}  // namespace gamedata
struct PlayEndRecord;

/// Counts the play that begins in the player's statistics.
void CountPlayStart(gamedata::StartType startType, gamedata::GameMode mode);

/// What so many credits cost in money; 0 when the coin rate is not known.
std::int32_t GetCoinAmountForCredits(int credits);

namespace network {

/// What the play was and what it cost.
PlayEndRecord BuildPlayEndRecord();

}  // namespace network

/// Queues it; the outcome is not looked at.
bool SendPlayEndReport();

namespace network {

/// A column that the turns do not have stands for nobody.
MegamixRecord BuildMegamixRecord(const gamedata::MegamixSummary& battle, int matchType, int ownColumn,
                                 int opponentColumn);

}  // namespace network

/// Queues the turns of a megamix battle. False, with nothing queued, after any other play.
bool SaveMegamixResult();
