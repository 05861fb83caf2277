/*
 * Runs the pager between an opening and a closing shutter, as three states that follow one
 * another. The pager exists only if there was information at attach; without it the first frame
 * returns at once, so the states can use it unchecked.
 */
#include "scene/attract/store_information_scene.h"

#include "io/input.h"
#include "ui/attract_rules.h"
#include "ui/transition/shutter.h"

bool CStoreInformationScene::OnAttach(const framework::SceneValue&) {
    CBaseScene::OnAttach();
    if (ui::HasStoreInformation())
        m_pager.emplace(scene::CollectStoreInfoEntries());
    // Any later difference from this status counts as a player's arrival.
    m_creditAtStart = ulm_credit_get_status();
    m_runner.Start(this, &CStoreInformationScene::StateFuncOpen);
    return true;
}

void CStoreInformationScene::OnDetach() {
    m_pager.reset();
    CBaseScene::OnDetach(false);
}

void CStoreInformationScene::OnEveryFrame() {
    UpdateCoinBlocker(false);
    if (!m_pager) {
        Return();
        return;
    }
    // Runs before the pager, so a turn of the knob moves the page in the same frame.
    m_runner.Update();
    m_pager->Update();
}

void CStoreInformationScene::OnDraw() {
    if (m_pager)
        m_pager->DrawTexts();
}

bool CStoreInformationScene::HasPlayerCome() const {
    return ulm_credit_get_status() != m_creditAtStart || ui::IsCardStartRequested();
}

void CStoreInformationScene::StateFuncOpen() {
    if (m_runner.IsFirstFrameOfState())
        ui::GetShutter().PlayOut();
    else if (ui::GetShutter().IsOpen())
        m_runner.ChangeState(&CStoreInformationScene::StateFuncShow);
}

void CStoreInformationScene::StateFuncShow() {
    m_pager->Turn(IOUtility::GetKnobDelta(IO::Knob::Both));
    if (HasPlayerCome() || IO::IsSwitchTriggered(IO::Switch::Start) || m_pager->IsFinished())
        m_runner.ChangeState(&CStoreInformationScene::StateFuncClose);
}

void CStoreInformationScene::StateFuncClose() {
    // Arrival is asked again once the shutter is closed, so a coin during the closing still
    // counts. START alone gives the empty result.
    if (m_runner.IsFirstFrameOfState())
        ui::GetShutter().PlayIn();
    else if (ui::GetShutter().IsClosed())
        Return(HasPlayerCome() ? framework::SceneValue(framework::SceneId::None) : framework::SceneValue());
}
