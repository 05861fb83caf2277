#pragma once

#include <cstdint>

#include "framework/base_scene.h"
#include "platform/state_machine.h"
#include "scene/card_entry/card_out/card_out_save.h"
#include "ui/windows/yes_no_window.h"

class CmnSysOverlay;

/// The end of a member's play: another play with the same card when the cabinet allows it, the save, and then either
/// the card kept for that play, or e-money checked out and the card logged out.
class CCardOutScene final : public CBaseScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncCardOutStart();
    void StateFuncContinueQuestion();
    void StateFuncSave();
    void StateFuncCardOutLogout();
    void StateFuncCardOutEnd();

    void ReadSaveOutcome();
    void GoOnWithCard();

    StateFuncRunner<CCardOutScene> m_runner;
    CardOutComponent::CCardOutSave m_saveWindow;
    bool m_saveFailed = false;
    bool m_saveOk = false;
    CmnSysOverlay* m_overlay = nullptr;
    CYesNoWindow m_continueQuestion;
    bool m_continueWanted = false;
};

namespace scene {

/// Whether the same card may go on to another play, after so many continues under that limit.
bool IsContinueOffered(std::int32_t limit, std::uint32_t continues);

}  // namespace scene
