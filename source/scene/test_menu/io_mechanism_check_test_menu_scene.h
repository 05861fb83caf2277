#pragma once

#include "scene/test_menu/test_menu_base.h"

/// "MECHANISM CHECK": opens and closes the coin blocker by hand.
class CIOMechanismCheckTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    bool m_open = true;
};
