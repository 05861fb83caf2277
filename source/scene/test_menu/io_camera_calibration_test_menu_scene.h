#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/settings/cabinet_blocks.h"
#include "gamedata/text/text_ids.h"
#include "host/media/camera.h"
#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/primitives.h"
#include "scene/test_menu/test_menu_base.h"
#include "scene/test_menu/trimmed_camera_preview.h"

/// "CAMERA CALIBRATION": the camera's picture properties and the crop that the game takes, watched live and stored
/// as the "camera" record.
class CIOCameraCalibrationTestMenuScene final : public CBaseTestMenuScene {
public:
    /// A row of the page.
    struct Param {
        enum class Kind { Text, Crop, Property, Factory, SaveAndExit, Exit };
        struct Change {
            int delta;
            bool fast;
        };

        Kind kind;
        std::string name;
        std::string description;
        std::function<std::string()> value;
        std::function<void()> start;
        std::function<void(Change)> change;
    };

private:
    enum class ExitStep { Snapshot, Asking, Save, Saving, NoModification, Leave };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncWait();
    void StateFuncEdit();
    void StateFuncExit();

    void BuildParams();
    void MoveCursor(int direction);
    /// The settings as they stand on the camera and in the preview.
    gamedata::CameraSettings TakeSnapshot() const;
    void UpdateHolds();

    StateFuncRunner<CIOCameraCalibrationTestMenuScene> m_runner;
    std::vector<Param> m_params;
    int m_cursor = 0;
    bool m_end = false;
    std::optional<gamedata::CameraSettings> m_snapshot;
    std::shared_ptr<PlayVideoApp::TrimmedCameraPreviewTexture> m_preview;
    QZ2D::LayerPtr m_sprite;
    QZ2D::CBoxFillPrim m_highlight;
    QZ2D::CBoxPrim m_previewFrame;
    QZ2D::CBoxPrim m_descriptionFrame;
    std::map<std::uint32_t, std::chrono::steady_clock::time_point> m_holds;
};

namespace test_menu {

/// A text of the page in the cabinet's language, drawn in the page's own face.
std::string CameraCalibrationText(gamedata::TextId id);
/// A camera property's name, and what its row says of it, in the cabinet's language.
std::string CameraPropertyName(media::PictureProperty id);
std::string CameraPropertyDescription(media::PictureProperty id, bool automaticSupported);

/// Whether a stored camera block differs from what the camera and the crop show now.
bool CameraSettingsDiffer(const gamedata::CameraSettings& shown, const gamedata::CameraSettings& stored);

}  // namespace test_menu
