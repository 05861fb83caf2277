#pragma once

#include "framework/base_scene.h"

namespace scene {

/// What CNetworkConfirmScene returns when it has asked; otherwise it returns 0.
struct TermsAnswer {
    bool accepted = false;
};

}  // namespace scene

/// Asks the operator to accept the service's terms: TEST twice with SERVICE held. TEST alone declines.
class CNetworkConfirmScene final : public CBaseScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override { CBaseScene::OnDetach(false); }
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;

    bool m_askedOnce = false;
};

/// The attract cycle passes through it before the warning and title scenes. The network's state never holds the cycle
/// up: the title shows it.
class CNetworkErrorCheckScene final : public CBaseScene {
private:
    bool OnAttach(const framework::SceneValue&) override { return CBaseScene::OnAttach(); }
    void OnDetach() override { CBaseScene::OnDetach(false); }
    void OnPhaseIn() override { Return(); }
};
