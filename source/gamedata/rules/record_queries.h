#pragma once

#include <cstdint>

namespace gamedata {

struct PlayerDisplayData;

}  // namespace gamedata

struct StageRecord;

/// 1 to 10 for a track's level field of 3 to 12, else 0.
int GetRecordLevelIndex(const StageRecord* record);

/// The crew that a player's record may show: the default crew for an id beyond the table, or one that the service
/// switches off and does not exempt.
int GetRecordCrewId(const gamedata::PlayerDisplayData* record);
