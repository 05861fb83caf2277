#pragma once

#include <cstdint>
#include <memory>

#include "framework/pjo_base_scene.h"
#include "gamedata/credit_state.h"
#include "platform/state_machine.h"
#include "ui/pay/pay_kinds.h"

namespace network {
class IBattleMatchWaitChecker;
}

class CArenaMatchingSelectComponent;
class CCardEntryWork;
class CMatchingComponent;
class CMatchingSelectPanel;
class CMegamixMatchingSelectComponent;
class CModeSelectComponent;
namespace PleaseWaitFrame {
class CPleaseWaitFrame;
}

/// The card-entry step in which the player chooses what to play and pays for it: the mode carousel, the payment
/// cards of the chosen mode, a check that the card is still there, the payment, the play id, the rule cards of a
/// battle, and for a free match the gathering of the cabinets nearby. It ends with 0, the choice left in the work, or
/// with 1 when nothing was paid.
class CCardEntryModeSelectScene final : public CPJOBaseScene {
public:
    CCardEntryModeSelectScene();
    ~CCardEntryModeSelectScene() override;

private:
    bool OnSceneAttach(const framework::SceneValue& param) override;
    void OnLoaded() override;
    void OnSceneUpdate() override;
    void OnDraw() override;
    /// The packages belong to the card-entry scene.
    void OnDetach() override { CPJOBaseScene::OnDetach(false); }
    void OnSceneDetach(bool releaseLayers) override;

    void StateFuncModeSelect();
    void StateFuncPaymentSelect();
    void StateFuncCardCheck();
    void StateFuncPay();
    void StateFuncPlayId();
    void StateFuncArenaMatchingSelect();
    void StateFuncMegamixMatchingSelect();
    void StateFuncMatching();

    void SetCountdown(std::uint32_t seconds);
    void HoldCountdown(bool hold);
    void UpdateMatchingSlots();
    /// After the play id: the battles' rule cards, or the matching.
    void GoToMatchingState();
    /// The steps that both battle panels share; `open` opens the panel.
    void RunMatchingSelect(CMatchingSelectPanel& panel, void (*open)(CCardEntryModeSelectScene&));
    void Finish(int result);

    StateFuncRunner<CCardEntryModeSelectScene> m_runner;
    std::shared_ptr<CCardEntryWork> m_work;
    std::unique_ptr<CModeSelectComponent> m_modeSelect;
    std::unique_ptr<CMatchingComponent> m_matching;
    std::shared_ptr<network::IBattleMatchWaitChecker> m_waitChecker;
    std::unique_ptr<CArenaMatchingSelectComponent> m_arenaSelect;
    std::unique_ptr<CMegamixMatchingSelectComponent> m_megamixSelect;
    std::unique_ptr<PleaseWaitFrame::CPleaseWaitFrame> m_pleaseWait;
    gamedata::GameMode m_chosenMode = gamedata::GameMode::None;
    gamedata::StartType m_playModeIndex = gamedata::StartType::Light;
    bool m_cardConfirmed = false;
    PayKind m_selectedKind = PayKinds::kNone;
    PayKind m_paidKind = PayKinds::kNone;
    int m_playIdRetries = 0;
    int m_matchedMembers = 0;
    bool m_finished = false;
};
