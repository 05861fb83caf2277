#pragma once

#include <memory>

#include "playvideo/camera/camera_texture.h"
#include "qz2d/textures/vem_texture.h"

namespace PlayVideoApp {

/// The camera's picture as the game uses it: turned half round where the camera hangs upside down, then the crop of
/// the "camera" record stretched to the whole frame.
class TrimmedCameraPreviewTexture {
public:
    static constexpr float kMinZoom = 0.2f;
    static constexpr float kMaxZoom = 1.0f;

    /// The capture may be null. Takes the crop of the stored camera settings.
    TrimmedCameraPreviewTexture(std::shared_ptr<const MfMp4::VideoCaptureDevice> capture, bool rotate);

    /// The zoom within 0.2 to 1, and the offsets so that the crop stays within the frame.
    void SetTrim(float zoom, int offsetX, int offsetY);
    /// Once a frame: the newest camera frame, turned and cropped.
    void Update();

    /// The uncut picture, turned where it is turned.
    const qz2d::VemTexturePtr& GetSourceTexture() const { return m_work ? m_work : m_preview.GetTexture(); }
    const qz2d::VemTexturePtr& GetOutputTexture() const { return m_output; }
    float GetZoom() const { return m_zoom; }
    int GetOffsetX() const { return m_offsetX; }
    int GetOffsetY() const { return m_offsetY; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    void Rotate();

    CameraTexture m_preview;
    int m_width;
    int m_height;
    qz2d::VemTexturePtr m_work;
    qz2d::VemTexturePtr m_output;
    float m_zoom = kMaxZoom;
    int m_offsetX = 0;
    int m_offsetY = 0;
};

}  // namespace PlayVideoApp
