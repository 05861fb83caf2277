#pragma once

#include <memory>

#include "playvideo/camera/camera_device.h"
#include "playvideo/camera/camera_texture.h"
#include "qz2d/layers/layer.h"
#include "scene/developer/test_page.h"

namespace DustmereTest {

/// "PlayVideo - CameraPreviewTest": the cabinet camera's picture, whether it runs, how old its newest frame is and
/// how often decoding failed, and every picture property to edit with the buttons and knobs.
class SimpleCameraPreviewTest final : public ITest {
public:
    /// The camera's decoder's surfaces, which the page's opening would otherwise fill.
    static void PrepareDecoder() { CameraTexture::PrepareSurfaces(); }

    void Init() override;
    bool Update() override;
    void Draw() override;
    void Term() override;

    int GetSelection() const { return m_selection; }

    /// One frame's editing of the settings, on copies: `select` moves the selection, `step` the selected value by
    /// the property's step, `toggle` its automatic mode. Nothing is edited without properties.
    struct Edit {
        int select = 0;
        int step = 0;
        bool toggle = false;
    };
    static IO::CameraSettings ApplyEdit(const std::vector<IO::SupportedCameraProperty>& properties,
                                        IO::CameraSettings settings, int& selection, const Edit& edit);

private:
    std::unique_ptr<CameraTexture> m_preview;
    QZ2D::LayerPtr m_sprite;
    int m_selection = 0;
    CameraTexture::Counters m_counters;
};

}  // namespace DustmereTest
