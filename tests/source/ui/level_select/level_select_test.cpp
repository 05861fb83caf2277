#include "ui/level_select/level_select.h"

#include <gtest/gtest.h>

#include <chrono>

#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_record_game_data.h"
#include "host/cabinet/cabinet.h"
#include "io/input.h"
#include "scene/music_select/scene_layout.h"
#include "tests/support/cabinet_stage.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"

namespace MusicSelectComponent {
namespace {

using namespace std::chrono_literals;
using Result = CLevelSelect::Result;

constexpr int kMusic = 87;
constexpr int kFirstChart = 0;
constexpr int kSecondChart = 1;
constexpr std::uint32_t kCountdownSeconds = 30;
constexpr std::uint32_t kTimeUpExtension = 10;
constexpr int kFramesPerSecond = 60;
constexpr int kOneSecondAndABit = kFramesPerSecond + 10;
/// A turn of the knob that makes one step of the cursor: more than a tick, for longer than a new direction needs.
constexpr int kKnobUnitsOfALevel = cabinet::kUnitsPerTurn / 6;
constexpr auto kKnobTurn = 100ms;
constexpr auto kWindowResolution = IOUtility::KnobResolution::Medium;
constexpr QZ2D::Priority kWindowPriority = 43;
constexpr QZ2D::Priority kOverlayPriority = 50;

/// Music select's window over the overlay's countdown, with a cabinet to press and turn.
class LevelSelectWindow : public test::CabinetStage {
protected:
    /// The overlay's layout and its headphone windows, music select's window and the level plates.
    void SetUp() override {
        CabinetStage::SetUp();
        LoadCabinet({WidgetPackage::kSystem, WidgetPackage::kWindow, MusicSelectLayout::kMusicSelectPackage,
                     MusicSelectLayout::kLevelPackage});
        for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
            if (ChartRecord* record = gamedata::GameData<CMusicRecordGameData>().GetChartRecord(kMusic, chart))
                record->lockFlags = 0;
        }
        overlay = &OpenCountdown(kCountdownSeconds, kOverlayPriority);
        window = CreateLevelSelect(kWindowPriority, nullptr);
        window->Open({kMusic, kFirstChart}, false);
        ASSERT_GT(RunUntil([this] { return window->IsSelecting(); }, Step()), 0);
    }

    void TearDown() override {
        window.reset();
        CloseCountdown();
        CabinetStage::TearDown();
    }

    std::function<void()> Step() {
        return [this] {
            overlay->Update();
            window->Update();
            window->Draw();
        };
    }

    void Run(int frames) { RunFrames(frames, Step()); }

    /// The count stands at 0 for over a second under the payment hold, which ends in the first frame that brings
    /// input: the frame in which the countdown runs out is the one that reads it. Without input, the next frame.
    void RunOutAsInputArrives(const std::function<void()>& input = {}) {
        CmnSysOverlay::SetCountdownHold(true);
        overlay->SetTimeLeft(0);
        Run(kOneSecondAndABit);
        ASSERT_FALSE(window->IsTimeUpLocked());
        if (input)
            input();
        const std::function<void()> step = Step();
        const int frames = RunUntil([this] { return window->IsTimeUpLocked(); },
                                    [&] {
                                        if (!input || IOUtility::IsTriggered(IOUtility::Switch::Start) ||
                                            IOUtility::GetKnobDelta(IOUtility::Knob::Both, kWindowResolution) != 0)
                                            CmnSysOverlay::SetCountdownHold(false);
                                        step();
                                    },
                                    kFramesPerSecond);
        ASSERT_GT(frames, 0);
    }

    static void PressBothFx() {
        for (const cabinet::Button fx : {cabinet::Button::FxL, cabinet::Button::FxR}) {
            cabinet::SetButton(fx, true);
            cabinet::SetButton(fx, false, cabinet::Now() + 50ms);
        }
    }

    CmnSysOverlay* overlay = nullptr;
    std::shared_ptr<CLevelSelect> window;
};

TEST_F(LevelSelectWindow, TheFirstTimeUpLocksAndItsTenSecondsDecideWithTheChartUnderTheCursor) {
    RunOutAsInputArrives();
    EXPECT_TRUE(window->IsSelecting()) << "the time-up itself does not decide";
    EXPECT_EQ(overlay->GetTimeLeft(), kTimeUpExtension);
    EXPECT_FALSE(overlay->IsTimerHeld());

    PressBothFx();
    Run(30);
    EXPECT_TRUE(window->IsSelecting()) << "back is refused from the lock on";

    cabinet::TurnKnob(cabinet::Knob::Right, kKnobUnitsOfALevel, kKnobTurn);
    Run(30);
    ASSERT_EQ(window->GetResult().second, static_cast<std::uint32_t>(kSecondChart));

    const int frames = RunUntil([this] { return window->IsClosed(); }, Step());
    EXPECT_GT(frames, (static_cast<int>(kTimeUpExtension) - 1) * kFramesPerSecond);
    EXPECT_LT(frames, (static_cast<int>(kTimeUpExtension) + 2) * kFramesPerSecond);
    EXPECT_EQ(window->GetResult(), std::pair(Result::Decided, static_cast<std::uint32_t>(kSecondChart)));
}

// The frame that sets the lock goes on to read START and the knobs.
TEST_F(LevelSelectWindow, TheLockFrameStillReadsStart) {
    RunOutAsInputArrives([] {
        cabinet::SetButton(cabinet::Button::Start, true);
        cabinet::SetButton(cabinet::Button::Start, false, cabinet::Now() + 50ms);
    });
    EXPECT_GT(RunUntil([this] { return window->IsClosed(); }, Step(), kFramesPerSecond), 0)
        << "START in the lock frame decides";
    EXPECT_EQ(window->GetResult(), std::pair(Result::Decided, static_cast<std::uint32_t>(kFirstChart)));
}

TEST_F(LevelSelectWindow, TheLockFrameStillReadsTheKnobs) {
    RunOutAsInputArrives([] { cabinet::TurnKnob(cabinet::Knob::Right, kKnobUnitsOfALevel, kKnobTurn); });
    EXPECT_EQ(window->GetResult().second, static_cast<std::uint32_t>(kSecondChart));
}

}  // namespace
}  // namespace MusicSelectComponent
