#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "app/app_driver.h"
#include "framework/scene_value.h"
#include "host/zel/allocation_tally.h"
#include "host/zel/log.h"
#include "tools/drive/draw_options.h"
#include "tools/drive/report.h"
#include "tools/drive/steps.h"

namespace drive {

class FailureGuard;

/// One run of a scenario: takes the place of the game's own loop, and gives the steps the frames and what has happened.
class Session final : public app::IAppDriver {
public:
    static constexpr int kWaitLimitFrames = 30000;
    /// The name under which the main thread's work between the game's frames counts: the steps', and their calls into
    /// the graphics driver, such as the shots' captures, apart from the game's.
    static constexpr std::string_view kStepsTallyName = "steps";

    /// Binds the steps; one that is unknown fails the session before the game starts.
    Session(const Scenario& scenario, DrawOptions drawOptions, FailureGuard& guard);

    bool HasFailed() const { return m_failed; }
    Report& GetReport() { return m_report; }
    /// What each counted thread allocated in the last frame.
    const FrameAllocations& GetLastFrameAllocations() const { return m_lastFrameAllocations; }
    const DrawOptions& GetDrawOptions() const { return m_drawOptions; }
    /// The cabinet's state folder, once the run has chosen it.
    const std::filesystem::path& GetStateFolder() const { return m_stateFolder; }
    void SetStateFolder(std::filesystem::path folder) { m_stateFolder = std::move(folder); }

    void RunFrames(int count);
    /// At least one frame; on the real clock as long as those frames take at the display's rate.
    void RunFor(std::chrono::milliseconds time);
    /// That many frames on the stepped clock. On the real clock at least one, and then frames until as long has passed
    /// as that many take at the display's rate: a cabinet whose frames come slowly waits as long as one that keeps up,
    /// and the game's own timers, which count time, have not run out when the next step acts.
    void RunFramesOrTheirTime(int count);
    /// Asks `done` before each frame; throws StepFailure after kWaitLimitFrames.
    void RunUntil(const std::function<bool()>& done);
    /// False when the game has ended instead; only for a step that expects that.
    bool TryRunFrame();
    /// For a step whose work goes on beside the later ones. An empty function takes it away.
    void SetBeforeEachFrame(const std::string& name, std::function<void()> work);

    /// Finishes the boot, ends what runs, and runs frames until the scene has attached. `prepare` is that of
    /// RequestSceneStart.
    void StartScene(framework::SceneId id, std::function<framework::SceneValue()> prepare = {});

    /// Whether the scene has attached since this was last true for it, and is alive or was the last to attach.
    bool TakeAttach(framework::SceneId id);
    /// Whether a line with this text was logged after the one that was found last; never for a scenario that has no
    /// step that reads the log.
    bool TakeLog(std::string_view text);

private:
    struct PlannedStep {
        const ScenarioLine& line;
        BoundStep bound;
    };

    void Drive(CApp& app) override;
    void OnSequenceAttach(framework::SceneId id) override;
    void OnLog(const zel::LogLine& line);
    void RecordNewStages();
    void Attempt(const ScenarioLine& line, const std::function<void()>& work);

    DrawOptions m_drawOptions;
    std::filesystem::path m_stateFolder;
    FailureGuard& m_guard;
    std::vector<PlannedStep> m_steps;
    CApp* m_app = nullptr;
    bool m_failed = false;
    bool m_gameEnded = false;
    int m_stagesInCredit = 0;
    std::map<std::string, std::function<void()>> m_beforeEachFrame;
    std::set<framework::SceneId> m_freshAttaches;
    /// Since the last frame's figures were taken.
    bool m_sceneAttachedInFrame = false;

    /// Guards the lines, and the report's warnings: any thread may log.
    std::mutex m_logMutex;
    /// Only for a scenario with a step that reads them: a long run would pile up every line it logs.
    bool m_keepsLog = false;
    std::vector<std::string> m_logLines;
    Report m_report;
    FrameAllocations m_allocationsAfterLastFrame{};
    FrameAllocations m_lastFrameAllocations{};
    zel::CountingName m_gameTally{zel::kMainThreadName};
    zel::CountingName m_stepsTally{kStepsTallyName};
    zel::LogListener m_logListener;
};

}  // namespace drive
