/*
 * Holds the scenes that close card entry: one checks the card in for payment, two let the backdrop
 * leave after success or failure. Each attaches to the shared work, names its first state and runs
 * one frame at once; StateFuncEnd and StateFuncReturnOk are inherited from CCardEntryChildScene.
 * The typed PIN is wiped both at the check-in and at the error end.
 */
#include "scene/card_entry/notice/end_scenes.h"

#include "host/ulm/card_manager.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/log.h"
#include "io/card.h"
#include "network/service/library_calls.h"
#include "scene/card_entry/common/card_manager_call.h"
#include "ui/pay/coin_consume.h"
#include "ui/pay/digit_entry.h"

namespace {

constexpr const char* kLogCategory = "CardEntry";

}  // namespace

bool CCardEntryCheckinScene::OnAttach(const framework::SceneValue& param) {
    zel_log_info(kLogCategory, "CCardEntryCheckinScene::OnAttach");
    if (!AttachWork(param, &CCardEntryCheckinScene::StateFuncCheckin))
        return false;
    RunFirstFrame();
    // Opened only when its countdown is not on show, so a backdrop already in use is left as it
    // is.
    if (!m_work->background.IsCountdownShown())
        m_work->background.Open();
    return true;
}

void CCardEntryCheckinScene::OnDetach() {
    zel_log_info(kLogCategory, "CCardEntryCheckinScene::OnDetach");
    CCardEntryChildScene::OnDetach();
}

void CCardEntryCheckinScene::StateFuncCheckin() {
    CoinConsume& payFlow = *m_work->payFlow;
    if (m_runner.IsFirstFrameOfState()) {
        // The digits must be handed over before the wipe below; in the other order the check-in
        // would get an emptied PIN.
        payFlow.StartCheckin(IOUtility::GetCardId(), network::GetInsertedCardKind(), m_work->pin->GetDigits());
        // The PIN has had its last use.
        m_work->pin->Wipe();
        return;
    }
    // Any result but Busy goes on, whether the check-in worked or not. It is cleared so that a
    // later use of the pay flow does not find it.
    if (payFlow.IsIdle() && payFlow.GetResult() != PayResult::Busy) {
        payFlow.ClearResult();
        m_runner.ChangeState(&CCardEntryCheckinScene::StateFuncReturnOk);
    }
}

bool CCardEntryEndScene::OnAttach(const framework::SceneValue& param) {
    zel_log_info(kLogCategory, "CCardEntryEndScene::OnAttach");
    if (!AttachWork(param, &CCardEntryEndScene::StateFuncEnd))
        return false;
    RunFirstFrame();
    return true;
}

void CCardEntryEndScene::OnDetach() {
    zel_log_info(kLogCategory, "CCardEntryEndScene::OnDetach");
    CCardEntryChildScene::OnDetach();
}

bool CCardEntryErrorEndScene::OnAttach(const framework::SceneValue& param) {
    if (!AttachWork(param, &CCardEntryErrorEndScene::StateFuncLogout))
        return false;
    // Done before the first frame, so the checkout is asked for and the PIN wiped before the
    // card's logout starts.
    OrbcoinCheckoutIfCheckedIn();
    m_work->pin->Wipe();
    RunFirstFrame();
    return true;
}

void CCardEntryErrorEndScene::StateFuncLogout() {
    // The outcome is not looked at: the backdrop leaves either way.
    if (scene::StepCardManagerCall(network::CardMngOperation::PlayerLogout, m_runner.IsFirstFrameOfState(),
                                   m_runner.GetRefreshesInState(), ulm_cardmng_playerlogout,
                                   ulm_cardmng_playerlogout_wait))
        m_runner.ChangeState(&CCardEntryErrorEndScene::StateFuncEnd);
}
