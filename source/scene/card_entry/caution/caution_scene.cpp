/*
 * Shows a caution layer with sounds at fixed frames and a red light pulse, then ends through a
 * state that puts the lights back. Attaching picks the first state and runs one frame of it; after
 * that each update steps the state machine. When the caller passes a card-entry work, the scene
 * goes on updating and drawing it, and returns only once the shutter is closed. Without one it
 * returns at once and does its own cleaning up on detach.
 */
#include "scene/card_entry/caution/caution_scene.h"

#include <cmath>

#include "assets/sound/sound_control.h"
#include "framework/test_mode.h"
#include "gamedata/credit_state.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "io/led/zones.h"
#include "platform/config.h"
#include "qz2d/layers/layer.h"
#include "qz2d/packages/package_loading.h"
#include "scene/card_entry/common/card_entry_packages.h"
#include "scene/card_entry/work/card_entry_work.h"
#include "sound/ctrl_sound.h"
#include "ui/overlays/system_overlay.h"
#include "ui/transition/shutter.h"

namespace {

constexpr int kPackages[] = {scene::CardEntryPackage::kCaution, scene::CardEntryPackage::kCautionText};
constexpr CLayerSet::Row kLayers[] = {{scene::CardEntryPackage::kCaution, "caution", 31, 1}};

constexpr int kStartSound = 87;
constexpr std::uint32_t kSecondSoundFrame = 10;
constexpr int kSecondSound = 63;
constexpr std::uint32_t kThirdSoundFrame = 360;
constexpr int kThirdSound = 95;

constexpr std::uint32_t kPulseFrames = 15;
// Close to 2π/30; as the frame within the pulse is doubled, 15 frames make one full sine wave.
constexpr double kPulseStep = 0.20943946666666668;
constexpr double kPulseDepth = 100.0;
constexpr double kPulseBase = 155.0;
constexpr int kWhite = 200;
constexpr std::uint32_t kRedZones[] = {0, 1};
constexpr std::uint32_t kWhiteZones[] = {2, 3};

}  // namespace

namespace scene {

int GetCautionPulseBrightness(std::uint32_t frame) {
    const double phase = static_cast<double>((frame % kPulseFrames) * 2);
    // Frame 0 gives 155, frame 4 gives sin(8 × 0.2094) × 100 + 155, cut to 254, and frame 11 gives
    // 55. Base plus depth is 255, the most a byte holds, so raising either would make the
    // brightness wrap to dark at the peak.
    return static_cast<std::uint8_t>(static_cast<int>(std::sin(phase * kPulseStep) * kPulseDepth + kPulseBase));
}

}  // namespace scene

bool CCautionScene::OnAttach(const framework::SceneValue& param) {
    m_work = param.As<CCardEntryWork>();
    CBaseScene::OnAttach();
    GraphicUtility::LoadIfsList(kPackages);
    m_runner = std::make_unique<StateFuncRunner<CCautionScene>>();
    // A continued play skips the caution and goes straight to the ending state.
    m_runner->Start(this, gamedata::GetCreditState().continuePlay ? &CCautionScene::StateFuncEnd
                                                                  : &CCautionScene::StateFuncCaution);
    m_layers.Create(kLayers, 0);
    m_layers.Stop();
    CtrlSound::GetInstance().GetBgmPlayer().FadeOut();
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
        overlay->SetOperationVisible(false);
        overlay->SetTitleVisible(false);
        overlay->SetTimerVisible(false);
    }
    OnUpdate(false, {});
    return true;
}

void CCautionScene::OnDetach() {
    m_layers.Release();
    m_runner.reset();
    // With a work, the packages stay loaded because they belong to the card-entry scene, which is
    // still there.
    if (!m_work) {
        GraphicUtility::ReleaseIfsList(kPackages);
        framework::GetTestModeState().switchEnabled = true;
        if (const auto* settings = gamedata::FindGameData<CCabinetSettingGameData>())
            gamedata::QueueCabinetBlock(settings->switchCounters);
    }
    CBaseScene::OnDetach(false);
}

void CCautionScene::OnUpdate(bool childReturned, const framework::SceneValue& result) {
    CBaseScene::OnUpdate(childReturned, result);
    if (m_runner)
        m_runner->Update();
    if (m_work)
        m_work->Update();
}

void CCautionScene::OnDraw() {
    if (m_work)
        m_work->Draw();
}

void CCautionScene::StateFuncCaution() {
    if (!IsAppModeWLK()) {
        m_runner->ChangeState(&CCautionScene::StateFuncEnd);
        return;
    }
    const std::uint32_t frame = m_runner->GetFramesInState();
    QZ2D::CLayerBase* layer = m_layers.GetLayer(0);
    if (m_runner->IsFirstFrameOfState()) {
        m_layers.Play(true);
        CtrlSound::Play(Sound::Bank::System, kStartSound);
    }
    if (frame == kSecondSoundFrame)
        CtrlSound::Play(Sound::Bank::System, kSecondSound);
    if (frame == kThirdSoundFrame)
        CtrlSound::Play(Sound::Bank::System, kThirdSound);
    // A missing layer ends the state too, since there would be no last frame to wait for. The
    // lights below are still set in this frame; the ending state resets them.
    if (!layer || layer->RootClip().IsLastFrame())
        m_runner->ChangeState(&CCautionScene::StateFuncEnd);

    const int red = scene::GetCautionPulseBrightness(frame);
    for (const std::uint32_t zone : kRedZones)
        IOUtility::SetLedZoneColor(zone, red, 0, 0);
    for (const std::uint32_t zone : kWhiteZones)
        IOUtility::SetLedZoneColor(zone, kWhite, kWhite, kWhite);
}

void CCautionScene::StateFuncEnd() {
    IOUtility::ResetLedColors();
    if (m_work && m_runner->IsFirstFrameOfState()) {
        m_work->background.Close();
        m_work->background.SetVisible(false);
        ui::GetShutter().PlayIn(true);
    }
    // The backdrop and shutter are started once, in the first frame; later frames only wait here.
    if (m_work && !ui::GetShutter().IsClosed())
        return;
    Return(framework::SceneValue(0));
}
