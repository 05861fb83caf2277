#include "gamedata/settings/cabinet_blocks.h"

#include "gamedata/settings/cabinet_clock.h"
#include "platform/region.h"

void ResetClockSettings(ClockSettings& clock) {
    constexpr int kJapanOffset = 9 * kSecondsPerHour;
    clock = {.offsetSeconds = platform::IsJapanRegion() ? kJapanOffset : 0};
}

void ResetEcoSettings(EcoSettings& eco) {
    eco = {};
    eco.days.fill(platform::IsJapanRegion() ? EcoSettings::DayChoice::Pattern1 : EcoSettings::DayChoice::Off);
}
