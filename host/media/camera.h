#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "host/media/types.h"

// The cabinet's cameras. They show a moving test picture: no camera of the machine is ever opened.

namespace media {

inline constexpr std::uint32_t kFourCcMjpg = 'M' | 'J' << 8 | 'P' << 16 | 'G' << 24;

struct CaptureFormat {
    std::uint32_t fourcc = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint32_t frameRateNumerator = 0;
    std::uint32_t frameRateDenominator = 0;
    std::int32_t stride = 0;  ///< 0 for compressed pictures.
    bool operator==(const CaptureFormat&) const = default;
};

enum class PictureProperty : std::uint32_t {
    Brightness,
    Contrast,
    Hue,
    Saturation,
    Sharpness,
    Gamma,
    ColorEnable,
    WhiteBalance,
    BacklightCompensation,
    Gain,
};
inline constexpr int kPicturePropertyCount = 10;

struct PropertyRange {
    std::int32_t minimum = 0;
    std::int32_t maximum = 0;
    std::int32_t step = 0;
    std::int32_t initial = 0;
    bool canBeAutomatic = false;
};

struct PropertySetting {
    std::int32_t value = 0;
    bool automatic = false;
    bool operator==(const PropertySetting&) const = default;
};

/// A camera's picture controls. Any thread may call.
class PictureControls {
public:
    virtual ~PictureControls() = default;
    virtual std::optional<PropertyRange> GetRange(PictureProperty property) const = 0;
    virtual std::optional<PropertySetting> Get(PictureProperty property) const = 0;
    /// False for a setting outside the range.
    virtual bool Set(PictureProperty property, PropertySetting setting) = 0;
};

class Camera : public PictureControls {
public:
    /// Runs on the camera's thread, and never after the camera has gone. No packet means that the read failed.
    using ReadCompletion = std::function<void(std::optional<Packet> frame)>;

    /// The device links of the cameras that are plugged in.
    static std::vector<std::string> ListLinks();
    /// Null when there is no such camera.
    static std::unique_ptr<Camera> Open(const std::string& link, ReadCompletion completion);

    virtual std::span<const CaptureFormat> GetFormats() const = 0;
    virtual CaptureFormat GetFormat() const = 0;
    virtual bool SetFormat(const CaptureFormat& format) = 0;

    /// Asks for the next frame, which is stamped with the host clock.
    virtual void RequestRead() = 0;
    virtual void CancelRead() = 0;
};

// Faults to inject.

/// No camera is listed, and reads fail.
void UnplugCameras(bool unplugged);
/// Reads never complete.
void SilenceCameras(bool silent);

}  // namespace media
