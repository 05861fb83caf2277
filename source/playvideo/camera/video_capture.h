#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>

#include "host/media/camera.h"
#include "host/zel/thread.h"
#include "playvideo/result.h"

namespace MfMp4 {

using VideoCaptureFormat = media::CaptureFormat;
using SamplePtr = std::shared_ptr<const media::Packet>;

/// A camera's picture properties.
class VideoProcAmpControlImpl {
public:
    /// Its range is read once. All is 0, and getting and setting fail, for one that the camera lacks.
    class PropertyImpl {
    public:
        PropertyImpl(media::PictureControls* controls, media::PictureProperty id);

        std::int32_t GetDefault() const { return m_range.initial; }
        std::int32_t GetMin() const { return m_range.minimum; }
        std::int32_t GetMax() const { return m_range.maximum; }
        std::int32_t GetStep() const { return m_range.step; }
        bool IsAutoSupported() const { return m_range.canBeAutomatic; }
        std::optional<media::PropertySetting> Get() const;
        bool Set(media::PropertySetting setting);

    private:
        media::PictureControls* m_controls;
        media::PictureProperty m_id;
        media::PropertyRange m_range;
    };

    /// Null for a camera without controls.
    explicit VideoProcAmpControlImpl(media::PictureControls* controls) : m_controls(controls) {}

    PropertyImpl& GetProperty(media::PictureProperty id);
    media::PictureControls* GetInterface() const { return m_controls; }

private:
    media::PictureControls* m_controls;
    std::map<media::PictureProperty, PropertyImpl> m_properties;
};

/// What the users of a camera's picture need. Any thread may call.
class VideoCaptureDevice {
public:
    /// Negative for the failures of the last request and of the last completed read.
    struct Status {
        Video::Result read = Video::kOk;
        Video::Result sample = Video::kOk;
    };

    virtual ~VideoCaptureDevice() = default;
    /// Started, without a failure, and no read is overdue.
    virtual bool IsRunning() const = 0;
    virtual Status GetStatus() const = 0;
    /// Null when there is none.
    virtual SamplePtr GetLatestSample() const = 0;
    /// The clock that samples are stamped with.
    virtual media::Time GetSystemTime() const = 0;
};

/// Reads a camera without pause, so that its newest frame is always at hand.
class VideoCaptureImpl final : public VideoCaptureDevice {
public:
    static constexpr Video::Result kNoDevice = -1;
    static constexpr Video::Result kNoReader = -2;
    static constexpr Video::Result kNoFormat = -3;

    ~VideoCaptureImpl() override { Close(); }

    /// With kNoFormat the device stays open.
    Video::Result Open(std::string_view linkPart, const VideoCaptureFormat& format);
    /// Opens the first camera whose link holds the text.
    Video::Result OpenDevice(std::string_view linkPart);
    void Close();

    // A format that does not exist is all zero.
    VideoCaptureFormat GetCurrentFormat() const;
    int GetFormatCount() const;
    VideoCaptureFormat GetFormat(int index) const;
    /// Takes the first native format that agrees with the fields that are not 0.
    Video::Result SetFormat(const VideoCaptureFormat& requested);

    /// Waits for the first frame.
    Video::Result Start();
    void Stop();
    /// It runs on the camera's thread.
    void SetFrameCallback(std::function<void(const SamplePtr&)> callback);

    bool IsRunning() const override;
    Status GetStatus() const override;
    SamplePtr GetLatestSample() const override;
    media::Time GetSystemTime() const override { return media::Now(); }

    // Both are null unless the device is open.
    media::Camera* GetMediaSource() const { return m_camera.get(); }
    VideoProcAmpControlImpl* GetVideoProcAmpControl() const { return m_control.get(); }

private:
    Video::Result RequestRead();
    void OnReadSample(std::optional<media::Packet> frame);
    void AwaitRead(std::unique_lock<zel::Mutex>& lock, const std::function<bool()>& done);

    mutable zel::Mutex m_mutex;
    zel::Condition m_readCompleted;
    bool m_running = false;
    /// Set while a read is pending.
    std::optional<zel::Duration> m_readDeadline;
    SamplePtr m_latestSample;
    Status m_status;
    std::function<void(const SamplePtr&)> m_frameCallback;
    std::unique_ptr<media::Camera> m_camera;
    std::unique_ptr<VideoProcAmpControlImpl> m_control;
};

}  // namespace MfMp4
