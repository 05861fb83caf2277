#pragma once

#include <cstdint>

#include "framework/pjo_base_scene.h"
#include "gamedata/credit_state.h"
#include "scene/card_entry/work/card_entry_work.h"

/// From the card at the title to the start of a play: loads what card entry shows, then runs its scenes one after
/// another, each with the shared work, and ends with the chosen mode in the credit and whether the tutorial comes.
class CCardEntryScene final : public CPJOBaseScene {
public:
    CCardEntryScene();
    ~CCardEntryScene() override;

private:
    void OnDraw() override;
    bool OnSceneAttach(const framework::SceneValue& param) override;
    void LoadMain() override;
    void OnLoaded() override;
    void OnSceneUpdate() override;
    void OnSceneDetach(bool releaseLayers) override;
    void OnChildReturned(const framework::SceneValue& result) override;

    void StartChild();
    void AfterChild(framework::SceneId returned, std::int64_t result);
    void FinishChain();
    void WipePinOnceUnused();
    bool IsLeavingForTestMenu() const;

    CCardEntryWork m_work;
    framework::SceneId m_currentChild = framework::SceneId::CardEntryJoin;
    gamedata::GameMode m_modeOut = gamedata::GameMode::None;
    gamedata::StartType m_subModeOut = gamedata::StartType::None;
};
