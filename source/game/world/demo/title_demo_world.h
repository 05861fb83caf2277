#pragma once

#include <memory>

#include "game/world/game_world.h"
#include "game/world/world_desc.h"

namespace Game {

class GameWorldQXR;

/// A demo of the attract cycle: the start of a chart of its own choice, played perfectly until a passer-by takes
/// over. Without a chart to play it is finished at once.
class TitleDemoGameWorld final : public IGameWorld {
public:
    explicit TitleDemoGameWorld(GameWorldDesc desc);
    ~TitleDemoGameWorld() override;

    void ThreadLoad() override;
    void ThreadPrepareLayers() override;
    void PrepareMain(const std::shared_ptr<IGameResources>& resources) override;
    void MainLoad(const std::shared_ptr<IGameResources>& resources) override;
    void Update() override;
    void DrawComponents() override;
    void DispatchSoundEvents() override;
    bool IsFinished() const override;
    bool CommitResult() override { return false; }
    /// Null without a chart to play.
    const GameWorldQXR* GetPlay() const { return m_inner.get(); }

private:
    float GetTimeLeft() const;

    GameWorldDesc m_desc;
    std::unique_ptr<GameWorldQXR> m_inner;
    bool m_fading = false;
};

}  // namespace Game
