/*
 * Decodes the camera's newest sample and shows it in one texture, counting what goes wrong. Each
 * Update offers the capture's latest sample to the decoder if its time is new, then asks the
 * decoder for the next frame. That time ties the steps together: it finds the sample a decoded
 * frame came from, and gives the delay and the gap that are counted. A texture made ahead waits in
 * one slot shared by the whole process, under its own mutex, until the next CameraTexture takes
 * it.
 */
#include "playvideo/camera/camera_texture.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "host/gfx/capture.h"
#include "host/gfx/texture.h"
#include "host/zel/log.h"
#include "playvideo/codec/video_decoder.h"
#include "qz2d/immortal.h"

namespace {

constexpr const char* kCategory = "CameraTexture";
constexpr media::Size kSize = {1280, 720};
constexpr double kLateMilliseconds = 400.0;
constexpr double kLongestGapMilliseconds = 50.0;
constexpr media::Time kMicrosecond = media::kMillisecond / 1000;

/// The texture that the next camera takes, made ahead.
struct PreparedTexture {
    std::mutex mutex;
    gfx::TexturePtr texture;
};

PreparedTexture& GetPreparedTexture() {
    static auto& prepared = QZ2D::MakeImmortal<PreparedTexture>();
    return prepared;
}

gfx::TexturePtr MakeTexture() {
    return gfx::Texture::Create({.width = kSize.width,
                                 .height = kSize.height,
                                 .format = gfx::Format::X8R8G8B8,
                                 .usage = gfx::Usage::RenderTarget});
}

qz2d::VemTexturePtr TakePreparedTexture() {
    gfx::TexturePtr texture;
    {
        PreparedTexture& prepared = GetPreparedTexture();
        const std::scoped_lock lock(prepared.mutex);
        // The exchange empties the slot, so a prepared texture goes to one camera only; the next
        // one finds nothing there and makes its own.
        texture = std::exchange(prepared.texture, {});
    }
    return texture ? MakeVemTextureEx(std::move(texture))
                   : MakeRenderTargetVemTextureEx(kSize.width, kSize.height, gfx::Format::X8R8G8B8);
}

double ToMilliseconds(media::Time span) {
    return static_cast<double>(span) / media::kMillisecond;
}

}  // namespace

CameraTexture::CameraTexture(std::shared_ptr<const MfMp4::VideoCaptureDevice> capture)
    : m_capture(std::move(capture)), m_decoder(kSize), m_texture(TakePreparedTexture()) {}

void CameraTexture::PrepareSurfaces() {
    Nvc::PrepareSurfaces(kSize);
    // The page that shows the camera draws its texture in the frame that makes it: made here, the texture is given its
    // storage by the device's loader meanwhile, and the room of the frames' rows is made here too.
    if (!gfx::IsScreenDrawing())
        return;
    gfx::TexturePtr texture = MakeTexture();
    if (!texture)
        return;
    texture->KeepRoomForWholeWrites();
    if (!gfx::OfferForPreload(texture))
        return;
    PreparedTexture& prepared = GetPreparedTexture();
    const std::scoped_lock lock(prepared.mutex);
    prepared.texture = std::move(texture);
}

void CameraTexture::DropPreparedSurfaces() {
    Nvc::DropPreparedSurfaces();
    // Declared before the lock and so destroyed after it: the texture is let go of once the mutex
    // is free.
    gfx::TexturePtr dropped;
    PreparedTexture& prepared = GetPreparedTexture();
    const std::scoped_lock lock(prepared.mutex);
    std::swap(prepared.texture, dropped);
}

void CameraTexture::Update() {
    if (m_capture)
        EnqueueNewestSample();
    const PlayVideo::FetchedFrame frame =
        m_decoder.FetchFrame(m_texture->GetTexture(), [this](media::Time time) { return Shows(time); });
    if (frame.state == PlayVideo::FetchedFrame::State::Delivered)
        CountFrame(frame.time);
}

double CameraTexture::GetLatency() const {
    return m_capture ? ToMilliseconds(m_lastDecodedTime - m_capture->GetSystemTime()) : kNoLatency;
}

void CameraTexture::EnqueueNewestSample() {
    if (const MfMp4::SamplePtr sample = m_capture->GetLatestSample(); sample && sample->time != m_lastEnqueuedTime) {
        // Noted before the push, so a sample that the decoder refuses is counted once and not
        // offered again.
        m_lastEnqueuedTime = sample->time;
        if (m_decoder.PushSample(*sample)) {
            // A ring: pushes 0 to 7 fill it, and push 8 replaces the sample in slot 0.
            m_pushed[m_nextPushed++ % kPushedKept] = sample;
        } else {
            ++m_counters.enqueueFailures;
            zel_log_misc(kCategory, "Enqueue failed.");
        }
    }
    // Counted on every update while the capture is not running, so the number grows with the
    // length of an outage.
    if (!m_capture->IsRunning()) {
        ++m_counters.cameraErrors;
        const auto status = m_capture->GetStatus();
        zel_log_misc(kCategory, "Camera error was detected. (err,detail) = (%d,%d)", status.read, status.sample);
    }
}

bool CameraTexture::Shows(media::Time time) {
    const auto pushed = std::ranges::find_if(
        m_pushed, [time](const MfMp4::SamplePtr& sample) { return sample && sample->time == time; });
    MfMp4::SamplePtr sample = pushed != m_pushed.end() ? *pushed : nullptr;
    // The same pointer spares the comparison of the bytes. If the ring no longer has the sample,
    // m_written becomes null, so this frame and the one after it are both written.
    const bool shown = sample && m_written && (sample == m_written || sample->bytes == m_written->bytes);
    if (!shown)
        m_written = std::move(sample);
    return shown;
}

void CameraTexture::CountFrame(media::Time time) {
    const double delay = m_capture ? ToMilliseconds(m_capture->GetSystemTime() - time) : 0.0;
    if (delay >= kLateMilliseconds) {
        ++m_counters.frameDelays;
        zel_log_misc(kCategory, "Frame delay detected. delay = %fms", delay);
    }
    // Whole microseconds only, so a hair over 50 ms still passes. At 30 frames a second neighbours
    // are 33.3 ms apart; one missing frame makes it 66.7 ms, which counts. A last time of 0 means
    // that there was no frame before.
    const double gap = ToMilliseconds(std::abs(time - m_lastDecodedTime) / kMicrosecond * kMicrosecond);
    if (m_lastDecodedTime != 0 && gap > kLongestGapMilliseconds) {
        ++m_counters.droppedFrames;
        zel_log_misc(kCategory, "Dropped frame was detected. delta time = %f", gap);
    }
    m_lastDecodedTime = time;
    ++m_counters.decodedFrames;
}
