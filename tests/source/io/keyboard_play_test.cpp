#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "game/core/input/knob_filter.h"
#include "host/cabinet/cabinet.h"
#include "host/cabinet/key_map.h"
#include "host/cabinet/player_controls.h"
#include "host/display/input.h"
#include "host/display/keys.h"
#include "host/zel/fs.h"
#include "io/coins.h"
#include "io/input.h"
#include "io/knob_tracker.h"
#include "qzio/api/quillmarrow_input.h"
#include "qzio/hub/device_hub.h"
#include "tests/support/io_rig.h"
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

TEST_P(KeyboardPlay, SeesAPressThatEndsBetweenTwoSlowFrames) {
    for (const zel::Duration frame : {zel::Duration{50ms}, zel::Duration{100ms}, zel::Duration{250ms}}) {
        SetFramePeriod(frame);
        for (int round = 0; round < 20; ++round) {
            zel::SleepFor(frame * round / 20);
            Tap(display::vk::kEnter, 50ms);
            int triggered = 0;
            int held = 0;
            for (int frames = 0; frames < 4; ++frames) {
                RunFrames();
                triggered += IsTriggered(Switch::Start);
                held += IsHeld(Switch::Start);
            }
            EXPECT_EQ(triggered, 1) << frame / 1ms << " ms " << round;
            EXPECT_LE(held, 2) << frame / 1ms << " ms " << round;
        }
    }
}

TEST_P(KeyboardPlay, HeldTurnsAKnobOnFastEnoughForLasersAndTheLaterKeyWins) {
    // Play takes a frame's turn within its dead zone for a still knob, and one that changes by its jump change for a
    // jump.
    const int kLaserFollowed = GetParam() == test::Board::Qxr ? Game::kKnobDeadZoneQxr : Game::kKnobDeadZoneWlk;
    const int kJump = static_cast<int>(Game::kKnobJumpChange * cabinet::kUnitsPerTurn);
    const auto expectTurning = [&](int direction) {
        RunFrames(static_cast<int>(550ms / FramePeriod()));
        for (int frame = 0; frame < 200; ++frame) {
            RunFrames();
            ASSERT_GT(direction * KnobMovement(1), kLaserFollowed);
            ASSERT_LT(direction * KnobMovement(1), kJump);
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

TEST_P(KeyboardPlay, StepsFineAndCoarseListsOncePerTapAndAtOnePaceWhileHeldOnEveryFrameLength) {
    struct Press {
        zel::Duration frame;
        zel::Duration length;
        int fineSteps;
        int coarseSteps;
    };
    // A frame of zero is the board's own. From 150 ms on a tap turns within one frame or two. A hold repeats at the
    // same pace on every frame length: even at 250 ms a frame turns the knob less than the filter takes for a jump.
    const Press presses[] = {
        {0ms, 50ms, 1, 1},   {0ms, 100ms, 1, 1},   {0ms, 300ms, 1, 1},   {0ms, 1s, 5, 3},
        {50ms, 50ms, 1, 1},  {50ms, 100ms, 1, 1},  {50ms, 300ms, 1, 1},  {50ms, 1s, 5, 3},
        {150ms, 50ms, 1, 1}, {150ms, 100ms, 1, 1}, {150ms, 300ms, 1, 1}, {150ms, 1s, 5, 3},
        {250ms, 50ms, 1, 1}, {250ms, 100ms, 1, 1}, {250ms, 300ms, 1, 1}, {250ms, 1s, 5, 3},
    };
    // Each press begins at several points of a frame.
    constexpr int kPhases = 8;
    for (const Press& press : presses) {
        for (int phase = 0; phase < kPhases; ++phase) {
            const auto label = std::to_string(press.length / 1ms) + " ms in frames of " +
                               std::to_string(press.frame / 1ms) + ", phase " + std::to_string(phase);
            SetFramePeriod(press.frame);
            zel::SleepFor(FramePeriod() * phase / kPhases);
            Tap('W', press.length);
            int fine = 0;
            int coarse = 0;
            std::vector<int> stepFrames;
            // Long enough for the knob to come to rest after the press, however long the frames.
            const auto watched = std::max<zel::Duration>(2s, press.length + 10 * FramePeriod());
            for (int frame = 0; frame < static_cast<int>(watched / FramePeriod()); ++frame) {
                RunFrames();
                const int ticks = GetKnobDelta(Knob::Left, KnobResolution::Fine);
                if (ticks != 0)
                    stepFrames.push_back(frame);
                fine += ticks;
                coarse += GetKnobDelta(Knob::Left, KnobResolution::Coarse);
                // While the key turns the knob on, the steps keep up with the time it has been held, on frames of
                // any length: the tap's step, then the spin's.
                const zel::Duration held = (frame + 1) * FramePeriod();
                if (held > cabinet::kKnobKeyRepeatDelay && held <= press.length) {
                    const double spun = std::chrono::duration<double>(held - cabinet::kKnobKeyRepeatDelay).count();
                    EXPECT_NEAR(fine, 1 + cabinet::kKnobKeyStepsPerSecond * spun, 1.0) << label << ", frame " << frame;
                }
            }
            EXPECT_EQ(fine, press.fineSteps) << label;
            EXPECT_EQ(coarse, press.coarseSteps) << label;
            // After the first step and the pause, one step follows another at the same pace.
            for (std::size_t i = 3; i < stepFrames.size(); ++i)
                EXPECT_LE(std::abs((stepFrames[i] - stepFrames[i - 1]) - (stepFrames[2] - stepFrames[1])), 1) << label;
            // Whatever the counters kept is forgotten before the next press.
            SetFramePeriod({});
            RunFrames(kIdleFramesToForget);
        }
    }
}

TEST_P(KeyboardPlay, MovesAMenuOneStepPerTapWhereverTheFramesFall) {
    for (const zel::Duration frame :
         {zel::Duration{}, zel::Duration{50ms}, zel::Duration{150ms}, zel::Duration{250ms}}) {
        SetFramePeriod(frame);
        const auto watched = std::max<zel::Duration>(400ms, 4 * FramePeriod());
        for (int round = 0; round < 40; ++round) {
            const int direction = round % 2 == 0 ? 1 : -1;
            zel::SleepFor(round * 700us + FramePeriod() * round / 40);
            for (int tap = 0; tap < 3; ++tap) {
                Tap(direction > 0 ? 'W' : 'Q', 20ms + round * 3ms);
                EXPECT_EQ(SumTicks(Knob::Left, watched), direction) << frame / 1ms << " " << round << " " << tap;
            }
            SetFramePeriod({});
            RunFrames(kIdleFramesToForget);
            SetFramePeriod(frame);
        }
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
    cabinet::SetCard(std::nullopt);

    // Only its first line is read: whole, this file would not fit in memory.
    std::filesystem::resize_file(*zel_fs_host_path("/drive/player_card.txt"), test::kLargerThanMemory);
    cabinet::PlayerControls().Handle({Kind::Key, 'I', 1});
    EXPECT_EQ(cabinet::GetCard(), card);
}

TEST_P(KeyboardPlay, LaysNoCardFromADamagedCardFileAndLeavesItAsItIs) {
    const std::pair<const char*, std::string> cases[] = {
        {"cut short", "E00401020304050\n"},
        {"a digit that is not hexadecimal", "E00401020304050G\n"},
        {"a sign", "E004010203-40506\n"},
        {"a prefix", "0xE0040102030405\n"},
        {"blank", " E004010203040506\n"},
        {"empty", ""},
        {"random bytes", std::string("\xE0\x04\0\x7F\xFF", 5)},
        {"a first line past 4096 bytes", "E004010203040506" + std::string(5000, '0') + "\n"},
    };
    for (const auto& [name, text] : cases) {
        m_sandbox.Put("/drive/player_card.txt", text);
        const test::LogCapture log;
        cabinet::PlayerControls controls;
        EXPECT_TRUE(
            log.Contains("player_card.txt does not hold a card id of 16 hexadecimal digits in its first 4096 "
                         "bytes; no card is laid down until it is mended"))
            << name;
        controls.Handle({Kind::Key, 'I', 1});
        EXPECT_FALSE(cabinet::GetCard()) << name;
        EXPECT_TRUE(log.Contains("no card is laid down: ")) << name;
        EXPECT_EQ(zel::ReadFile("/drive/player_card.txt"), text) << name;
    }
    // Once it is mended, its card is laid down.
    m_sandbox.Put("/drive/player_card.txt", "e004010203040506\r\n");
    cabinet::PlayerControls().Handle({Kind::Key, 'I', 1});
    ASSERT_TRUE(cabinet::GetCard());
    EXPECT_EQ(cabinet::GetCard()->ToText(), "E004010203040506");
}

TEST_P(KeyboardPlay, LaysNoCardWhereTheCardFileCannotBeWrittenAndMakesOneOnceItCan) {
    const std::string path = "/drive/player_card.txt";
    const std::filesystem::path hostPath = m_sandbox.HostPath(path);
    struct Case {
        const char* name;
        std::string why;
        std::function<void()> block, unblock;
    };
    ZelMountId readOnly;
    const Case cases[] = {
        {"a folder in its place", " is a folder", [&] { std::filesystem::create_directory(hostPath); },
         [&] { std::filesystem::remove(hostPath); }},
        {"a read-only disc", " cannot be written: the disc refuses it, as a read-only one does",
         [&] {
             readOnly =
                 zel::MountHostFolders(zel::kDriveRoot, {hostPath.parent_path().string()}, zel::Access::ReadOnly);
         },
         [&] { zel_fs_umount(readOnly); }},
        {"a full disc", " cannot be written: the disc is full", [] { zel::FillHostStorage(true); },
         [] { zel::FillHostStorage(false); }},
    };
    for (const Case& blocked : cases) {
        std::filesystem::remove(hostPath);
        blocked.block();
        {
            const test::LogCapture log;
            cabinet::PlayerControls controls;
            EXPECT_TRUE(log.Contains("player_card.txt" + blocked.why + "; no card is laid down until it can be"))
                << blocked.name;
            controls.Handle({Kind::Key, 'I', 1});
            EXPECT_FALSE(cabinet::GetCard()) << blocked.name;
            EXPECT_TRUE(log.Contains("no card is laid down: " + hostPath.string() + blocked.why)) << blocked.name;
        }
        EXPECT_EQ(std::filesystem::is_directory(hostPath), blocked.name == cases[0].name) << blocked.name;
        blocked.unblock();
        EXPECT_FALSE(std::filesystem::exists(hostPath)) << blocked.name;

        // Once the card can be kept, it is made, and the next start lays the same one down.
        cabinet::PlayerControls().Handle({Kind::Key, 'I', 1});
        const auto card = cabinet::GetCard();
        ASSERT_TRUE(card) << blocked.name;
        EXPECT_EQ(zel::ReadFile(path), card->ToText() + "\n") << blocked.name;
        cabinet::SetCard(std::nullopt);
        cabinet::PlayerControls().Handle({Kind::Key, 'I', 1});
        EXPECT_EQ(cabinet::GetCard(), card) << blocked.name;
        cabinet::SetCard(std::nullopt);
    }
}

}  // namespace
