/*
 * Maps a stage record's level to an index and a player's crew to one that may be shown, with a
 * fallback for a null record.
 */
#include "gamedata/rules/record_queries.h"

#include "gamedata/crew/crew_table.h"
#include "gamedata/player/player_display_data.h"
#include "gamedata/stage/stage_record.h"
#include "gamedata/switches/event_params.h"

namespace {

constexpr int kFirstIndexedLevel = 3;
constexpr int kLastIndexedLevel = 12;
constexpr int kLevelIndexOffset = 2;

}  // namespace

int GetRecordLevelIndex(const StageRecord* record) {
    if (!record || record->level < kFirstIndexedLevel || record->level > kLastIndexedLevel)
        return 0;
    // Level 3 gives 1 and level 12 gives 10, which leaves 0 free for no index.
    return record->level - kLevelIndexOffset;
}

int GetRecordCrewId(const gamedata::PlayerDisplayData* record) {
    const int crewId = record ? record->crewId : 0;
    if (crewId >= gamedata::kCrewIdCount)
        return gamedata::kDefaultCrew;
    // Tested first, so an exemption wins when a crew is in both lists.
    if (EventParamContains(EventSwitchId::CHARACTER_IGNORE_DISABLE, crewId))
        return crewId;
    return EventParamContains(EventSwitchId::CHARACTER_DISABLE, crewId) ? gamedata::kDefaultCrew : crewId;
}
