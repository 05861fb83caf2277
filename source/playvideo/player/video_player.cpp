/*
 * Shows a presenter's frames in one lasting texture, timed by a clock that Play sets. The file is
 * read into memory whole, and decoding starts as the player is made, so the first Play finds
 * frames decoded ahead. Update asks for the frame that is due and trades its texels with the
 * texture's.
 */
#include "playvideo/player/video_player.h"

#include <string>

#include "host/gfx/texel_swap.h"
#include "host/gfx/texture.h"
#include "host/zel/log.h"
#include "platform/files.h"
#include "platform/worker_pool.h"
#include "playvideo/player/presenters.h"

namespace Video {
namespace {

template <typename Presenter>
std::unique_ptr<VideoPlayer> CreatePlayer(std::string_view path) {
    WholeFileResult file = ReadWholeFile(path);
    if (!file)
        return nullptr;
    auto presenter = std::make_unique<Presenter>(CreateMemoryByteStream(std::move(file.data)));
    // A file that is no movie still gives a player, of size 1 x 1; null means that the file could
    // not be read.
    if (!presenter->IsReady())
        zel_log_warning("video", "Cannot play %s as a movie.", std::string(path).c_str());
    return std::make_unique<VideoPlayer>(std::move(presenter));
}

}  // namespace

VideoPlayer::VideoPlayer(std::unique_ptr<IVideoFramePresenter> presenter) : m_presenter(std::move(presenter)) {
    if (m_presenter->IsReady()) {
        m_size = {m_presenter->GetVideoInfo().width, m_presenter->GetVideoInfo().height};
        m_duration = m_presenter->GetDuration();
    }
    Start(PlayMode::Once);
    m_texture = MakeVemTextureEx(CreateFrameTexture(m_size));
}

// A lambda that holds a unique_ptr cannot be copied, while one with a shared_ptr can. The reset in
// it destroys the presenter on the worker.
VideoPlayer::~VideoPlayer() {
    // Its frames' textures hold megabytes, whose release gives the heap's pages back to the system, and its decoder's
    // thread is joined: neither in the frame that lets go of the movie. The presenter was made off the main thread,
    // and nothing of it is drawn.
    GetBackgroundWorkerPool().Post(
        [presenter = std::shared_ptr<IVideoFramePresenter>(std::move(m_presenter))]() mutable { presenter.reset(); });
}

void VideoPlayer::Start(PlayMode mode) {
    m_presenter->Start(mode == PlayMode::Loop);
    m_clearPending = true;
    m_startTime.reset();
}

void VideoPlayer::Play(PlayMode mode) {
    Start(mode);
    if (m_presenter->IsReady())
        m_startTime = media::Now();
}

const qz2d::VemTexturePtr& VideoPlayer::Update() {
    m_newPicture = false;
    if (m_texture->IsPlaceholder())
        return m_texture;
    // Played at 5000 and updated at 5040, the movie gives the frame due at 40. While the clock is
    // stopped no frame is taken, so those decoded ahead stay for Play.
    if (const auto frame = m_startTime ? m_presenter->Update(media::Now() - *m_startTime) : std::nullopt) {
        // Both textures were made with the movie's size. The old texels leave with the frame,
        // whose texture goes back to the pool for the decoder to overwrite.
        gfx::SwapTexels(*m_texture->GetTexture(), *frame->surface);
        m_newPicture = true;
    } else if (m_clearPending) {
        PaintBlack(*m_texture->GetTexture());
        m_newPicture = true;
    }
    m_clearPending = false;
    return m_texture;
}

std::unique_ptr<VideoPlayer> CreateMfVideoPlayer(std::string_view path) {
    return CreatePlayer<MfVideoPlayer::MfVideoFramePresenter>(path);
}

std::unique_ptr<VideoPlayer> CreateNvidiaVideoPlayer(std::string_view path) {
    auto player = CreatePlayer<NvidiaVideoFramePresenter>(path);
    if (player)
        zel_log_info("video", "%s plays through the hardware decoder.", std::string(path).c_str());
    return player;
}

}  // namespace Video
