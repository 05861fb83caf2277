#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

#include "tests/support/io_rig.h"
#include "tests/support/package_stage.h"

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

private:
    std::unique_ptr<IoRig> m_cabinet;
};

}  // namespace test
