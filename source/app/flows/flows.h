#pragma once

#include "framework/base_flow.h"

/// The attract cycle. It ends when a player comes.
class CTitleDemoFlow final : public CBaseFlow {
private:
    bool OnAttach(const SceneValue& param) override;
    void OnDetach() override;
    SceneId GetFirstSceneId() override { return SceneId::NetworkErrorCheck; }
    SceneId GetNextSceneId(SceneId finishedId) override;
    SceneId FollowCycle(SceneId finishedId) const;

    /// The last finished scene but for the network check.
    SceneId m_lastId = SceneId::None;
};

/// The operator's test menus.
class CTestModeFlow final : public CBaseFlow {
private:
    bool OnAttach(const SceneValue& param) override;
    void OnDetach() override;
    SceneId GetFirstSceneId() override { return SceneId::MainTestMenu; }
    SceneId GetNextSceneId(SceneId finishedId) override;
};

/// The end of a credit.
class CTotalResultFlow final : public CBaseFlow {
private:
    SceneId GetFirstSceneId() override { return SceneId::TotalResult; }
    SceneId GetNextSceneId(SceneId finishedId) override;
};

/// For developers: runs one scene.
class CPrototypeFlow final : public CBaseFlow {
private:
    SceneId GetFirstSceneId() override { return SceneId::Boot; }
    SceneId GetNextSceneId(SceneId) override { return SceneId::None; }
};

/// For developers: an arena battle without card entry.
class ProtoOnlineArenaTestFlow final : public CBaseFlow {
private:
    bool OnAttach(const SceneValue& param) override;
    void OnDetach() override;
    SceneId GetFirstSceneId() override;
    SceneId GetNextSceneId(SceneId finishedId) override;
    SceneId ChooseNextScene(SceneId finishedId, const SceneValue& result) override;
};
