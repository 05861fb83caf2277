/*
 * Turns the card reader's LED round the colour circle, one hue step per Update, while a card is
 * detected; without a card the LED goes dark and the next run starts from hue 0.
 */
#include "io/led/reader_led.h"

#include "io/led/color.h"
#include "qzio/api/arcade_common.h"
#include "qzio/hub/device_hub.h"
#include "qzio/hub/switches.h"

namespace IOUtility {
namespace {

// One full turn takes 360 updates.
constexpr float kHuePerFrame = 1.0F / 360;

}  // namespace

void CCardReaderLedUpdaterImpl::TurnOff() {
    m_hue = 0;
    IO::GetDeviceHub().GetArcadeCommon().SetCardReaderLed({});
}

void CCardReaderLedUpdaterImpl::Update() {
    if (!m_enabled)
        return;
    if (!IO::IsCardDetected()) {
        TurnOff();
        return;
    }
    m_hue += kHuePerFrame;
    IO::GetDeviceHub().GetArcadeCommon().SetCardReaderLed(Led::ToRgb(HsvToRgb(m_hue, 1, 1, 1)));
}

CCardReaderLedUpdaterImpl& GetCardReaderLedUpdater() {
    static CCardReaderLedUpdaterImpl updater;
    return updater;
}

}  // namespace IOUtility
