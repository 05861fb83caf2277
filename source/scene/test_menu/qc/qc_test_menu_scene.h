#pragma once

#include <cstdint>
#include <memory>

#include "qz2d/layers/layer.h"
#include "qz2d/layers/primitives.h"
#include "scene/test_menu/qc/qc_card_unit.h"
#include "scene/test_menu/qc/qc_rows.h"
#include "scene/test_menu/test_menu_base.h"

class CameraTexture;

namespace Nvc {
class NvcH264EncoderImpl;
}
namespace QZ2D {
class CFileData;
}

namespace QCTestSpace {
class CQcLoadThreads;
}

/// The factory's quality check: the title runs beneath it in a loop while a monitor over it shows and drives every
/// output and input of the cabinet and the network, and six threads and an encoding of the screen load the machine.
/// FX-L with TEST hands over to the test mode.
class CQCTestMenuScene final : public CBaseTestMenuScene {
public:
    CQCTestMenuScene();
    ~CQCTestMenuScene() override;

    /// Whether the page runs the title beneath it; for the driver's reports.
    bool IsTitleRunning() const { return m_childRunning; }

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;
    virtual void ResetCounters();

    void SetCoinBlocker(bool open);
    void PollPrinter() const;
    void UpdateLeds();
    void EncodeScreen();
    void StartEncoder();
    /// Counts the packets that are ready, and drops them.
    void DrainEncoder();
    void FinishEncoderInBackground();
    void UpdateKeepAlive();
    void RestartKeepAlive();
    void ApplyVolumes() const;
    void PlaySoundSelect() const;
    void ChangeRow();
    void ShowDisplayPattern();
    /// Since the start or the last counter reset.
    std::uint32_t GetRunningSeconds() const;

    void DrawMonitor();
    void DrawOutputs() const;
    void DrawSound();
    void DrawInputs();
    void DrawNetwork() const;
    void DrawCamera() const;
    void DrawTouches();

    bool m_savedOpenAll = false;
    QZ2D::CBoxFillPrim m_backdrop;
    QZ2D::CBoxFillPrim m_bars;
    QZ2D::CBoxFillPrim m_guides;
    QZ2D::CFileData* m_patternPackage = nullptr;
    QZ2D::LayerPtr m_patternLayer;
    QCTestSpace::QcSettings m_settings;
    std::uint32_t m_startSeconds = 0;
    std::uint32_t m_keepAliveSuccesses = 0;
    std::uint32_t m_keepAliveFailures = 0;
    KeepAliveTestResult m_keepAlive;
    bool m_loopTitle = false;
    bool m_childRunning = false;
    bool m_startChildRequested = false;
    bool m_monitorHidden = false;
    std::uint32_t m_frames = 0;
    std::int64_t m_encodeTime = 0;
    std::uint32_t m_encodedFrames = 0;
    std::uint32_t m_droppedFrames = 0;
    QCTestSpace::CCardUnit m_cardUnit;
    std::unique_ptr<CameraTexture> m_camera;
    QZ2D::LayerPtr m_cameraSprite;
    std::unique_ptr<Nvc::NvcH264EncoderImpl> m_encoder;
    std::unique_ptr<QCTestSpace::CQcLoadThreads> m_loadThreads;
};
