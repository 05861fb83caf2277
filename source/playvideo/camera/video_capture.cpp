/*
 * Keeps one read pending on a camera, so that the newest frame can be had without waiting. Start
 * requests the first read; OnReadSample, on the camera's thread, stores each frame and requests
 * the next until Stop clears m_running. The mutex guards the running flag, the deadline, the
 * status, the latest sample and the callback. The deadline is set exactly while a read is pending,
 * which lets IsRunning notice a camera that has gone silent. A device must be open before Start
 * can succeed.
 */
#include "playvideo/camera/video_capture.h"

#include <algorithm>
#include <cmath>

namespace MfMp4 {
namespace {

using namespace std::chrono_literals;

constexpr auto kReadTimeLimit = 1000ms;
constexpr int kFormatAttempts = 11;
constexpr auto kFormatRetryDelay = 10ms;
constexpr double kRateTolerance = 0.001;

double RateOf(const VideoCaptureFormat& format) {
    return static_cast<double>(format.frameRateNumerator) / format.frameRateDenominator;
}

// A field of 0 agrees with anything. Rates are compared as quotients: 30000/1001 and 2997/100
// differ by 0.00003 and match, while 30/1 is 0.03 away and does not.
bool Matches(const VideoCaptureFormat& requested, const VideoCaptureFormat& native) {
    const auto agrees = [&](auto field) { return requested.*field == 0 || requested.*field == native.*field; };
    return agrees(&VideoCaptureFormat::fourcc) && agrees(&VideoCaptureFormat::width) &&
           agrees(&VideoCaptureFormat::height) &&
           (requested.frameRateNumerator == 0 || std::abs(RateOf(requested) - RateOf(native)) < kRateTolerance);
}

}  // namespace

VideoProcAmpControlImpl::PropertyImpl::PropertyImpl(media::PictureControls* controls, media::PictureProperty id)
    : m_controls(controls), m_id(id) {
    if (controls)
        m_range = controls->GetRange(id).value_or(m_range);
}

std::optional<media::PropertySetting> VideoProcAmpControlImpl::PropertyImpl::Get() const {
    return m_controls ? m_controls->Get(m_id) : std::nullopt;
}

bool VideoProcAmpControlImpl::PropertyImpl::Set(media::PropertySetting setting) {
    return m_controls && m_controls->Set(m_id, setting);
}

VideoProcAmpControlImpl::PropertyImpl& VideoProcAmpControlImpl::GetProperty(media::PictureProperty id) {
    // Built on the first request only, which is when the range is read. Map nodes do not move, so
    // references given out earlier stay valid.
    return m_properties.try_emplace(id, m_controls, id).first->second;
}

Video::Result VideoCaptureImpl::Open(std::string_view linkPart, const VideoCaptureFormat& format) {
    if (const Video::Result result = OpenDevice(linkPart); result < 0)
        return result;
    return SetFormat(format) < 0 ? kNoFormat : Video::kOk;
}

Video::Result VideoCaptureImpl::OpenDevice(std::string_view linkPart) {
    const std::vector<std::string> links = media::Camera::ListLinks();
    const auto link = std::ranges::find_if(links, [&](const auto& text) { return text.find(linkPart) != text.npos; });
    // An empty text is found in every link, so it is refused here. The open camera is closed only
    // after a link is found: kNoDevice leaves it as it was.
    if (linkPart.empty() || link == links.end())
        return kNoDevice;
    Close();
    m_camera = media::Camera::Open(*link, [this](auto frame) { OnReadSample(std::move(frame)); });
    if (!m_camera)
        return kNoReader;
    m_control = std::make_unique<VideoProcAmpControlImpl>(m_camera.get());
    return Video::kOk;
}

void VideoCaptureImpl::Close() {
    Stop();
    // The control holds a bare pointer to the camera, so it goes first.
    m_control.reset();
    m_camera.reset();
}

VideoCaptureFormat VideoCaptureImpl::GetCurrentFormat() const {
    return m_camera ? m_camera->GetFormat() : VideoCaptureFormat();
}

int VideoCaptureImpl::GetFormatCount() const {
    return m_camera ? static_cast<int>(m_camera->GetFormats().size()) : 0;
}

VideoCaptureFormat VideoCaptureImpl::GetFormat(int index) const {
    return index >= 0 && index < GetFormatCount() ? m_camera->GetFormats()[index] : VideoCaptureFormat();
}

Video::Result VideoCaptureImpl::SetFormat(const VideoCaptureFormat& requested) {
    for (int index = 0; index < GetFormatCount(); ++index) {
        const VideoCaptureFormat native = GetFormat(index);
        if (!Matches(requested, native))
            continue;
        // Only the first match is tried. The format is read back to see that it took; eleven
        // failures cost about 110 ms of sleep.
        for (int attempt = 0; attempt < kFormatAttempts; ++attempt) {
            if (m_camera->SetFormat(native) && m_camera->GetFormat() == native)
                return Video::kOk;
            zel::SleepFor(kFormatRetryDelay);
        }
        return Video::kErrorFail;
    }
    return Video::kErrorNoMoreTypes;
}

Video::Result VideoCaptureImpl::Start() {
    Stop();
    std::unique_lock lock(m_mutex);
    if (const Video::Result result = RequestRead(); result < 0)
        return result;
    // Set under the lock that OnReadSample needs, so the first frame cannot arrive while this is
    // still false and be discarded.
    m_running = true;
    AwaitRead(lock, [this] { return m_latestSample || m_status.sample < 0; });
    if (m_latestSample)
        return Video::kOk;
    // Kept before Stop, which clears the status and takes the mutex itself.
    const Video::Result failure = m_status.sample < 0 ? m_status.sample : Video::kErrorFail;
    lock.unlock();
    Stop();
    return failure;
}

void VideoCaptureImpl::Stop() {
    std::unique_lock lock(m_mutex);
    // Cleared before the wait, so the read that ends meanwhile does not request another. A read
    // still pending after its deadline is cancelled.
    m_running = false;
    AwaitRead(lock, [this] { return !m_readDeadline; });
    if (m_readDeadline)
        m_camera->CancelRead();
    m_readDeadline.reset();
    m_latestSample.reset();
    m_status = {};
}

void VideoCaptureImpl::SetFrameCallback(std::function<void(const SamplePtr&)> callback) {
    const std::scoped_lock lock(m_mutex);
    m_frameCallback = std::move(callback);
}

bool VideoCaptureImpl::IsRunning() const {
    const std::scoped_lock lock(m_mutex);
    return m_running && (!m_readDeadline || zel::Now() < *m_readDeadline) && m_status.read >= 0 && m_status.sample >= 0;
}

VideoCaptureDevice::Status VideoCaptureImpl::GetStatus() const {
    const std::scoped_lock lock(m_mutex);
    return m_status;
}

SamplePtr VideoCaptureImpl::GetLatestSample() const {
    const std::scoped_lock lock(m_mutex);
    return m_latestSample;
}

// Call with the mutex held.
Video::Result VideoCaptureImpl::RequestRead() {
    m_status.read = m_camera ? Video::kOk : Video::kErrorFail;
    if (m_camera) {
        m_camera->RequestRead();
        m_readDeadline = zel::Now() + kReadTimeLimit;
    }
    return m_status.read;
}

void VideoCaptureImpl::OnReadSample(std::optional<media::Packet> frame) {
    const SamplePtr sample = frame ? std::make_shared<media::Packet>(std::move(*frame)) : nullptr;
    std::unique_lock lock(m_mutex);
    // Must come before RequestRead, which sets the deadline of the next read. A failed read also
    // requests the next, and leaves the latest sample in place.
    m_readDeadline.reset();
    m_status.sample = sample ? Video::kOk : Video::kErrorFail;
    if (m_running) {
        if (sample)
            m_latestSample = sample;
        RequestRead();
    }
    // Copied, then called with the mutex free, so the callback may use methods that lock it.
    const auto callback = m_frameCallback;
    m_readCompleted.NotifyAll();
    lock.unlock();
    if (callback && sample)
        callback(sample);
}

void VideoCaptureImpl::AwaitRead(std::unique_lock<zel::Mutex>& lock, const std::function<bool()>& done) {
    // Waits only for what is left: 300 ms after the request, at most 700 ms. With no read pending
    // it returns at once.
    if (const zel::Duration now = zel::Now(); m_readDeadline && now < *m_readDeadline)
        m_readCompleted.Wait(lock, done, *m_readDeadline - now);
}

}  // namespace MfMp4
