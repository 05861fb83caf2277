#pragma once

#include "framework/base_scene.h"

/// Where the cabinet rests after closing time, in silence. Only TEST leaves it.
class CShopClosingScene final : public CBaseScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override { CBaseScene::OnDetach(false); }
};
