#pragma once

#include <optional>

#include "host/gfx/types.h"
#include "host/media/types.h"

namespace Video {

struct VideoFrame {
    media::Time time = 0;
    /// A dynamic texture of the movie's size. It goes back to its presenter when it is released.
    gfx::TexturePtr surface;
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
    /// Not started, or the last frame has been handed out.
    virtual bool IsEnded() const = 0;
};

}  // namespace Video
