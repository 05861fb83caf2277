#pragma once

#include "platform/state_machine.h"
#include "scene/test_menu/test_menu_base.h"

/// "SWITCH COUNTER CHECK": how often each play button has been pressed, with one counter cleared on request.
class CIOSwitchCounterCheckTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncSelect();
    void StateFuncConfirmClear();
    void ShowRowHelp();

    StateFuncRunner<CIOSwitchCounterCheckTestMenuScene> m_runner;
    int m_cursor = 0;
};
