#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "playvideo/camera/video_capture.h"
#include "qzio/hub/devices.h"

namespace IO {

using CameraSettings = std::map<media::PictureProperty, media::PropertySetting>;

struct CameraModel {
    std::string_view deviceId;
    MfMp4::VideoCaptureFormat format;
    CameraSettings defaults;
};

/// Empty for a camera that no cabinet is built with.
CameraModel FindCameraModel(std::uint32_t usbId);

/// A picture property that the camera has.
struct SupportedCameraProperty {
    media::PictureProperty id;
    std::string_view name;
    std::int32_t minimum;
    std::int32_t maximum;
    std::int32_t step;
    bool automaticSupported;
    media::PropertySetting defaultSetting;

    /// The nearest setting that the camera takes: within the range, and down to a step.
    media::PropertySetting Fit(media::PropertySetting setting) const;
};

/// The cabinet's camera: its capture and its picture properties.
class CRgbCameraDevice final : public ICamera {
public:
    explicit CRgbCameraDevice(std::uint32_t usbId) : m_usbId(usbId) {}

    bool Boot() override;
    bool Open() override;
    bool IsRunning() const { return m_capture && m_capture->IsRunning(); }
    /// Null before the first Open. An Open that restarts the camera makes a new one.
    std::shared_ptr<const MfMp4::VideoCaptureDevice> GetCapture() const { return m_capture; }

    /// In the order of their ids.
    const std::vector<SupportedCameraProperty>& GetSupportedProperties() const { return m_supported; }
    const CameraSettings& GetSettings() const { return m_settings; }
    std::optional<media::PropertySetting> GetProperty(media::PictureProperty id) const;
    /// Does nothing for a property that is not supported.
    void SetProperty(media::PictureProperty id, media::PropertySetting setting);
    void SetProperties(const CameraSettings& settings);
    void ResetToDefaults();

    bool IsReady() const override { return IsRunning(); }
    std::vector<Property> ListProperties() const override;
    void SetProperty(const Property& property) override;

private:
    void ReadProperties(const CameraModel& model);

    std::uint32_t m_usbId;
    std::shared_ptr<MfMp4::VideoCaptureImpl> m_capture;
    std::vector<SupportedCameraProperty> m_supported;
    CameraSettings m_settings;
};

}  // namespace IO
