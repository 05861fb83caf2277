#include "playvideo/player/video_player.h"

#include <algorithm>
#include <string>

#include "host/gfx/device.h"
#include "host/zel/log.h"
#include "platform/files.h"
#include "playvideo/player/presenters.h"

namespace Video {
namespace {

template <typename Presenter>
std::unique_ptr<VideoPlayer> CreatePlayer(gfx::Device& device, std::string_view path) {
    WholeFileResult file = ReadWholeFile(path);
    if (!file)
        return nullptr;
    auto presenter = std::make_unique<Presenter>(CreateMemoryByteStream(std::move(file.data)));
    if (!presenter->IsReady())
        zel_log_warning("video", "Cannot play %s as a movie.", std::string(path).c_str());
    return std::make_unique<VideoPlayer>(device, std::move(presenter));
}

}  // namespace

VideoPlayer::VideoPlayer(gfx::Device& device, std::unique_ptr<IVideoFramePresenter> presenter)
    : m_device(device), m_presenter(std::move(presenter)) {
    if (m_presenter->IsReady()) {
        m_size = {m_presenter->GetVideoInfo().width, m_presenter->GetVideoInfo().height};
        m_duration = m_presenter->GetDuration();
    }
    Start(PlayMode::Once);
    // Pictures are converted straight into it, which saves a staging texture and a copy.
    m_texture = MakeVemTextureEx(
        gfx::Texture::Create({m_size.width, m_size.height, gfx::Format::X8R8G8B8, gfx::Usage::Dynamic}));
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

const VemTexturePtr& VideoPlayer::Update() {
    if (m_texture->IsPlaceholder())
        return m_texture;
    if (const auto frame = m_startTime ? m_presenter->Update(media::Now() - *m_startTime) : std::nullopt)
        Show(*frame);
    else if (m_clearPending)
        std::ranges::fill(m_texture->GetTexture()->Lock().Bytes(), 0);
    m_clearPending = false;
    return m_texture;
}

void VideoPlayer::Show(const VideoFrame& frame) {
    const gfx::TexturePtr& texture = m_texture->GetTexture();
    if (frame.surface) {
        const gfx::Rect common = {0, 0, std::min(frame.surface->Width(), m_size.width),
                                  std::min(frame.surface->Height(), m_size.height)};
        m_device.StretchRect(frame.surface, common, texture, common, gfx::Filter::Point);
    } else {
        const gfx::TextureLock lock = texture->Lock();
        m_presenter->Render(frame, lock.Bytes().data(), lock.Pitch(), m_size.height);
    }
}

std::unique_ptr<VideoPlayer> CreateMfVideoPlayer(gfx::Device& device, std::string_view path) {
    return CreatePlayer<MfVideoPlayer::MfVideoFramePresenter>(device, path);
}

std::unique_ptr<VideoPlayer> CreateNvidiaVideoPlayer(gfx::Device& device, std::string_view path) {
    return CreatePlayer<NvidiaVideoFramePresenter>(device, path);
}

}  // namespace Video
