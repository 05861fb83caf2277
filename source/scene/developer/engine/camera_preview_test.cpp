/*
 * Shows the RGB camera's picture with its state, lag, error counts and adjustable properties, and
 * lets knobs and buttons change the properties. Init opens the camera if need be and builds a
 * texture and sprite on its capture. Update turns the input into an Edit, lets ApplyEdit work out
 * the new settings, sends them to the camera and then advances the texture; Draw reads the
 * results. Each of the three looks the camera up anew and copes with null, so the page still runs
 * without one and shows it as not active.
 */
#include "scene/developer/engine/camera_preview_test.h"

#include <algorithm>
#include <string>

#include "io/input.h"
#include "platform/text/format.h"
#include "qz2d/layers/sprite.h"
#include "qzio/hub/device_hub.h"
#include "qzio/hub/switches.h"
#include "scene/developer/page_controls.h"
#include "sound/ctrl_sound.h"

namespace DustmereTest {

namespace {

using IOUtility::Switch;

constexpr QZ2D::Priority kPreviewPriority = 30;
constexpr float kPreviewScale = 0.75f;
constexpr int kStatusY = 0;
constexpr int kLagY = 36;
constexpr int kErrorY = 72;
constexpr int kPropertiesY = 720;
constexpr int kPropertyStep = 28;
constexpr int kNameX = 100;
constexpr int kValueX = 300;
constexpr double kFreshFrameMs = 100;
constexpr int kErrorSoundBank = 0;
constexpr int kErrorSound = 2;

constexpr const char* kGood = "[c:0f0]";
constexpr const char* kBad = "[c:f00]";

// Null when there is no camera or when it is of another class, so callers check the result.
IO::CRgbCameraDevice* FindCamera() {
    return dynamic_cast<IO::CRgbCameraDevice*>(IO::GetDeviceHub().GetCamera());
}

int Repeated(Switch id) {
    return IOUtility::IsTriggeredOrRepeated(id) ? 1 : 0;
}

// decodedFrames is left out here and in SameErrors: it is shown but is no error, and comparing it
// would sound the error for ordinary decoding.
bool HasErrors(const CameraTexture::Counters& counters) {
    return counters.enqueueFailures != 0 || counters.frameDelays != 0 || counters.cameraErrors != 0 ||
           counters.droppedFrames != 0;
}

bool SameErrors(const CameraTexture::Counters& a, const CameraTexture::Counters& b) {
    return a.enqueueFailures == b.enqueueFailures && a.frameDelays == b.frameDelays &&
           a.cameraErrors == b.cameraErrors && a.droppedFrames == b.droppedFrames;
}

/// Automatic counts as one state, whatever value it keeps.
bool IsSameState(const media::PropertySetting& a, const media::PropertySetting& b) {
    // Automatic with 5 equals automatic with 9, but manual 5 differs from automatic 5.
    return a.automatic == b.automatic && (a.automatic || a.value == b.value);
}

std::string FormatSetting(const media::PropertySetting& setting) {
    return setting.automatic ? std::string("AUTO") : FormatString("%d", setting.value);
}

}  // namespace

void SimpleCameraPreviewTest::Init() {
    IO::CRgbCameraDevice* camera = FindCamera();
    if (camera && !camera->IsRunning())
        camera->Open();
    m_preview = std::make_unique<CameraTexture>(camera ? camera->GetCapture() : nullptr);
    // The sprite is made from the texture's bitmap info, so without a texture none is made, and
    // Term drops the sprite before the texture.
    if (!m_sprite && m_preview->GetTexture())
        m_sprite.reset(QZ2D::CreateSpriteFromBitmapInfo(m_preview->GetTexture()->GetBitmapInfo(), kPreviewPriority));
    if (m_sprite) {
        m_sprite->SetPlayerPriority(kPreviewPriority);
        m_sprite->SetScale(kPreviewScale);
    }
    m_selection = 0;
    m_counters = {};
}

IO::CameraSettings SimpleCameraPreviewTest::ApplyEdit(const std::vector<IO::SupportedCameraProperty>& properties,
                                                      IO::CameraSettings settings, int& selection, const Edit& edit) {
    const int count = static_cast<int>(properties.size());
    if (count == 0)
        return settings;
    selection = developer::WrapIndex(selection + edit.select, count);
    const IO::SupportedCameraProperty& property = properties[selection];
    // Keeps a setting that is there and starts a missing one from the property's default.
    media::PropertySetting& setting = settings.try_emplace(property.id, property.defaultSetting).first->second;
    // With step 5, maximum 255 and value 250, an edit of 2 gives 260, held at 255.
    setting.value = std::clamp(setting.value + property.step * edit.step, property.minimum, property.maximum);
    // Turning automatic off always works; turning it on needs the property's support, or it stays
    // manual.
    if (edit.toggle)
        setting.automatic = !setting.automatic && property.automaticSupported;
    return settings;
}

bool SimpleCameraPreviewTest::Update() {
    if (IO::CRgbCameraDevice* camera = FindCamera()) {
        // Knob movement and buttons add up, so opposite buttons in one frame cancel out.
        const Edit edit{
            .select = IOUtility::GetKnobDelta(IO::Knob::Left) + Repeated(Switch::Test) - Repeated(Switch::BtA) +
                      Repeated(Switch::BtB),
            .step = IOUtility::GetKnobDelta(IO::Knob::Right) + Repeated(Switch::Service) - Repeated(Switch::BtC) +
                    Repeated(Switch::BtD),
            .toggle = developer::IsStartTriggered(),
        };
        const IO::CameraSettings edited =
            ApplyEdit(camera->GetSupportedProperties(), camera->GetSettings(), m_selection, edit);
        // Holding both buttons discards the edit and asks for the defaults instead; otherwise the
        // settings go to the camera every frame, even unchanged.
        if (IOUtility::IsHeld(Switch::BtC) && IOUtility::IsHeld(Switch::BtD))
            camera->ResetToDefaults();
        else
            camera->SetProperties(edited);
    }
    if (m_preview) {
        const CameraTexture::Counters& counters = m_preview->GetCounters();
        // Compared before the texture's Update, so an error counted there is heard on the next
        // frame; the copy in m_counters is also what Draw shows.
        if (!SameErrors(counters, m_counters))
            CtrlSound::Play(kErrorSoundBank, kErrorSound);
        m_counters = counters;
        m_preview->Update();
    }
    return developer::IsBackCombination();
}

void SimpleCameraPreviewTest::Draw() {
    const IO::CRgbCameraDevice* camera = FindCamera();
    const bool active = camera && camera->GetCapture() && camera->IsRunning();
    developer::DrawPageTextF(0, kStatusY, "[sz:32][ol:3][olc:0]CAMERA DEVICE: %s",
                             active ? "[c:0f0]ACTIVE" : "[c:f00]NOT ACTIVE");
    // Without a capture there is no decoder, and so no frame to be late.
    const bool decoding = m_preview && camera && camera->GetCapture();
    // The sign is turned to get an age: a latency of -40 shows as 40.0 ms, under the 100 below
    // which a frame counts as fresh.
    const double ageMs = -(decoding ? m_preview->GetLatency() : CameraTexture::kNoLatency);
    developer::DrawPageTextF(0, kLagY, "[sz:32][ol:3][olc:0]TIME LAG:%s %3.1fms.", ageMs < kFreshFrameMs ? kGood : kBad,
                             ageMs);
    const CameraTexture::Counters& c = m_counters;
    developer::DrawPageTextF(0, kErrorY, "[sz:32][ol:3][olc:0]ERROR:%s %d %d %d %d / %d.", HasErrors(c) ? kBad : kGood,
                             c.enqueueFailures, c.frameDelays, c.cameraErrors, c.droppedFrames, c.decodedFrames);
    if (!camera)
        return;
    int y = kPropertiesY;
    for (int k = 0; k < static_cast<int>(camera->GetSupportedProperties().size()); ++k, y += kPropertyStep) {
        const IO::SupportedCameraProperty& property = camera->GetSupportedProperties()[k];
        // A property without a setting of its own shows its default, and so the good colour.
        const media::PropertySetting setting = camera->GetProperty(property.id).value_or(property.defaultSetting);
        const std::string name(property.name);
        developer::DrawPageTextF(kNameX, y, "[sz:24]%s%s%s", k == m_selection ? "[c:f00]" : "[c:fff]", name.c_str(),
                                 "[/c]");
        developer::DrawPageTextF(kValueX, y, "[f:4][sz:24]%s%5s%s  [[%4d - %4d] Default:%4s ",
                                 IsSameState(setting, property.defaultSetting) ? kGood : kBad,
                                 FormatSetting(setting).c_str(), "[/c]", property.minimum, property.maximum,
                                 FormatSetting(property.defaultSetting).c_str());
    }
}

void SimpleCameraPreviewTest::Term() {
    m_sprite.reset();
    m_preview.reset();
}

}  // namespace DustmereTest
