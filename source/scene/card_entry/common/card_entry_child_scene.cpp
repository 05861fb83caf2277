/*
 * Small helpers that the card-entry scenes share: the wait for START, the button lamps, the
 * operation guide and the cabinet's response to an accepted PIN. They keep no state of their own
 * and act on the lamps, the overlay, the credit state and the sound player.
 */
#include "scene/card_entry/common/card_entry_child_scene.h"

#include "gamedata/credit_state.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "io/card.h"
#include "io/input.h"
#include "io/lamps.h"
#include "network/service/library_calls.h"
#include "scene/card_entry/common/yes_no_question.h"
#include "ui/overlays/system_overlay.h"

bool WaitStartOrTimeout(std::uint32_t framesInStep) {
    return WaitCardUnitOrTimeout(static_cast<int>(framesInStep));
}

namespace scene {

bool IsCountdownMode() {
    return gamedata::IsNormalOperation();
}

}  // namespace scene

void LightStartLampOnly() {
    IOUtility::ButtonLamps& lamps = IOUtility::GetButtonLamps();
    // Everything goes off first, so START has to be lit after this call.
    lamps.SetAll(IOUtility::LampMode::Off);
    lamps[IOUtility::Button::Start] = IOUtility::LampMode::On;
}

namespace scene {

void TurnButtonLampsOff() {
    IOUtility::ClearButtonLamps();
}

bool IsStartPressed() {
    return IOUtility::IsTriggered(IO::Switch::Start);
}

void SetOperationGuide(CardEntryComponent::CCardEntryBG& background, OperationGuide guide) {
    // Indexed by the value of OperationGuide, so the order must match the enum and a new guide
    // needs its label here.
    constexpr const char* kLabels[] = {"operation_01", "operation_02", "operation_03", "operation_04", "operation_05"};
    if (CmnSysOverlay* overlay = background.GetOverlay())
        overlay->SetOperationLabel(kLabels[static_cast<int>(guide)]);
}

void CelebratePinAccepted(CardEntryComponent::CCardEntryBG& background, EntryVoice voice) {
    gamedata::GetCreditState().playerEntered = true;
    IOUtility::SetCardHold(true);
    SetOperationGuide(background, OperationGuide::GoOn);
    EntrySound::StopWaitingLoop();
    EntrySound::kSuccess.Play();
    PlayEntryVoice(voice);
}

}  // namespace scene
