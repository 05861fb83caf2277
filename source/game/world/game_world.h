#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/core/fwd.h"

namespace Game {

class IGameResources;

/// What the play scene runs. The calls come in this order, and all but the first two on the main thread.
class IGameWorld {
public:
    virtual ~IGameWorld() = default;

    virtual void ThreadLoad() = 0;
    /// On the load thread too, once the stage's packages are read: layers that PrepareMain makes, made ahead for it.
    virtual void ThreadPrepareLayers() {}
    /// What of MainLoad may be made a frame ahead of the rest, in the frame in which the load ends: the field and the
    /// background.
    virtual void PrepareMain(const std::shared_ptr<IGameResources>&) {}
    /// The names that the HUD's skill panels draw as MainLoad makes them, one for each panel, for the scene to lay out
    /// and to offer the panels' textures for while it loads.
    virtual std::vector<std::string> ListSkillPanelNames() const { return {}; }
    virtual void MainLoad(const std::shared_ptr<IGameResources>& resources) = 0;

    virtual void Update() = 0;
    virtual void DrawComponents() = 0;
    virtual void DispatchSoundEvents() = 0;

    virtual bool IsFinished() const = 0;
    /// Adds the play to the credit's stages. False for a play that leaves no result.
    virtual bool CommitResult() = 0;
    /// True when its chart could not be played: the world ended before its stage began, and spent nothing.
    virtual bool HandsStageBack() const { return false; }
};

}  // namespace Game
