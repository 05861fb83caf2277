#pragma once

#include "framework/base_flow.h"

/// The attract cycle. It ends when a player comes.
class CTitleDemoFlow final : public CBaseFlow {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    framework::SceneId GetFirstSceneId() override { return framework::SceneId::NetworkErrorCheck; }
    framework::SceneId GetNextSceneId(framework::SceneId finishedId) override;
    framework::SceneId FollowCycle(framework::SceneId finishedId) const;

    /// The last finished scene but for the network check.
    framework::SceneId m_lastId = framework::SceneId::None;
};

/// The operator's test menus.
class CTestModeFlow final : public CBaseFlow {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    framework::SceneId GetFirstSceneId() override { return framework::SceneId::MainTestMenu; }
    framework::SceneId GetNextSceneId(framework::SceneId finishedId) override;
};

/// The end of a credit.
class CTotalResultFlow final : public CBaseFlow {
private:
    framework::SceneId GetFirstSceneId() override { return framework::SceneId::TotalResult; }
    framework::SceneId GetNextSceneId(framework::SceneId finishedId) override;
};

/// For developers: runs one scene.
class CPrototypeFlow final : public CBaseFlow {
private:
    framework::SceneId GetFirstSceneId() override { return framework::SceneId::Boot; }
    framework::SceneId GetNextSceneId(framework::SceneId) override { return framework::SceneId::None; }
};

/// For developers: an arena battle without card entry.
class ProtoOnlineArenaTestFlow final : public CBaseFlow {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    framework::SceneId GetFirstSceneId() override;
    framework::SceneId GetNextSceneId(framework::SceneId finishedId) override;
    framework::SceneId ChooseNextScene(framework::SceneId finishedId, const framework::SceneValue& result) override;
};
