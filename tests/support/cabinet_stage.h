#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>

#include "tests/support/io_rig.h"
#include "tests/support/package_stage.h"
#include "ui/overlays/system_overlay.h"

namespace test {

/// The game's packages and an attached cabinet whose input the facade reads, both on the stage's stepped clock, so
/// that a widget sees the buttons, the knobs and the countdown's seconds of the same frames.
class CabinetStage : public PackageStage {
protected:
    /// In SetUp, after the stage itself.
    void LoadCabinet(std::initializer_list<int> packages) {
        LoadPackages(packages);
        m_cabinet = std::make_unique<IoRig>();
        // The knobs tick as the boot sets them up.
        IOUtility::CreateKnobTickPads();
    }

    void TearDown() override {
        m_cabinet.reset();
        PackageStage::TearDown();
    }

    /// Frames as the main loop runs them: the cabinet's input, then `update`, then the timelines.
    void RunFrames(int count, const std::function<void()>& update) {
        for (int frame = 0; frame < count; ++frame) {
            m_cabinet->RunFrames();
            update();
            Advance();
        }
    }

    /// Frames until `done` holds after one, at most `limit`; the frames that it took, or -1.
    int RunUntil(const std::function<bool()>& done, const std::function<void()>& update, int limit = 3600) {
        for (int frames = 1; frames <= limit; ++frames) {
            RunFrames(1, update);
            if (done())
                return frames;
        }
        return -1;
    }

    IoRig& Cabinet() { return *m_cabinet; }

    /// The overlay with its countdown of that many seconds shown and running, as a scene starts it.
    static CmnSysOverlay& OpenCountdown(std::uint32_t seconds, QZ2D::Priority priority) {
        CmnSysOverlay& overlay = CmnSysOverlay::Get(0, CmnSysOverlay::TimerMode::Seconds, priority);
        overlay.SetupTimer(seconds);
        overlay.ShowTimer();
        overlay.ResumeTimer();
        return overlay;
    }

    /// Lets go of any payment hold and takes the overlay away, once what was shown over it is gone.
    static void CloseCountdown() {
        CmnSysOverlay::SetCountdownHold(false);
        CmnSysOverlay::Destroy();
    }

private:
    std::unique_ptr<IoRig> m_cabinet;
};

}  // namespace test
