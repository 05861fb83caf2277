#pragma once

#include <memory>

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

    void Start();
    /// The next start is from the beginning.
    void Stop();
    bool IsPlaying() const { return !m_parts.gameClock->IsStopped(); }

    void Update() override;
    void Draw() override;

    QZ2D::Priority GetTopPriority() const { return m_basePriority + 3; }
    const qz2d::VemTexturePtr& GetTexture() const { return m_texture; }

private:
    void ResetNotes();
    void KeepLoopInStep() const;

    QZ2D::Priority m_basePriority;
    CPriorityRangeRenderTarget m_target;
    qz2d::VemTexturePtr m_texture;
    WorldParts m_parts;
    std::unique_ptr<GameDummyObjectPlayer> m_notes;
    bool m_exScoreDisplay;
};

}  // namespace Game
