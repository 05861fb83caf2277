/*
 * Reads the START switch and sets the button lamps for it.
 */
#include "ui/component/menu_input.h"

#include "io/input.h"
#include "io/lamps.h"

bool IsStartTriggered(bool allowed) {
    return allowed && IOUtility::IsTriggered(IO::Switch::Start);
}

void SetStartLampOnly(IOUtility::ButtonLamps& lamps) {
    // All go dark first; the other order would put out START too.
    lamps.SetAll(IOUtility::LampMode::Off);
    lamps[qzio::Button::Start] = IOUtility::LampMode::Blink;
}
