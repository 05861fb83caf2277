#pragma once

#include "framework/scene_host.h"

/// Connects the sequences to the cabinet's TEST switch, the package loader and the test driver.
class CAppSceneHost final : public ISceneHost {
public:
    bool IsTestSwitchPressed() override;
    void OnSequenceAttach(SceneId id) override;
    void PreloadFollowerGraphics(SceneId id) override;
    void ReleaseOwnedGraphics(SceneId id) override;
    void LoadCommonGraphics() override;
    void ReleaseSceneGraphics() override;
};
