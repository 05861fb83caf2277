#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "host/gfx/types.h"
#include "host/media/types.h"

namespace Video {

/// A frame of a movie: a surface, which its presenter does not reuse while the frame lives, or else a picture.
struct VideoFrame {
    media::Time time = 0;
    gfx::TexturePtr surface;
    media::Picture picture;
};

/// Decodes a movie ahead on a thread of its own, and hands out the frame that is due. One thread at a time may call.
class IVideoFramePresenter {
public:
    virtual ~IVideoFramePresenter() = default;

    /// When it is not, nothing plays and the movie counts as ended.
    virtual bool IsReady() const = 0;
    virtual const media::VideoInfo& GetVideoInfo() const = 0;
    virtual media::Time GetDuration() const = 0;

    /// From the beginning. In a loop the times of the frames keep rising.
    virtual void Start(bool loop) = 0;
    /// The newest frame that is due and has not been handed out; older ones are dropped.
    virtual std::optional<VideoFrame> Update(media::Time time) = 0;
    /// Writes a frame's picture as the bytes blue, green, red, 255.
    virtual bool Render(const VideoFrame& frame, std::uint8_t* bits, int pitch, int rows) const = 0;
    /// Not started, or the last frame has been handed out.
    virtual bool IsEnded() const = 0;
};

}  // namespace Video
