/*
 * Resets the event switches to defaults gathered from the crew and sub-monitor background tables.
 */
#include "gamedata/events/event_defaults.h"

#include "gamedata/crew/crew_table.h"
#include "gamedata/customize/backgrounds.h"
#include "gamedata/switches/event_params.h"
#include "platform/region.h"

void ResetEventParamsToDefaults() {
    gamedata::EventParamDefaults defaults{GetDefaultDisabledCrewIds(), GetDefaultDisabledSubBgIds()};
    // Region U also disables the default crew, placed ahead of the content's own ids.
    if (GetRegionCode() == platform::RegionCode::U)
        defaults.disabledCrews.insert(defaults.disabledCrews.begin(), gamedata::kDefaultCrew);
    gamedata::ResetEventParams(std::move(defaults));
}
