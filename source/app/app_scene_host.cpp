#include "app/app_scene_host.h"

#include "app/app_driver.h"
#include "app/scene_graphics.h"
#include "app/scene_start.h"
#include "framework/test_mode.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qzio/hub/device_hub.h"

bool CAppSceneHost::IsTestSwitchPressed() {
    return (IO::GetDeviceHub().GetInputSwitchDevice().GetTriggeredBits() & CInputSwitchDevice::kTest) != 0;
}

void CAppSceneHost::OnSequenceAttach(framework::SceneId id) {
    GraphicUtility::SetCurrentSceneOwner(framework::ToNumber(id));
    if (app::IAppDriver* driver = app::GetAppDriver())
        driver->OnSequenceAttach(id);
}

void CAppSceneHost::PrepareAttachedGraphics(framework::SceneId id) {
    ::PrepareAttachedGraphics(id);
}

void CAppSceneHost::PreloadFollowerGraphics(framework::SceneId id) {
    ::PreloadFollowerGraphics(id);
}

void CAppSceneHost::ReleaseOwnedGraphics(framework::SceneId id) {
    GraphicUtility::ReleaseIfsOfOwner(framework::ToNumber(id));
    // None of the followers will come now, and so none would release what was loaded for it: as the test mode unwinds
    // the scenes, and as they unwind for a scene started out of turn, but for that scene itself.
    const bool testMode = framework::GetTestModeState().active;
    if (!testMode && !app::IsSceneStartPending())
        return;
    for (const framework::SceneId follower : app::GetFollowerIds(id)) {
        if (testMode || follower != app::GetPendingSceneStart())
            GraphicUtility::ReleaseIfsOfOwner(framework::ToNumber(follower));
    }
}

void CAppSceneHost::LoadCommonGraphics() {
    constexpr int kIfsGroupCommon = 2;
    GraphicUtility::LoadIfsOfLevel(kIfsGroupCommon);
}

void CAppSceneHost::ReleaseSceneGraphics() {
    QZ2D::DestroyFrameSprites();
    GraphicUtility::ReleaseIfsFromLevel(qz2d::kIfsGroupScene);
}
