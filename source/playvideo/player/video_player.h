#pragma once

#include <memory>
#include <optional>
#include <string_view>

#include "playvideo/player/frame_presenter.h"
#include "qz2d/textures/vem_texture.h"

namespace Video {

enum class PlayMode { Once = 0, Loop = 1 };

/// Plays one movie into one texture. Any thread may make one; after that it belongs to the main thread.
class VideoPlayer {
public:
    /// Decoding begins at once.
    VideoPlayer(std::unique_ptr<IVideoFramePresenter> presenter);
    /// The presenter, its decoder's thread and its pool of frames go on the background worker.
    ~VideoPlayer();
    VideoPlayer(const VideoPlayer&) = delete;
    VideoPlayer& operator=(const VideoPlayer&) = delete;

    /// Goes back to the beginning with the clock stopped; the texture turns black.
    void Start(PlayMode mode);
    /// The same, and starts the clock.
    void Play(PlayMode mode);
    /// Once a frame, before drawing. It is always the same texture, which keeps the last picture at the end.
    const qz2d::VemTexturePtr& Update();

    const qz2d::VemTexturePtr& GetTexture() const { return m_texture; }
    /// Whether the last `Update` changed the texture's picture.
    bool HasNewPicture() const { return m_newPicture; }
    const IVideoFramePresenter& GetPresenter() const { return *m_presenter; }
    /// 1 x 1 and 0 for a file that is no movie.
    media::Size GetSize() const { return m_size; }
    media::Time GetDuration() const { return m_duration; }

private:
    std::unique_ptr<IVideoFramePresenter> m_presenter;
    media::Size m_size = {1, 1};
    media::Time m_duration = 0;
    qz2d::VemTexturePtr m_texture;
    bool m_clearPending = true;
    bool m_newPicture = false;
    std::optional<media::Time> m_startTime;
};

// Both read the whole file first, and give null when they cannot.

std::unique_ptr<VideoPlayer> CreateMfVideoPlayer(std::string_view path);
/// For H.264 only.
std::unique_ptr<VideoPlayer> CreateNvidiaVideoPlayer(std::string_view path);

}  // namespace Video
