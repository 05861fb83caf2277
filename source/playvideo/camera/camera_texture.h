#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "playvideo/camera/video_capture.h"
#include "playvideo/codec/async_decoder.h"
#include "qz2d/textures/vem_texture.h"

/// The camera's picture as a texture. It counts and logs what goes wrong, and mends nothing.
class CameraTexture {
public:
    struct Counters {
        std::uint32_t enqueueFailures = 0;
        std::uint32_t frameDelays = 0;
        std::uint32_t cameraErrors = 0;
        std::uint32_t droppedFrames = 0;
        std::uint32_t decodedFrames = 0;
    };

    static constexpr double kNoLatency = -99999.0;

    /// The capture may be null.
    explicit CameraTexture(std::shared_ptr<const MfMp4::VideoCaptureDevice> capture);

    /// The decoder's surfaces and, while the screens are drawn, the texture of the next one made, made ahead on any
    /// thread, the texture given its storage by the device's loader and room for its frames' rows; those that none
    /// took are let go of by `DropPreparedSurfaces`.
    static void PrepareSurfaces();
    static void DropPreparedSurfaces();

    /// Once a frame.
    void Update();

    const qz2d::VemTexturePtr& GetTexture() const { return m_texture; }
    const Counters& GetCounters() const { return m_counters; }
    /// The age of the newest decoded frame in milliseconds, negated.
    double GetLatency() const;

private:
    /// More than the decoder holds at once: three samples before it, one in hand and three frames behind it.
    static constexpr std::size_t kPushedKept = 8;

    void EnqueueNewestSample();
    void CountFrame(media::Time time);
    /// Whether the texture shows the picture of the sample pushed at that time already. Each of the camera's samples
    /// is a whole picture of its own, so one with the bytes of the sample last written shows the same picture: a
    /// camera that sends the same picture again is not written again, nor sent to the device again.
    bool Shows(media::Time time);

    std::shared_ptr<const MfMp4::VideoCaptureDevice> m_capture;
    PlayVideo::CNvdecMjpgDecoderImpl m_decoder;
    qz2d::VemTexturePtr m_texture;
    media::Time m_lastEnqueuedTime = 0;
    media::Time m_lastDecodedTime = 0;
    std::array<MfMp4::SamplePtr, kPushedKept> m_pushed;
    std::size_t m_nextPushed = 0;
    /// The sample whose picture the texture holds, where it is known.
    MfMp4::SamplePtr m_written;
    Counters m_counters;
};
