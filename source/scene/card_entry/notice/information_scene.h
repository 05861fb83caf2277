#pragma once

#include <memory>

#include "framework/pjo_base_scene.h"
#include "platform/state_machine.h"
#include "ui/news/news_frame.h"

class CCardEntryWork;

/// Shows the operator's notices to the player, one page after another. In game mode a page closes by itself when
/// its countdown runs out.
class CCardEntryInformationScene final : public CPJOBaseScene {
private:
    void OnDetach() override { CPJOBaseScene::OnDetach(false); }
    bool OnSceneAttach(const framework::SceneValue& param) override;
    void LoadMain() override;
    void OnLoading() override;
    void OnLoaded() override;
    void OnSceneUpdate() override;
    void OnDraw() override;
    void OnSceneDetach(bool releaseLayers) override;

    void StateFuncInformation();

    std::shared_ptr<CCardEntryWork> m_work;
    StateFuncRunner<CCardEntryInformationScene> m_runner;
    CRecentInformationFrame m_frame;
};
