#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/cabinet/cabinet.h"
#include "host/cabinet/player_controls.h"
#include "host/display/input.h"
#include "host/display/keys.h"
#include "io/coins.h"
#include "io/input.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/hub/device_hub.h"
#include "tests/source/io/io_rig.h"
#include "tests/support/sandbox.h"

// What the game makes of a person at the keyboard or a joystick.
namespace {

using namespace std::chrono_literals;
using namespace IOUtility;
using Kind = display::InputEvent::Kind;

class KeyboardPlay : public testing::TestWithParam<test::Board>, protected IoRig {
protected:
    KeyboardPlay() : IoRig(GetParam()) {}

    void Send(Kind kind, int code, int value, zel::Duration after = {}) {
        m_controls.Handle({kind, code, value, (zel::Now() + after).count()});
    }

    void Tap(int key, zel::Duration length = 1ms) {
        Send(Kind::Key, key, 1);
        Send(Kind::Key, key, 0, length);
    }

    int SumTicks(Knob knob, zel::Duration during) {
        int ticks = 0;
        for (auto frames = during / FramePeriod(); frames > 0; --frames) {
            RunFrames();
            ticks += IOUtility::GetKnobDelta(knob);
        }
        return ticks;
    }

    static int KnobMovement(int knob) {
        return IO::GetDeviceHub().GetGameInput().GetProcessedHistory().knob[knob].Delta();
    }

    test::Sandbox m_sandbox;
    cabinet::PlayerControls m_controls;
};

INSTANTIATE_TEST_SUITE_P(, KeyboardPlay, testing::Values(test::Board::Qxr, test::Board::Wlk),
                         testing::PrintToStringParamName());

TEST_P(KeyboardPlay, SeesEvenTheShortestTap) {
    const std::pair<int, Switch> keys[] = {{display::vk::kEnter, Switch::Start},
                                           {'A', Switch::BtA},
                                           {'S', Switch::BtB},
                                           {'D', Switch::BtC},
                                           {'F', Switch::BtD},
                                           {'Z', Switch::FxL},
                                           {'C', Switch::FxR},
                                           {'T', Switch::Test},
                                           {'Y', Switch::Service},
                                           {'U', Switch::Coin}};
    for (const auto& [key, id] : keys) {
        Tap(key);
        RunFrames();
        EXPECT_TRUE(IsTriggered(id)) << key;
        RunFrames(8);
        EXPECT_FALSE(IsHeld(id)) << key;
    }
    EXPECT_EQ(GetCoinCount(), 1U);

    for (const auto& [key, tenKey] : {std::pair<int, int>{'0', 0}, {'9', 9}, {101, 5}, {110, 10}, {36, 11}}) {
        Tap(key);
        RunFrames();
        EXPECT_EQ(GetTriggeredTenKey(false), tenKey);
        RunFrames(8);
    }
}

TEST_P(KeyboardPlay, HeldTurnsAKnobOnFastEnoughForLasersAndTheLaterKeyWins) {
    const auto expectTurning = [&](int direction) {
        RunFrames(static_cast<int>(400ms / FramePeriod()));
        for (int frame = 0; frame < 200; ++frame) {
            RunFrames();
            ASSERT_GT(direction * KnobMovement(1), 328);
            ASSERT_LT(direction * KnobMovement(1), 3276);
            ASSERT_EQ(KnobMovement(0), 0);
        }
    };
    Send(Kind::Key, 'P', 1);
    expectTurning(1);
    Send(Kind::Key, 'O', 1);
    expectTurning(-1);
    Send(Kind::Key, 'O', 0);
    expectTurning(1);
    Send(Kind::Key, 'P', 0);
    RunFrames(static_cast<int>(150ms / FramePeriod()));
    EXPECT_EQ(KnobMovement(1), 0);
}

TEST_P(KeyboardPlay, StepsFineAndCoarseListsOncePerTapAndSteadilyWhileHeld) {
    struct Press {
        zel::Duration length;
        int fineSteps;
        int coarseSteps;
    };
    for (const Press& press : {Press{50ms, 1, 1}, {100ms, 1, 1}, {300ms, 1, 1}, {1s, 8, 5}}) {
        const auto label = std::to_string(press.length.count() / 1'000'000) + " ms";
        Tap('W', press.length);
        int fine = 0;
        int coarse = 0;
        std::vector<int> stepFrames;
        for (int frame = 0; frame < static_cast<int>(2s / FramePeriod()); ++frame) {
            RunFrames();
            const int ticks = GetKnobDelta(Knob::Left, KnobResolution::Fine);
            if (ticks != 0)
                stepFrames.push_back(frame);
            fine += ticks;
            coarse += GetKnobDelta(Knob::Left, KnobResolution::Coarse);
        }
        EXPECT_EQ(fine, press.fineSteps) << label;
        EXPECT_EQ(coarse, press.coarseSteps) << label;
        // After the first step and the pause, one step follows another at the same pace.
        for (std::size_t i = 3; i < stepFrames.size(); ++i)
            EXPECT_LE(std::abs((stepFrames[i] - stepFrames[i - 1]) - (stepFrames[2] - stepFrames[1])), 1) << label;
    }
}

TEST_P(KeyboardPlay, MovesAMenuOneStepPerTap) {
    for (int round = 0; round < 40; ++round) {
        const int direction = round % 2 == 0 ? 1 : -1;
        zel::SleepFor(round * 700us);
        for (int tap = 0; tap < 3; ++tap) {
            Tap(direction > 0 ? 'W' : 'Q', 20ms + round * 3ms);
            EXPECT_EQ(SumTicks(Knob::Left, 400ms), direction) << round << " " << tap;
        }
        RunFrames(120);
    }
}

TEST_P(KeyboardPlay, TakesAJoystickWhoseAxesWrap) {
    Send(Kind::JoystickAxis, 0, 32000);
    Send(Kind::JoystickButton, 6, 1);
    Send(Kind::JoystickButton, 7, 1);
    Send(Kind::JoystickAxis, 2, 99);
    RunFrames();
    EXPECT_TRUE(IsTriggered(Switch::FxR) && !IsTriggered(Switch::Test));
    EXPECT_EQ(KnobMovement(0), 0);
    Send(Kind::JoystickAxis, 0, -32512);
    RunFrames();
    EXPECT_EQ(KnobMovement(0), 1024);
}

TEST_P(KeyboardPlay, LaysDownTheSameCardAtEveryStart) {
    Tap('I');
    const auto card = cabinet::GetCard();
    ASSERT_TRUE(card && card->ToText().starts_with("E004"));
    Tap('I');
    EXPECT_FALSE(cabinet::GetCard());

    cabinet::PlayerControls().Handle({Kind::Key, 'I', 1});
    EXPECT_EQ(cabinet::GetCard(), card);
}

}  // namespace
