#include "app/app_scene_host.h"

#include "app/app_driver.h"
#include "app/scene_graphics.h"
#include "framework/test_mode.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qzio/hub/device_hub.h"

bool CAppSceneHost::IsTestSwitchPressed() {
    return (IO::GetDeviceHub().GetInputSwitchDevice().GetTriggeredBits() & CInputSwitchDevice::kTest) != 0;
}

void CAppSceneHost::OnSequenceAttach(SceneId id) {
    GraphicUtility::SetCurrentSceneOwner(ToNumber(id));
    if (IAppDriver* driver = GetAppDriver())
        driver->OnSequenceAttach(id);
}

void CAppSceneHost::PreloadFollowerGraphics(SceneId id) {
    ::PreloadFollowerGraphics(id);
}

void CAppSceneHost::ReleaseOwnedGraphics(SceneId id) {
    GraphicUtility::ReleaseIfsOfOwner(ToNumber(id));
    // None of the followers will come now, and so none would release what was loaded for it.
    if (GetTestModeState().active) {
        for (const SceneId follower : GetFollowerIds(id))
            GraphicUtility::ReleaseIfsOfOwner(ToNumber(follower));
    }
}

void CAppSceneHost::LoadCommonGraphics() {
    constexpr int kIfsGroupCommon = 2;
    GraphicUtility::LoadIfsOfLevel(kIfsGroupCommon);
}

void CAppSceneHost::ReleaseSceneGraphics() {
    QZ2D::DestroyFrameSprites();
    GraphicUtility::ReleaseIfsFromLevel(kIfsGroupScene);
}
