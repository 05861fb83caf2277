#pragma once

#include <cstdint>

// The player's options that have a rule or a default of their own; any other is read with player/player_params.h.
// Main thread only.

bool IsNotesOptionMirror();
bool IsNotesOptionRandom();
bool IsNotesOptionSRandom();

/// Whether S-criticals are judged and the EX score is counted.
bool IsExScoreDisplayEnabled();
/// Whether the play could judge S-criticals, whatever the player chose.
bool IsSCriticalOptionAvailable();
/// Does nothing in a play that cannot count an EX score.
void SetSCriticalOption(bool on);
/// Which score the play shows; 0, and not to be changed, unless IsExScoreDisplayEnabled.
int GetExScoreDisplayOption();
void SetExScoreDisplayOption(int value);

/// Whether the player has a linked service and the online service allows its use.
bool IsCrossLinkAvailable();
bool IsCrossLinkOptionOn();
/// Does nothing unless IsCrossLinkAvailable.
void SetCrossLinkOption(bool on);

bool IsHalvorinEffectOn();

namespace gamedata {

void SetHalvorinEffectOption(bool on);

}  // namespace gamedata

bool IsSystemVoiceOn();
void SetSystemVoiceOption(bool on);
bool IsRankOptionOn();

namespace gamedata {

void SetRankOption(bool on);

}  // namespace gamedata

bool IsStoredQuickRetryOn();

namespace gamedata {

void SetStoredQuickRetry(bool on);

/// What a premium-time track must reach. 1 to 3 are kinds that are no longer offered, but still in saved data.
enum class PremiumChallenge : std::int32_t { Off = 0, UltimateChain = 4, Perfect = 5, Target = 6 };

}  // namespace gamedata

gamedata::PremiumChallenge GetPremiumChallengeOption();
/// The kinds that are no longer offered are not stored.
void SetPremiumChallengeOption(gamedata::PremiumChallenge challenge);

/// The colour code of EARLY (side 0) or LATE (side 1).
int GetEarlyLateColor(int side);

namespace gamedata {

// Chat stamps: slots 0 to 3 are sent with FX-L held, 4 to 7 with FX-R.
inline constexpr int kChatStampSlotCount = 8;

}  // namespace gamedata

/// 0 for FX-L, 1 for FX-R.
int GetStampSlotSet(int slot);
/// The BT lane, 1 to 4; 0 for a number that is no slot.
int GetStampSlotLane(int slot);
