/*
 * Shows whether the RGB camera is capturing and draws its picture at half scale. OnAttach opens
 * the camera, wraps its capture in a preview texture and makes a sprite from that texture's
 * bitmap. OnUpdate then refreshes the texture and logs the status, and OnDraw prints it. The
 * test_menu helpers look the camera up on each call, so they keep no state of their own.
 */
#include "scene/test_menu/io_camera_check_test_menu_scene.h"

#include <string>

#include "host/zel/log.h"
#include "platform/config.h"
#include "playvideo/camera/camera_device.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/text/font_ex.h"
#include "qzio/hub/device_hub.h"
#include "qzio/hub/switches.h"

namespace {

const char* const kHelp[] = {"SERVICE BUTTON = EXIT", "START BUTTON = EXIT", nullptr};
constexpr QZ2D::Priority kPreviewPriority = 30;
constexpr QZ2D::Priority kTextPriority = 30;
constexpr int kStatusX = 100;
constexpr int kStatusY = 100;
constexpr int kPreviewX = 100;
constexpr int kPreviewY = 124;
constexpr float kPreviewScale = 0.5f;

}  // namespace

namespace test_menu {

IO::CRgbCameraDevice* FindRgbCamera() {
    // The cast gives null both when the hub has no camera and when its camera is of another type,
    // so callers test one pointer for both cases.
    return dynamic_cast<IO::CRgbCameraDevice*>(IO::GetDeviceHub().GetCamera());
}

bool IsCameraActive() {
    const IO::CRgbCameraDevice* camera = FindRgbCamera();
    return camera && camera->GetCapture() && camera->IsRunning();
}

void DrawCameraStatus(int x, int y) {
    FontEx::GetStaticFontSet().DrawText(
        static_cast<float>(x), static_cast<float>(y), kTextPriority,
        std::string("[f:7][sz:24]RGB CAMERA DEVICE: ") + (IsCameraActive() ? "[c:0f0]ACTIVE" : "[c:f00]NOT ACTIVE"));
}

}  // namespace test_menu

bool CIOCameraCheckTestMenuScene::OnAttach(const framework::SceneValue& param) {
    CBaseTestMenuScene::OnAttach(param);
    SetTitle("I/O CHECK");
    SetCaption("CAMERA CHECK");
    SetHelpLines(kHelp);
    IO::CRgbCameraDevice* camera = test_menu::FindRgbCamera();
    if (camera)
        camera->Open();
    // Built even without a camera, around a null capture, because OnUpdate calls m_preview without
    // a check.
    m_preview = std::make_shared<PlayVideoApp::TrimmedCameraPreviewTexture>(camera ? camera->GetCapture() : nullptr,
                                                                            IsAppModeWLK());
    m_sprite.reset(QZ2D::CreateSpriteFromBitmapInfo(m_preview->GetOutputTexture()->GetBitmapInfo(), kPreviewPriority));
    if (m_sprite) {
        m_sprite->SetPlayerPriority(kPreviewPriority);
        m_sprite->SetPosition(kPreviewX, kPreviewY);
        m_sprite->SetScale(kPreviewScale);
    }
    return true;
}

void CIOCameraCheckTestMenuScene::OnDetach() {
    // The sprite goes before the preview, since it was made from the bitmap of the preview's
    // texture.
    m_sprite.reset();
    m_preview.reset();
    CBaseTestMenuScene::OnDetach();
}

void CIOCameraCheckTestMenuScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseTestMenuScene::OnUpdate(childReturned, result);
    m_preview->Update();
    // m_loggedActive starts empty, and an empty optional differs from both true and false, so the
    // first update logs the status whatever it is.
    if (const bool active = test_menu::IsCameraActive(); active != m_loggedActive) {
        zel_log_misc("test_menu", "camera check: RGB CAMERA DEVICE: %s", active ? "ACTIVE" : "NOT ACTIVE");
        m_loggedActive = active;
    }
    if (IO::IsSwitchTriggered(IO::Switch::Start) || IO::IsSwitchTriggered(IO::Switch::Service))
        Return();
}

void CIOCameraCheckTestMenuScene::OnDraw() {
    CBaseTestMenuScene::OnDraw();
    test_menu::DrawCameraStatus(kStatusX, kStatusY);
}
