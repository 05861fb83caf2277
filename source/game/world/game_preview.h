#pragma once

#include <memory>
#include <span>

#include "game/view/field/dummy_object_player.h"
#include "game/world/world_parts.h"
#include "qz2d/capture/priority_range_target.h"
#include "qz2d/textures/vem_texture.h"

namespace Game {

/// The small world beside the options: endless chips under the player's settings, drawn into a texture.
class GamePreview final : public IGameComponent {
public:
    /// It takes five priorities from `basePriority` up, and needs the field's packages.
    explicit GamePreview(QZ2D::Priority basePriority);
    ~GamePreview() override;

    /// Gives the textures of the next preview's picture and field their storage and builds its field's shader
    /// programs now, in a frame that may take its time, and not in the frames that make the preview and first clear
    /// it. The device's thread only.
    static void Prepare();

    /// Starts the world and its picture, and moves the world to its start, so that it may be drawn in the same frame.
    void Start();
    /// The next start is from the beginning. The picture is made on until `Hide`, as it is shown while it closes.
    void Stop();
    /// Nobody sees the picture until the next start: it is no longer cleared nor given its lower level, and its
    /// field's pictures are not painted. Its target still takes the world's layers, which would otherwise reach the
    /// screen, and throws them away. So it is from the start.
    void Hide();
    bool IsPlaying() const { return !m_parts.gameClock->IsStopped(); }

    void Update() override;
    void Draw() override;

    QZ2D::Priority GetTopPriority() const { return m_basePriority + 3; }
    const qz2d::VemTexturePtr& GetTexture() const { return m_texture; }

private:
    /// The lanes and what plays on them draw only from the lane's far end down, so only those rows are cleared and
    /// given their lower level while it is shown; the rows above are cleared once a showing.
    class FieldTarget final : public CPriorityRangeRenderTarget {
    public:
        void SetTopRow(int row) { m_topRow = row; }
        void SetShown(bool shown);
        bool EndCapture() override;

    private:
        std::span<const gfx::Rect> UsedAreas() const override;

        mutable gfx::Rect m_usedArea;  ///< The last that UsedAreas gave.
        int m_topRow = 0;
        bool m_shown = false;
        bool m_fresh = true;  ///< until a capture since it was shown has cleared it whole
    };

    void ResetNotes();
    void KeepLoopInStep() const;

    QZ2D::Priority m_basePriority;
    FieldTarget m_target;
    qz2d::VemTexturePtr m_texture;
    /// Its buffer of the field's pictures is unseen while the picture is.
    ScenePtr m_scene;
    WorldParts m_parts;
    std::unique_ptr<GameDummyObjectPlayer> m_notes;
    bool m_exScoreDisplay;
};

}  // namespace Game
