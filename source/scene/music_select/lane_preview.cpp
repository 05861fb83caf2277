/*
 * Runs the lane preview from two questions put to its owner: whether it may open and whether it is
 * wanted. Update compares the answers with the running state and calls Start or Stop, which switch
 * the world, play the frame's animation and then tell the owner. Requests from outside end in the
 * same two methods, whose guards turn a repeated request into nothing.
 */
#include "scene/music_select/lane_preview.h"

#include "assets/pictures/loose_pictures.h"
#include "game/world/game_preview.h"
#include "gamedata/rules/custom_frame.h"
#include "io/input.h"
#include "platform/config.h"
#include "qz2d/layers/layer_utility.h"

namespace MusicSelectComponent {
namespace {

constexpr QZ2D::Priority kLayerPriority = 34;
constexpr QZ2D::Priority kWorldPriority = 73;
constexpr QZ2D::Point kFramePosition = {539, 1713};

}  // namespace

CMusicSelectLanePreview::CMusicSelectLanePreview(Callbacks callbacks)
    : m_layer(GraphicUtility::CreateLayerById(kLanePreviewFramePackage, "lane_preview", kLayerPriority)),
      m_world(std::make_shared<Game::GamePreview>(kWorldPriority)),
      m_callbacks(std::move(callbacks)) {
    if (m_layer) {
        m_layer->SetPlayRate(0);
        m_layer->Stop(false);
    }
    ReadFrameAhead();
}

CMusicSelectLanePreview::~CMusicSelectLanePreview() = default;

bool CMusicSelectLanePreview::IsPlaying() const {
    return m_world && m_world->IsPlaying();
}

bool CMusicSelectLanePreview::MayOpen() const {
    // With no callback set, opening is allowed; Update treats a missing isActive the other way, as
    // not wanted.
    return !m_callbacks.mayOpen || m_callbacks.mayOpen();
}

void CMusicSelectLanePreview::RequestStart() {
    if (MayOpen())
        Start();
}

void CMusicSelectLanePreview::RequestStop() {
    // Refused too while opening is not allowed; Update then closes a running preview by itself,
    // since it no longer counts as wanted.
    if (MayOpen())
        Stop();
}

void CMusicSelectLanePreview::Update() {
    if (IsPlaying())
        m_world->Update();
    const bool wanted = MayOpen() && m_callbacks.isActive && m_callbacks.isActive();
    if (!IsPlaying() && wanted)
        Start();
    else if (IsPlaying() && (!wanted || IOUtility::IsBothFxTriggered()))
        Stop();
    // The world is hidden only once the closing animation has passed its end, so the picture does
    // not vanish from a frame still in view.
    if (m_world && !IsPlaying() && m_layer && m_layer->IsPastLabel("out_end"))
        m_world->Hide();
}

void CMusicSelectLanePreview::Draw() {
    if (IsPlaying())
        m_world->Draw();
}

void CMusicSelectLanePreview::Start() {
    if (!m_world || IsPlaying() || !m_layer)
        return;
    m_world->Start();
    if (const qz2d::VemTexturePtr& picture = m_world->GetTexture())
        m_layer->SetTextureOfClips("preview_usr", picture->GetBitmapInfo());
    m_layer->SetClipTexture("text_usr", IsAppModeQXR() ? "text_lane_preview_back2" : "text_lane_preview_back");
    m_layer->SetFrameLabel("in", false, true);
    if (QZ2D::CMovieClip* frame = m_layer->GetMovieClip("io_usr"))
        frame->SetPosition(kFramePosition.x, kFramePosition.y);
    if (const StampKey key = GetUsableCustomFrameKey()) {
        // Kept in a member so that the texture lives on after this call, while the clip shows its
        // bitmap. Without a usable key the clip is left alone.
        m_frame = LoadQorvanFrameTextureByItem(key);
        if (m_frame)
            m_layer->SetTextureOfClips("io_usr", m_frame->GetBitmapInfo());
    }
    m_layer->SetPlayRate(1);
    m_layer->Play(true);
    if (m_callbacks.onOpen)
        m_callbacks.onOpen();
}

void CMusicSelectLanePreview::ReadFrameAhead() {
    if (const StampKey key = GetUsableCustomFrameKey())
        m_frameAhead.Start(GetQorvanFramePathByItem(key));
}

void CMusicSelectLanePreview::Stop() {
    if (!IsPlaying() || !m_layer)
        return;
    ReadFrameAhead();
    m_world->Stop();
    m_layer->SetFrameLabel("out", false, true);
    m_layer->SetPlayRate(1);
    m_layer->Play(true);
    if (m_callbacks.onClose)
        m_callbacks.onClose();
}

}  // namespace MusicSelectComponent
