#pragma once

#include <vector>

#include "framework/scene_id.h"
#include "game/world/loading_job.h"
#include "ui/transition/stage_loading.h"

namespace Game {

class IGameResources {
public:
    virtual ~IGameResources() = default;
    /// Numbers of the graphics catalogue, in the order of their loading.
    virtual const std::vector<int>& GetPackageIds() const = 0;
};

/// Loads the packages of a play, one after the other. One that fails is logged, and the play goes on without it.
class GraphicsJob final : public IGameResources, public IStageJob {
public:
    GraphicsJob(bool asynchronous, bool megamix, SceneId owner);

    const std::vector<int>& GetPackageIds() const override { return m_packageIds; }
    const LoadingJob& GetJob() const { return m_job; }

private:
    bool LoadPackages(SceneId owner) const;

    std::vector<int> m_packageIds;
    LoadingJob m_job;
};

}  // namespace Game
