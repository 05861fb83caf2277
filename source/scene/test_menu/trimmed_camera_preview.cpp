#include "scene/test_menu/trimmed_camera_preview.h"

#include <algorithm>

#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "platform/graphics/render_targets.h"
#include "qz2d/render/render_context.h"

namespace PlayVideoApp {

namespace {

constexpr float kPercent = 0.01f;
constexpr float kHalfPixel = 0.5f;
/// Half white, as the camera's picture is drawn.
constexpr gfx::Color kTint{0x7FFFFFFF};

}  // namespace

TrimmedCameraPreviewTexture::TrimmedCameraPreviewTexture(std::shared_ptr<const MfMp4::VideoCaptureDevice> capture,
                                                         bool rotate)
    : m_preview(std::move(capture)),
      m_width(m_preview.GetTexture()->GetBitmapInfo().width),
      m_height(m_preview.GetTexture()->GetBitmapInfo().height),
      m_work(rotate ? MakeRenderTargetVemTextureEx(m_width, m_height, gfx::Format::X8R8G8B8) : nullptr),
      m_output(MakeRenderTargetVemTextureEx(m_width, m_height, gfx::Format::X8R8G8B8)) {
    const gamedata::CameraSettings& stored = gamedata::GameData<CCabinetSettingGameData>().camera;
    SetTrim(static_cast<float>(stored.scalePercent) * kPercent, static_cast<int>(stored.offsetX),
            static_cast<int>(stored.offsetY));
}

void TrimmedCameraPreviewTexture::SetTrim(float zoom, int offsetX, int offsetY) {
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    const int cropWidth = static_cast<int>(static_cast<float>(m_width) * m_zoom);
    const int cropHeight = static_cast<int>(static_cast<float>(m_height) * m_zoom);
    m_offsetX = std::clamp(offsetX, 0, std::max(m_width - cropWidth, 0));
    m_offsetY = std::clamp(offsetY, 0, std::max(m_height - cropHeight, 0));
}

void TrimmedCameraPreviewTexture::Rotate() {
    gfx::Device& device = qz2d::GetRenderContext().GetDevice();
    const auto keeper = PlayVideo::Direct3DUtils::PushRenderTarget(device, m_work->GetSurface());
    const float right = static_cast<float>(m_width) - kHalfPixel;
    const float bottom = static_cast<float>(m_height) - kHalfPixel;
    // Each corner takes the texel of the opposite one: the picture turns by half a turn.
    const gfx::ScreenTexturedVertex corners[] = {
        {-kHalfPixel, -kHalfPixel, 0, 1, kTint, 1, 1},
        {right, -kHalfPixel, 0, 1, kTint, 0, 1},
        {-kHalfPixel, bottom, 0, 1, kTint, 1, 0},
        {right, bottom, 0, 1, kTint, 0, 0},
    };
    device.State() = {.viewport = device.State().viewport};
    device.State().textures[0] = m_preview.GetTexture()->GetTexture();
    device.State().depth.enabled = false;
    device.Draw(gfx::Primitive::TriangleStrip, corners);
}

void TrimmedCameraPreviewTexture::Update() {
    m_preview.Update();
    if (m_work && !m_work->IsPlaceholder())
        Rotate();
    if (m_output->IsPlaceholder())
        return;
    const int cropWidth = static_cast<int>(static_cast<float>(m_width) * m_zoom);
    const int cropHeight = static_cast<int>(static_cast<float>(m_height) * m_zoom);
    const gfx::Rect crop{m_offsetX, m_offsetY, m_offsetX + cropWidth, m_offsetY + cropHeight};
    qz2d::GetRenderContext().GetDevice().StretchRect(GetSourceTexture()->GetSurface(), crop, m_output->GetSurface(),
                                                     std::nullopt, gfx::Filter::Linear);
}

}  // namespace PlayVideoApp
