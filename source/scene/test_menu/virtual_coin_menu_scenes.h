#pragma once

#include "platform/state_machine.h"
#include "scene/test_menu/test_menu_base.h"

/// "VIRTUAL COIN": whether the e-money service can be reached, and its pages. Leaving aborts what it is doing.
class CVirtualCoinMainTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncSelect();
    void StateFuncExit();
    void SetTexts();
    void MoveCursor(int direction);

    StateFuncRunner<CVirtualCoinMainTestMenuScene> m_runner;
    int m_cursor = 0;
};

/// "OPERATION SETTINGS": the tax rate, the three price patterns and their schedule.
class CVirtualCoinSettingTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncSelect();
    void SetTexts();

    StateFuncRunner<CVirtualCoinSettingTestMenuScene> m_runner;
    int m_cursor = 0;
};
