#pragma once

#include "framework/scene_host.h"

/// Connects the sequences to the cabinet's TEST switch, the package loader and the test driver.
class CAppSceneHost final : public framework::ISceneHost {
public:
    bool IsTestSwitchPressed() override;
    void OnSequenceAttach(framework::SceneId id) override;
    void PrepareAttachedGraphics(framework::SceneId id) override;
    void PreloadFollowerGraphics(framework::SceneId id) override;
    void ReleaseOwnedGraphics(framework::SceneId id) override;
    void LoadCommonGraphics() override;
    void ReleaseSceneGraphics() override;
};
