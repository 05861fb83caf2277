#pragma once

#include <functional>
#include <optional>

#include "app/app.h"
#include "app/app_driver.h"
#include "framework/process.h"
#include "host/cabinet/cabinet.h"
#include "host/gfx/capture.h"
#include "host/launcher/boot.h"
#include "host/zel/time.h"
#include "io/io_utility.h"
#include "platform/config.h"
#include "tests/support/sandbox.h"

namespace test {

/// Starts the whole game in this process, on the stepped clock unless asked otherwise, and without rasterising.
class GameRun : private app::IAppDriver {
public:
    GameRun() {
        ForgetTheCabinet();
        options.state = m_folder.Path();
        options.data = BuiltDataFolder();
    }
    ~GameRun() override { ForgetTheCabinet(); }

    /// `drive` runs the frames, if the game gets that far.
    launcher::RunResult Run(std::function<void(CApp&)> drive = {}) {
        m_drive = std::move(drive);
        GetApplicationConfig() = {};
        gfx::SetScreenDrawing(false);
        std::optional<zel::SteppedClock> clock;
        if (!realClock)
            clock.emplace();
        const launcher::Boot boot(options);
        if (afterBoot)
            afterBoot();
        app::GetAppDriver() = this;
        const launcher::RunResult result = boot.Run({dll_entry_init, dll_entry_main});
        app::GetAppDriver() = nullptr;
        return result;
    }

    launcher::Options options;
    /// On the real clock the game's threads run side by side, as on a cabinet, and frames keep their period.
    bool realClock = false;
    /// Runs once the platform has prepared the cabinet.
    std::function<void()> afterBoot;

private:
    /// The simulated cabinet and the game's facade over it outlive a run: a button held, a card left on the reader or
    /// held by a login, or a knob's last position and time would greet the next one, whose clock starts again at 0.
    static void ForgetTheCabinet() {
        cabinet::Reset();
        IOUtility::Reset();
    }

    void Drive(CApp& app) override {
        if (m_drive)
            m_drive(app);
    }

    TemporaryFolder m_folder;
    std::function<void(CApp&)> m_drive;
};

/// Runs frames until the condition holds, and gives their number; -1 when it does not within five minutes.
inline int RunUntil(CApp& app, const std::function<bool()>& condition) {
    constexpr int kMaxFrames = 18000;
    for (int frames = 0; frames < kMaxFrames; ++frames) {
        if (condition())
            return frames;
        app.RunFrame();
    }
    return -1;
}

inline bool RunUntilScene(CApp& app, framework::SceneId id) {
    return RunUntil(app, [id] { return framework::FindProcess(id) != nullptr; }) >= 0;
}

}  // namespace test
