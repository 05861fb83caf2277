/*
 * Fills the clock and eco blocks with defaults that depend on the region: in Japan an offset of
 * 32400 seconds and Pattern1 daily, elsewhere no offset and Off.
 */
#include "gamedata/settings/cabinet_blocks.h"

#include "gamedata/settings/cabinet_clock.h"
#include "platform/region.h"

namespace gamedata {

void ResetClockSettings(ClockSettings& clock) {
    constexpr int kJapanOffset = 9 * kSecondsPerHour;
    clock = {.offsetSeconds = platform::IsJapanRegion() ? kJapanOffset : 0};
}

}  // namespace gamedata

void ResetEcoSettings(gamedata::EcoSettings& eco) {
    eco = {};
    eco.days.fill(platform::IsJapanRegion() ? gamedata::EcoSettings::DayChoice::Pattern1
                                            : gamedata::EcoSettings::DayChoice::Off);
}
