#pragma once

#include <memory>

#include "platform/graphics/texture_file.h"
#include "qz2d/layers/layer.h"
#include "qz2d/textures/vem_texture.h"
#include "ui/preview/lane_preview_factory.h"

namespace Game {
class GamePreview;
}

namespace MusicSelectComponent {

/// The package of the preview's frame, one of music select's own.
inline constexpr int kLanePreviewFramePackage = 36;

/// A small live picture of the lanes under the player's options, framed by the player's cabinet frame. Its owner
/// says when it may open and whether it is wanted; it starts and stops by itself from that.
class CMusicSelectLanePreview final : public ui::ILanePreview {
public:
    explicit CMusicSelectLanePreview(Callbacks callbacks);
    ~CMusicSelectLanePreview() override;

    bool IsPlaying() const override;
    void RequestStart() override;
    void RequestStop() override;

    void Update() override;
    void Draw() override;

private:
    void Start();
    void Stop();
    bool MayOpen() const;
    /// The player's frame, for the next opening to take unless the frame is changed before it.
    void ReadFrameAhead();

    QZ2D::LayerPtr m_layer;
    std::shared_ptr<Game::GamePreview> m_world;
    qz2d::VemTexturePtr m_frame;
    platform::TextureReadAhead m_frameAhead;
    Callbacks m_callbacks;
};

}  // namespace MusicSelectComponent
