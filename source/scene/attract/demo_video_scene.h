#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "framework/pjo_base_scene.h"
#include "platform/state_machine.h"
#include "platform/stop_watch.h"
#include "platform/worker_pool.h"
#include "playvideo/player/video_player.h"
#include "qz2d/effects/hexagonal_blur.h"
#include "qz2d/layers/sprite.h"
#include "scene/attract/movie_list.h"
#include "sound/voice/voice.h"

/// Plays the movies that the service lists, each over a blurred copy of itself, while the next one loads.
/// Returns 0 when there is none, SceneId::None when a player starts a game, and else the attract cycle's first scene.
class CAttractDemoVideoScene final : public CPJOBaseScene {
protected:
    bool OnSceneAttach(const framework::SceneValue& param) override;
    void LoadMain() override;
    void OnLoadEnded() override;
    void OnLoaded() override;
    void OnSceneUpdate() override;
    void OnDetach() override;

private:
    struct VideoResource {
        /// Null when the file cannot be played.
        std::unique_ptr<Video::VideoPlayer> player;
        std::vector<QZSoundLib2017::VoicePtr> voices;
    };

    static VideoResource LoadVideoResource(const MovieEntry& entry);
    /// Of the list's next movie, if there is one.
    void RequestLoad();
    void TakeLoadedMovie();

    void StateFuncStartMovie();
    void StateFuncPlayMovie();
    void StateFuncCloseShutter();
    void StateFuncNextMovie();
    void CheckInterrupt();

    /// Gives the movie taken its texture's storage and makes the blur for it, unless the one made for the movie
    /// before has its size, with its textures' storage: in the frame before the movie starts, which then only blurs.
    void PrepareBlur();
    void ShowMovie();
    /// Blurs the movie's latest picture where the blur does not hold it yet, in a frame that draws the screens: while
    /// they are not drawn, neither is the blurred backdrop.
    void BlurIfDrawn(const gfx::TexturePtr& picture);
    void ShowBackdrop(media::Size size, const scene::MoviePlacement& placement);
    void StopSound();

    StateFuncRunner<CAttractDemoVideoScene> m_stateRunner;
    std::deque<MovieEntry> m_movieList;
    VideoResource m_current;
    StopWatch m_movieTimer;
    platform::BackgroundJob m_pendingLoad;
    /// Shared with the job, which may outlive the scene.
    std::shared_ptr<VideoResource> m_loadResult;

    std::shared_ptr<Game::HexagonalBlurEffectMultiStage> m_blurEffect;
    media::Size m_blurredSize{};
    qz2d::VemTexturePtr m_blurTexture;
    /// What the screen shows of the blurred movie, in its texels: only that is blurred.
    std::vector<gfx::Rect> m_blurParts;
    /// The blur holds a picture older than the movie's latest.
    bool m_blurBehind = false;
    QZ2D::CSprite m_frameTop;
    QZ2D::CSprite m_frameBottom;
    QZ2D::CSprite m_infoText;
    QZ2D::CSprite m_movieSprite;
    /// The blurred movie, stretched to cover the screen behind it.
    QZ2D::CSprite m_backdropAbove;
    QZ2D::CSprite m_backdropBelow;

    bool m_returnToTitle = false;
    bool m_startGame = false;
    bool m_noMovies = false;
};
