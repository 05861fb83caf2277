/*
 * Builds the objects that the menu background shows. CreateSysBg looks up the entry for an id and
 * passes it to one of three makers, by the kind of source it holds. Layouts and pictures become a
 * SysBgLayer, and movies a SysBgVideo, which adds a player to the same base. A maker returns null
 * when its layer, picture or player cannot be had, so the classes can count on a layer being
 * there.
 */
#include <numbers>
#include <utility>

#include "assets/pictures/background_paths.h"
#include "assets/pictures/loose_pictures.h"
#include "gamedata/customize/backgrounds.h"
#include "gamedata/switches/event_params.h"
#include "host/vem/vem.h"
#include "platform/files.h"
#include "playvideo/player/video_player.h"
#include "qz2d/layers/sprite.h"
#include "ui/background/menu_background.h"

namespace {

using SysBgPtr = std::unique_ptr<CMenuBG2::ISysBg>;

/// A layout, or a sprite with its picture.
class SysBgLayer : public CMenuBG2::ISysBg {
public:
    // The layer must not be null, as the body uses it at once. It is hidden here, so whoever takes
    // the background has to show it.
    explicit SysBgLayer(QZ2D::LayerPtr layer, qz2d::VemTexturePtr picture = {})
        : m_picture(std::move(picture)), m_layer(std::move(layer)) {
        m_layer->SetVisible(false);
        // Over a play that waits for its rivals, an opaque ground hides the field and the play's background.
        vem_layer_set_flags(m_layer->Handle(), vem::kLayerMayHideScreen, vem::kLayerMayHideScreen);
    }

    void Update() override {}
    void SetPriority(QZ2D::Priority priority) override { m_layer->SetPlayerPriority(priority); }
    void SetVisible(bool visible) override { m_layer->SetVisible(visible); }
    void SetColor(float alpha, float red, float green, float blue) override {
        m_layer->SetColorMul(alpha, red, green, blue);
    }
    bool IsShown() const override { return m_layer->IsShown(); }

private:
    // Declared before the layer, and so destroyed after it: the sprite never outlives the texture
    // it draws.
    qz2d::VemTexturePtr m_picture;
    QZ2D::LayerPtr m_layer;
};

/// A movie that loops, and runs only while it shows.
class SysBgVideo final : public SysBgLayer {
public:
    // The base is built before m_player, so the texture is taken while the player parameter still
    // owns its object.
    SysBgVideo(QZ2D::LayerPtr sprite, std::unique_ptr<Video::VideoPlayer> player)
        : SysBgLayer(std::move(sprite), player->GetTexture()), m_player(std::move(player)) {}

    void Update() override {
        if (IsShown())
            m_player->Update();
    }
    void SetVisible(bool visible) override {
        // Starts the movie only on the step from hidden to shown. A fade calls SetVisible(true) on
        // every update, and without this test each call would issue Play again. IsShown has to be
        // asked before the base changes it.
        if (visible && !IsShown())
            m_player->Play(Video::PlayMode::Loop);
        SysBgLayer::SetVisible(visible);
    }

private:
    std::unique_ptr<Video::VideoPlayer> m_player;
};

SysBgPtr CreateLayoutBackground(const SysBgPackageLayer& source, QZ2D::Priority priority, bool useAlternative) {
    // With useAlternative the same package gives its other symbol; scale and filter are shared by
    // both.
    QZ2D::LayerPtr layer(GraphicUtility::CreateLayerById(
        source.packageId, useAlternative ? source.altSymbolName : source.symbolName, priority));
    if (!layer)
        return nullptr;
    layer->SetScale(source.scale);
    if (source.textureFilter)
        layer->SetEffectFilter(QZ2D::kSmoothFilter);
    return std::make_unique<SysBgLayer>(std::move(layer));
}

SysBgPtr CreatePictureBackground(int id, QZ2D::Priority priority) {
    qz2d::VemTexturePtr picture = LoadSystemBackgroundTexture(id);
    QZ2D::LayerPtr sprite(picture ? QZ2D::CreateSpriteFromBitmapInfo(picture->GetBitmapInfo(), priority) : nullptr);
    // The picture moves into the same object as the sprite made from its bitmap info, so the two
    // live equally long.
    return sprite ? std::make_unique<SysBgLayer>(std::move(sprite), std::move(picture)) : nullptr;
}

SysBgPtr CreateMovieBackground(const std::string& path, bool quarterTurn, QZ2D::Priority priority) {
    const auto create = IsEventEnabled(EventSwitchId::USE_CUDA_VIDEO_PRESENTER) ? Video::CreateNvidiaVideoPlayer
                                                                                : Video::CreateMfVideoPlayer;
    auto player = FileExists(path) ? create(path) : nullptr;
    // The sprite needs the bitmap info of a texture, so the player is updated once here to get
    // one, before anything plays. A missing file leaves the player null, and with it the sprite.
    QZ2D::LayerPtr sprite(player ? QZ2D::CreateSpriteFromBitmapInfo(player->Update()->GetBitmapInfo(), priority)
                                 : nullptr);
    if (!sprite)
        return nullptr;
    if (quarterTurn) {
        // The angle is in radians: pi / 2 is the quarter turn. The sprite is then aligned anew for
        // its turned shape.
        sprite->SetRotation(std::numbers::pi_v<float> / 2);
        sprite->AlignToAnchor(QZ2D::Anchor::Start, QZ2D::Anchor::End);
    }
    return std::make_unique<SysBgVideo>(std::move(sprite), std::move(player));
}

}  // namespace

// useAlternative matters only to layouts; a picture or a movie looks the same in both modes.
SysBgPtr CreateSysBg(int id, QZ2D::Priority priority, bool useAlternative) {
    const SysBgEntry& entry = GetSysBgEntry(id);
    if (const auto* layout = std::get_if<SysBgPackageLayer>(&entry.source))
        return CreateLayoutBackground(*layout, priority, useAlternative);
    if (std::holds_alternative<SysBgPicture>(entry.source))
        return CreatePictureBackground(entry.id, priority);
    if (const auto* movie = std::get_if<SysBgMovie>(&entry.source))
        return CreateMovieBackground(GetSysBgPath(entry), movie->quarterTurn, priority);
    // An entry whose source is none of the three kinds has no background to build.
    return nullptr;
}
