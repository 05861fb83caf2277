/*
 * Plays a list of movies one after another, each over a darkened, blurred copy of itself, while a
 * worker loads the next. LoadMain takes the first playable movie; then the state functions cycle
 * through start, play, shutter closing and next movie. An empty m_pendingLoad tells the next-movie
 * state that the list has run out, and an interrupt ends the scene by the same route, by clearing
 * the list and dropping the job. The blur is prepared before a movie starts and refreshed when
 * there is a new picture and the screens are drawn.
 */
#include "scene/attract/demo_video_scene.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "gamedata/switches/event_params.h"
#include "host/gfx/capture.h"
#include "host/ulm/credit.h"
#include "host/ulm/system.h"
#include "io/input.h"
#include "network/service/library_calls.h"
#include "platform/screen.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/render/render_context.h"
#include "sound/banks/sound_file.h"
#include "sound/ctrl_sound.h"
#include "ui/attract_rules.h"
#include "ui/component/widget_assets.h"
#include "ui/transition/shutter.h"

namespace {

using IO::Switch;
using IOUtility::IsTriggered;
using ShopClosingUtilitySpace::IsGameStartAllowed;

constexpr QZ2D::Priority kCaptionPriority = 30;
constexpr QZ2D::Priority kFramePriority = 31;
constexpr QZ2D::Priority kMoviePriority = 32;
constexpr QZ2D::Priority kBlurPriority = 33;
constexpr int kBlurStages = 2;
constexpr float kBlurBrightness = 0.5f;
/// Rows of the backdrop that each band reaches under the movie, so that the smooth filter meets no edge that shows.
constexpr int kRowsUnderMovie = 1;
/// Texels beyond a shown part's edge that the smooth filter reads.
constexpr int kFilterReach = 1;

bool IsCardLoginAvailable() {
    return ulm_orb3_get_status().result == UlmServiceResult::Ready;
}

bool IsCreditStartPressed() {
    return IsGameStartAllowed() && IsTriggered(Switch::Start) && CanConsumeCreditPlayType(UlmPlayType::kLightStart);
}

// Puts the sprite's middle at the screen's middle column and at height y. This is also what shows
// the frame and caption sprites, which OnSceneAttach hides.
void Center(QZ2D::CSprite& sprite, int y, float scale = 1) {
    sprite.AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
    sprite.SetPosition(platform::kMainScreenWidth / 2, y);
    sprite.SetScale(scale);
    sprite.SetEffectFilter(QZ2D::kSmoothFilter);
    sprite.SetVisible(true);
}

/// Shows those rows of the backdrop where they lie when the whole of it is centred on the screen at that scale.
void ShowBackdropRows(QZ2D::CSprite& sprite, VEM_BITMAP_INFO picture, int first, int end, QZ2D::PointF scale) {
    // picture is a copy that is cut down to the rows from first up to, not including, end. The
    // full height has to be read before picture.height is overwritten.
    const auto rows = static_cast<float>(picture.height);
    const float vTop = picture.vTop, vSpan = picture.vBottom - picture.vTop;
    picture.vTop = vTop + vSpan * static_cast<float>(first) / rows;
    picture.vBottom = vTop + vSpan * static_cast<float>(end) / rows;
    picture.height = end - first;
    sprite.CreateFromBitmapInfo(picture, kBlurPriority);
    Center(sprite, platform::kMainScreenHeight / 2);
    // Distance from the backdrop's middle row to the band's middle row. Of 100 rows, the band 0 to
    // 20 gives -40; at a vertical scale of 2 it is centred 80 pixels above the screen's middle.
    const float middle = (static_cast<float>(first + end) - rows) * 0.5f;
    sprite.SetPositionF(platform::kMainScreenWidth * 0.5f, platform::kMainScreenHeight * 0.5f + middle * scale.y);
    sprite.SetScale(scale.x, scale.y);
    sprite.SetColorMul(1, kBlurBrightness, kBlurBrightness, kBlurBrightness);
}

/// The texels of those rows of the backdrop that lie on the screen, when the whole of it is centred there.
gfx::Rect ShownPart(const VEM_BITMAP_INFO& picture, int first, int end, float scaleX) {
    const auto columns = static_cast<float>(picture.width);
    // The columns that fit the screen's width at this scale, at most all of them. With 960 columns
    // of which 540 fit, left is 210 and the part runs from 209 to 751, filter reach included.
    const float shown = std::min(columns, platform::kMainScreenWidth / scaleX);
    const float left = (columns - shown) * 0.5f;
    return {static_cast<int>(std::floor(left)) - kFilterReach, first - kFilterReach,
            static_cast<int>(std::ceil(left + shown)) + kFilterReach, end + kFilterReach};
}

}  // namespace

bool CAttractDemoVideoScene::OnSceneAttach(const framework::SceneValue&) {
    m_movieList = scene::ListAttractMovies(gamedata::GameData<CExtendGameData>().GetEntries(scene::kExtendTypeMovie));
    if (const QZ2D::CFileData* package = FindIfsFileData(WidgetPackage::kNews); package && package->IsLoaded()) {
        m_frameTop.CreateFromFileData(package, "win_stamp_frame_top", kFramePriority);
        m_frameBottom.CreateFromFileData(package, "win_stamp_frame_bottom", kFramePriority);
        m_infoText.CreateFromFileData(package, "text_infomarion", kCaptionPriority);
    }
    // They have no place until there is a movie.
    for (QZ2D::CSprite* sprite : {&m_frameTop, &m_frameBottom, &m_infoText})
        sprite->SetVisible(false);
    return true;
}

void CAttractDemoVideoScene::LoadMain() {
    RequestLoad();
    // Each pass takes one result and requests the next, so the loop ends at the first playable
    // movie or at the end of the list. If the first of three cannot be played, the second becomes
    // current and the third is loading on return.
    while (m_pendingLoad && !m_current.player) {
        m_pendingLoad->Wait();
        TakeLoadedMovie();
    }
    // Also true when the list had entries but none could be played.
    m_noMovies = !m_current.player;
}

void CAttractDemoVideoScene::OnLoadEnded() {
    if (m_current.player)
        PrepareBlur();
}

void CAttractDemoVideoScene::OnLoaded() {
    // Without a movie nothing is pending either, so the next-movie state returns 0 at its first
    // run.
    m_stateRunner.Start(
        this, m_noMovies ? &CAttractDemoVideoScene::StateFuncNextMovie : &CAttractDemoVideoScene::StateFuncStartMovie);
}

void CAttractDemoVideoScene::OnSceneUpdate() {
    if (m_current.player) {
        const qz2d::VemTexturePtr& frame = m_current.player->Update();
        // The flag is kept until the blur is applied: a picture that arrives while the screens are
        // not drawn is still blurred later.
        m_blurBehind = m_blurBehind || m_current.player->HasNewPicture();
        BlurIfDrawn(frame->GetTexture());
    }
    m_stateRunner.Update();
}

void CAttractDemoVideoScene::OnDetach() {
    // The load thread has ended after this, so the sound is the main thread's to stop.
    CPJOBaseScene::OnDetach(false);
    StopSound();
}

// Runs on a worker, so it is static and touches no member of the scene. A player that cannot be
// made or is not ready gives an empty resource, without loading the sound; an empty sound path
// gives a movie without voices.
CAttractDemoVideoScene::VideoResource CAttractDemoVideoScene::LoadVideoResource(const MovieEntry& entry) {
    const auto create = IsEventEnabled(EventSwitchId::USE_CUDA_VIDEO_PRESENTER) ? Video::CreateNvidiaVideoPlayer
                                                                                : Video::CreateMfVideoPlayer;
    VideoResource resource{create(entry.moviePath), {}};
    if (!resource.player || !resource.player->GetPresenter().IsReady())
        return {};
    if (!entry.soundPath.empty())
        resource.voices = Sound::LoadSoundFile(entry.soundPath).voices;
    return resource;
}

void CAttractDemoVideoScene::RequestLoad() {
    if (m_movieList.empty())
        return;
    // Each request has a result object of its own. The job keeps a share of it, so it can still
    // write there after the scene has dropped its share.
    m_loadResult = std::make_shared<VideoResource>();
    m_pendingLoad = GetBackgroundWorkerPool().Post(
        [result = m_loadResult, entry = std::move(m_movieList.front())] { *result = LoadVideoResource(entry); });
    m_movieList.pop_front();
}

// The job must have finished, since it writes to the result without a lock: LoadMain waits for it
// and StateFuncNextMovie asks IsDone first. The pending job is reset before the new request, so
// that it stays empty when the list has no more entries.
void CAttractDemoVideoScene::TakeLoadedMovie() {
    m_current = std::move(*m_loadResult);
    m_pendingLoad.reset();
    RequestLoad();
}

// A movie that could not be loaded passes through here without a player; the play state then goes
// on to close the shutter, and the movie is skipped.
void CAttractDemoVideoScene::StateFuncStartMovie() {
    if (m_current.player) {
        m_movieTimer.Restart();
        m_current.player->Play(Video::PlayMode::Once);
        ui::GetShutter().PlayOut();
        ShowMovie();
    }
    if (!m_current.voices.empty())
        m_current.voices.front()->Play();
    m_stateRunner.ChangeState(&CAttractDemoVideoScene::StateFuncPlayMovie);
}

void CAttractDemoVideoScene::StateFuncPlayMovie() {
    const Video::VideoPlayer* player = m_current.player.get();
    // Any one of these ends the movie: no player, a presenter that has ended, or a timer past the
    // movie's duration.
    if (!player || player->GetPresenter().IsEnded() ||
        static_cast<double>(player->GetDuration()) < m_movieTimer.GetElapsed() * media::kMillisecond)
        m_stateRunner.ChangeState(&CAttractDemoVideoScene::StateFuncCloseShutter);
    CheckInterrupt();
}

void CAttractDemoVideoScene::StateFuncCloseShutter() {
    // Called each frame until the shutter is closed. At a movie's natural end the sound runs on
    // until then, while an interrupt has stopped it already.
    if (ui::GetShutter().IsOpen())
        ui::GetShutter().PlayIn();
    if (ui::GetShutter().IsClosed()) {
        StopSound();
        m_stateRunner.ChangeState(&CAttractDemoVideoScene::StateFuncNextMovie);
    }
}

void CAttractDemoVideoScene::StateFuncNextMovie() {
    if (!m_pendingLoad) {
        if (m_startGame)
            CtrlSound::SetGroupVolume(CtrlSound::kFullVolume);
        // A started game comes first, then the lack of movies; the end of the list and a return to
        // the title share the last value.
        Return(m_startGame  ? framework::SceneId::None
               : m_noMovies ? framework::SceneValue(0)
                            : framework::SceneId::NetworkErrorCheck);
    } else if (!m_pendingLoad->IsDone()) {
        // Input still counts while the load is awaited behind the closed shutter. An interrupt
        // then passes through the shutter state and comes back here with nothing pending.
        CheckInterrupt();
    } else {
        // The sprites were made from the old movie's picture and from the blur, so they go before
        // the player is replaced and the blur perhaps remade.
        m_movieSprite.Destroy();
        m_backdropAbove.Destroy();
        m_backdropBelow.Destroy();
        TakeLoadedMovie();
        if (m_current.player)
            PrepareBlur();
        m_stateRunner.ChangeState(&CAttractDemoVideoScene::StateFuncStartMovie);
    }
}

void CAttractDemoVideoScene::CheckInterrupt() {
    // The first decision stands: later presses change nothing while the shutter closes.
    if (m_returnToTitle || m_startGame || !IsGameStartAllowed())
        return;
    const bool coin = IsTriggered(Switch::Coin) || IsTriggered(Switch::Service);
    // A coin or service press wins over a start in the same frame and leads to the title. Start
    // leads to the game if a credit can be used, and otherwise to the title as well.
    m_startGame = !coin && (IsCreditStartPressed() || (IsCardLoginAvailable() && ui::IsCardStartRequested()));
    m_returnToTitle = !m_startGame && (coin || IsTriggered(Switch::Start));
    if (m_returnToTitle || m_startGame) {
        m_movieList.clear();
        StopSound();
        m_pendingLoad.reset();
        m_loadResult.reset();
        m_stateRunner.ChangeState(&CAttractDemoVideoScene::StateFuncCloseShutter);
    }
}

void CAttractDemoVideoScene::ShowMovie() {
    const qz2d::VemTexturePtr& frame = m_current.player->Update();
    const media::Size size = m_current.player->GetSize();
    const scene::MoviePlacement placement = scene::PlaceMovie(size);
    m_movieSprite.CreateFromBitmapInfo(frame->GetBitmapInfo(), kMoviePriority);
    Center(m_movieSprite, platform::kMainScreenHeight / 2, placement.scale);
    Center(m_frameTop, placement.top);
    Center(m_infoText, placement.top);
    Center(m_frameBottom, placement.bottom);

    // Returns early if the blur already has this size; ShowBackdrop needs its texture.
    PrepareBlur();
    ShowBackdrop(size, placement);
    // The shown parts were just set anew, so the blur is due even if the player reports no new
    // picture.
    m_blurBehind = true;
    BlurIfDrawn(frame->GetTexture());
}

void CAttractDemoVideoScene::BlurIfDrawn(const gfx::TexturePtr& picture) {
    // Returning here leaves m_blurBehind set, so the blur is tried again in a later frame.
    if (!m_blurEffect || !m_blurBehind || !gfx::IsScreenDrawing())
        return;
    m_blurEffect->Apply(picture, m_blurParts);
    m_blurBehind = false;
}

void CAttractDemoVideoScene::PrepareBlur() {
    gfx::Device& device = qz2d::GetRenderContext().GetDevice();
    // Needed for every movie, as each brings its own texture; only the blur below is reused for an
    // equal size.
    device.PrepareTexture(m_current.player->GetTexture()->GetTexture());
    const media::Size size = m_current.player->GetSize();
    if (m_blurEffect && size == m_blurredSize)
        return;
    m_blurEffect = Game::MakeHexagonalBlurEffectMultiStage(device, size.width, size.height, kBlurStages);
    m_blurEffect->PrepareTargets();
    m_blurTexture = MakeVemTextureEx(m_blurEffect->GetTexture());
    m_blurredSize = size;
}

void CAttractDemoVideoScene::ShowBackdrop(media::Size size, const scene::MoviePlacement& placement) {
    const VEM_BITMAP_INFO& picture = m_blurTexture->GetBitmapInfo();
    // Screen pixels per texel of the blur, whose texture may differ in size from the movie. A
    // movie 1280 wide with a blur 320 wide and a backdrop scale of 1.5 gives 6.
    const QZ2D::PointF scale = {
        placement.backdropScale * static_cast<float>(size.width) / static_cast<float>(picture.width),
        placement.backdropScale * static_cast<float>(size.height) / static_cast<float>(picture.height)};
    m_blurParts.clear();
    // The movie is opaque: where it spans the screen's width, only the rows above and below it show.
    if (static_cast<float>(size.width) * placement.scale < platform::kMainScreenWidth) {
        // One sprite shows the whole backdrop here, and m_backdropBelow is not created.
        ShowBackdropRows(m_backdropAbove, picture, 0, picture.height, scale);
        m_blurParts.push_back(ShownPart(picture, 0, picture.height, scale.x));
        return;
    }
    // The movie's height in rows of the blur. If it covers 108 of 180 rows, 36 show on either
    // side; with the row under the movie the bands are 0 to 37 and 143 to 180.
    const float movieRows = static_cast<float>(size.height) * placement.scale / scale.y;
    const int shownRows = static_cast<int>(std::ceil((static_cast<float>(picture.height) - movieRows) * 0.5f));
    if (shownRows <= 0)
        return;
    const int bandRows = std::min(shownRows + kRowsUnderMovie, picture.height);
    ShowBackdropRows(m_backdropAbove, picture, 0, bandRows, scale);
    ShowBackdropRows(m_backdropBelow, picture, picture.height - bandRows, picture.height, scale);
    m_blurParts = {ShownPart(picture, 0, bandRows, scale.x),
                   ShownPart(picture, picture.height - bandRows, picture.height, scale.x)};
}

// Only the first voice is played, so only that one is stopped. The voices are kept, and a repeated
// call is expected: an interrupt, the closed shutter and OnDetach may all make one.
void CAttractDemoVideoScene::StopSound() {
    if (!m_current.voices.empty())
        m_current.voices.front()->Stop();
}
