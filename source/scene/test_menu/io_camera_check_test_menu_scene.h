#pragma once

#include <memory>
#include <optional>

#include "qz2d/layers/layer.h"
#include "scene/test_menu/test_menu_base.h"
#include "scene/test_menu/trimmed_camera_preview.h"

namespace IO {
class CRgbCameraDevice;
}

namespace test_menu {

/// The cabinet's camera, or null where it has none.
IO::CRgbCameraDevice* FindRgbCamera();
/// Whether the camera has a capture object that is capturing.
bool IsCameraActive();
/// "RGB CAMERA DEVICE: ACTIVE" or "NOT ACTIVE", as decorated text.
void DrawCameraStatus(int x, int y);

}  // namespace test_menu

/// "CAMERA CHECK": whether the camera captures, and its picture as the game uses it, at half size. The status is
/// logged whenever it changes.
class CIOCameraCheckTestMenuScene final : public CBaseTestMenuScene {
private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    std::shared_ptr<PlayVideoApp::TrimmedCameraPreviewTexture> m_preview;
    QZ2D::LayerPtr m_sprite;
    /// The status last logged.
    std::optional<bool> m_loggedActive;
};
