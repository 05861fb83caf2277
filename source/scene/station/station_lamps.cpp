/*
 * Sets the station's lamps and holds or releases the shared countdown. `ArmStationCountdown` sets
 * `armed` and `Hold` clears it, so calling either one every frame resumes or holds the timer just
 * once. Outside normal operation the timer is left alone and `IsTimeUp` is false.
 */
#include "scene/station/station_lamps.h"

#include "gamedata/settings/cabinet_setting_game_data.h"
#include "io/lamps.h"
#include "ui/overlays/system_overlay.h"

void SetStationLamps(bool start, bool start2, std::uint8_t leftColumn, std::uint8_t rightColumn) {
    if (leftColumn != 0 || rightColumn != 0) {
        PickSelectSoundName(0, leftColumn);
        PickSelectSoundName(1, rightColumn);
    }
    IOUtility::ButtonLamps& lamps = IOUtility::GetButtonLamps();
    // Everything goes out first; the other order would put START out again.
    lamps.SetAll(IOUtility::LampMode::Off);
    if (start || start2)
        lamps[qzio::Button::Start] = IOUtility::LampMode::Blink;
}

void SetStationCountdown(CmnSysOverlay* countdown, std::uint32_t seconds) {
    if (!countdown || !gamedata::IsNormalOperation())
        return;
    countdown->SetTime(seconds, false);
    countdown->SetTimeLeft(seconds);
}

namespace station {

void StationCountdown::Hold() {
    if (countdown && gamedata::IsNormalOperation() && armed && !countdown->IsTimeUp()) {
        countdown->HoldTimer();
        armed = false;
    }
}

bool StationCountdown::IsTimeUp() const {
    return countdown && gamedata::IsNormalOperation() && countdown->IsTimeUp();
}

std::uint32_t StationCountdown::GetTimeLeft() const {
    // A result of 0 can also mean that there is no countdown.
    return countdown ? countdown->GetTimeLeft() : 0;
}

}  // namespace station

void ArmStationCountdown(station::StationCountdown& countdown, std::uint32_t seconds) {
    if (!countdown.countdown || !gamedata::IsNormalOperation())
        return;
    // With `kKeepTime` the remaining seconds stand and only the hold is lifted.
    if (seconds != station::StationCountdown::kKeepTime)
        SetStationCountdown(countdown.countdown, seconds);
    if (!countdown.armed) {
        countdown.countdown->ResumeTimer();
        countdown.armed = true;
    }
}
