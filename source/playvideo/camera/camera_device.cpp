/*
 * Opens one of two known USB cameras and adjusts its picture properties. Boot calls Open until the
 * camera runs; Open picks the model from the USB id, starts a capture and lets ReadProperties
 * record which properties the device has and how they are set. The setters fit a value to the
 * recorded range and send it only if it changes something, while the getters answer from the
 * record without asking the device.
 */
#include "playvideo/camera/camera_device.h"

#include <algorithm>

#include "platform/text/sjis.h"

namespace IO {
namespace {

using namespace std::chrono_literals;
using enum media::PictureProperty;

constexpr int kBootAttempts = 3;
// The last check has no pause after it, so 11 checks mean 10 pauses of 100 ms: up to a second per
// attempt and about three for Boot, besides the opening itself.
constexpr int kChecksPerAttempt = 11;
constexpr auto kCheckInterval = 100ms;

// The vendor id is in the upper half and the product id in the lower: 0x05A39230 belongs to
// vid_05a3&pid_9230.
constexpr std::uint32_t kCamera60Hz = 0x05A39230;
constexpr std::uint32_t kCamera30Hz = 0x288C0002;

constexpr struct {
    media::PictureProperty id;
    media::PropertySetting of60Hz;
    media::PropertySetting of30Hz;
} kDefaults[] = {
    {Brightness, {0}, {0}},
    {Contrast, {32}, {63}},
    {Hue, {0}, {0}},
    {Saturation, {50}, {50}},
    {Sharpness, {4}, {12}},
    {Gamma, {100}, {5}},
    {WhiteBalance, {3800, true}, {105}},
    {BacklightCompensation, {1}, {100}},
    {Gain, {0}, {5}},
};

// Indexed by the number of the media::PictureProperty, so the order must follow that enumeration.
const std::string_view kPropertyNames[media::kPicturePropertyCount] = {
    "明るさ"_sjis,           "コントラスト"_sjis, "色相"_sjis,         "彩度"_sjis,
    "シャープネス"_sjis,     "ガンマ"_sjis,       "カラーモード"_sjis, "ホワイトバランス"_sjis,
    "バックライト補正"_sjis, "ゲイン"_sjis,
};

}  // namespace

CameraModel FindCameraModel(std::uint32_t usbId) {
    CameraModel model;
    if (usbId != kCamera60Hz && usbId != kCamera30Hz)
        return model;
    const bool is60Hz = usbId == kCamera60Hz;
    model.deviceId = is60Hz ? "vid_05a3&pid_9230&mi_00" : "vid_288c&pid_0002&mi_00";
    model.format = {media::kFourCcMjpg, 1280, 720, is60Hz ? 60000u : 30000u, 1000};
    for (const auto& row : kDefaults)
        model.defaults[row.id] = is60Hz ? row.of60Hz : row.of30Hz;
    return model;
}

media::PropertySetting SupportedCameraProperty::Fit(media::PropertySetting setting) const {
    std::int32_t value = std::max(minimum, std::min(setting.value, maximum));
    // Steps count from the minimum and round down: with minimum 1 and step 4, 12 becomes 12 - 11 %
    // 4 = 9. A step below 1 is passed over, as 0 would divide by zero.
    if (step >= 1)
        value -= (value - minimum) % step;
    return {value, setting.automatic && automaticSupported};
}

bool CRgbCameraDevice::Boot() {
    for (int attempt = 0; attempt < kBootAttempts; ++attempt) {
        Open();
        for (int check = 1; check < kChecksPerAttempt && !IsRunning(); ++check)
            zel::SleepFor(kCheckInterval);
        if (IsRunning())
            return true;
    }
    return false;
}

bool CRgbCameraDevice::Open() {
    if (IsRunning())
        return true;
    if (m_capture)
        m_capture->Close();
    // ReadProperties appends, so reopening would otherwise list properties twice. After a failed
    // opening both stay empty, and SetProperty does nothing.
    m_supported.clear();
    m_settings.clear();

    m_capture = std::make_shared<MfMp4::VideoCaptureImpl>();
    const CameraModel model = FindCameraModel(m_usbId);
    if (m_capture->Open(model.deviceId, model.format) != Video::kOk)
        return false;
    m_capture->Start();
    ReadProperties(model);
    return IsRunning();
}

void CRgbCameraDevice::ReadProperties(const CameraModel& model) {
    for (const auto& [id, defaultSetting] : model.defaults) {
        const auto& property = m_capture->GetVideoProcAmpControl()->GetProperty(id);
        if (const auto setting = property.Get()) {
            m_supported.push_back({id, kPropertyNames[static_cast<std::size_t>(id)], property.GetMin(),
                                   property.GetMax(), property.GetStep(), property.IsAutoSupported(), defaultSetting});
            m_settings[id] = *setting;
        }
    }
}

std::optional<media::PropertySetting> CRgbCameraDevice::GetProperty(media::PictureProperty id) const {
    const auto found = m_settings.find(id);
    return found == m_settings.end() ? std::nullopt : std::optional(found->second);
}

void CRgbCameraDevice::SetProperty(media::PictureProperty id, media::PropertySetting setting) {
    const auto property = std::ranges::find(m_supported, id, &SupportedCameraProperty::id);
    if (property == m_supported.end())
        return;
    setting = property->Fit(setting);
    media::PropertySetting& stored = m_settings[id];
    // With both automatic the camera chooses the value itself, so a differing number is no change:
    // {3800, true} after {5000, true} is not sent.
    if (setting == stored || (setting.automatic && stored.automatic))
        return;
    m_capture->GetVideoProcAmpControl()->GetProperty(id).Set(setting);
    stored = setting;
}

void CRgbCameraDevice::SetProperties(const CameraSettings& settings) {
    for (const auto& [id, setting] : settings)
        SetProperty(id, setting);
}

void CRgbCameraDevice::ResetToDefaults() {
    for (const SupportedCameraProperty& property : m_supported)
        SetProperty(property.id, property.defaultSetting);
}

std::vector<ICamera::Property> CRgbCameraDevice::ListProperties() const {
    std::vector<Property> properties;
    for (const auto& [id, setting] : m_settings)
        properties.push_back({static_cast<int>(id), setting.value, setting.automatic});
    return properties;
}

void CRgbCameraDevice::SetProperty(const Property& property) {
    // An index that matches no supported property is ignored, because the other SetProperty looks
    // it up first.
    SetProperty(static_cast<media::PictureProperty>(property.index), {property.value, property.automatic});
}

}  // namespace IO
