#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/scene_id.h"
#include "game/view/background/crew_pool.h"
#include "game/world/loading_job.h"
#include "platform/worker_pool.h"
#include "ui/transition/stage_loading.h"

namespace Game {

class IGameResources {
public:
    virtual ~IGameResources() = default;
    /// Numbers of the graphics catalogue, in the order of their loading.
    virtual const std::vector<int>& GetPackageIds() const = 0;
    /// Once the job has finished.
    virtual const CrewComponents& GetCrewComponents() const = 0;
};

/// The chart whose background a job loads too.
struct StageGraphics {
    int musicId = 0;
    int chart = 0;
    bool eventStage = false;  ///< A stage of the event that may give the music a background of its own.
};

/// Loads the packages of a play, one after the other, and starts the models of its background's crews. A package that
/// fails is logged, the job's result is false, and the play goes on without it.
class GraphicsJob final : public IGameResources, public ui::IStageJob {
public:
    /// Without a stage (or in a megamix battle) the background's packages are the world's to load. `prepare` is
    /// what the stage makes before it can be played; it runs on a worker of its own, as it takes long.
    GraphicsJob(bool asynchronous, bool megamix, framework::SceneId owner,
                std::optional<StageGraphics> stage = std::nullopt, std::function<void()> prepare = {});

    const std::vector<int>& GetPackageIds() const override { return m_packageIds; }
    const CrewComponents& GetCrewComponents() const override { return m_crews; }
    const LoadingJob& GetJob() const { return m_job; }
    bool IsFinished() const override { return m_job.IsFinished() && (!m_prepared || m_prepared->IsDone()); }
    void WaitPrepared() const {
        if (m_prepared)
            m_prepared->Wait();
    }

private:
    bool Load(framework::SceneId owner) const;

    std::vector<int> m_packageIds;
    CrewComponents m_crews;
    LoadingJob m_job;
    std::unique_ptr<ZelX::Threading::ZelBackgroundWorkerThreadPool> m_preparer;
    platform::BackgroundJob m_prepared;
};

}  // namespace Game
