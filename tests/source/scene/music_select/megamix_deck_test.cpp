#include <gtest/gtest.h>

#include <algorithm>

#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/data_table.h"
#include "gamedata/registry.h"
#include "host/cabinet/cabinet.h"
#include "io/input.h"
#include "network/peer/matching_service.h"
#include "network/peer/network_system.h"
#include "scene/music_select/battle_deck_conductor.h"
#include "scene/music_select/megamix_deck_select.h"
#include "scene/music_select/scene_layout.h"
#include "tests/support/cabinet_stage.h"
#include "tests/support/io_rig.h"
#include "tests/support/sandbox.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"

namespace MusicSelectComponent {
namespace {

TEST(MegamixDeckSelect, TheRivalsPickIsOfTheOwnDeckOrTheMachines) {
    const std::vector<MusicPick> deck{{87, 1}, {90, 2}, {272, 1}};
    EXPECT_EQ(MegamixDeckSelect::ChooseRivalPick(deck, 1, false), (MusicPick{90, 2}));
    // An index outside the deck, or no message at all, leaves the pick to the machine.
    EXPECT_EQ(MegamixDeckSelect::ChooseRivalPick(deck, 3, true), (MusicPick{87, 1}));
    EXPECT_EQ(MegamixDeckSelect::ChooseRivalPick(deck, -1, true), (MusicPick{87, 1}));
    EXPECT_EQ(MegamixDeckSelect::ChooseRivalPick(deck, std::nullopt, true), (MusicPick{87, 1}));
    EXPECT_EQ(MegamixDeckSelect::ChooseRivalPick({}, 0, false), MegamixDeckSelect::kFallbackPick);
    const MusicPick drawn = MegamixDeckSelect::ChooseRivalPick(deck, std::nullopt, false);
    EXPECT_NE(std::ranges::find(deck, drawn), deck.end());
}

/// A cabinet whose frames read the knobs, over empty storage.
class MegamixDeckInput : public testing::Test {
protected:
    MegamixDeckInput() {
        gamedata::ForgetDataTables();
        CreateGameDataRegistry();
    }
    ~MegamixDeckInput() override { gamedata::DestroyGameDataRegistry(); }

    const test::Sandbox sandbox;
    IoRig rig;
};

// The knob's own acceleration is the only one: a fast turn of the right knob moves the cursor as far as the
// accelerated ticks say, and no further.
TEST_F(MegamixDeckInput, AFastTurnMovesTheCursorByTheKnobsAcceleratedTicksOnce) {
    // A fine tick is 85 of the knob's 1024 steps.
    constexpr int kUnitsPerFineTick = 85 * cabinet::kUnitsPerTurn / 1024;
    const auto progress = std::make_shared<CBattleProgressData>();
    progress->requestedKind = ArenaMatchingMode::MegamixLocal;
    progress->Start(0, 0, {0, 1}, 5);
    CNetworkSystem network{nullptr};
    const auto conductor = std::make_shared<MusicSelectBattleDeckConductor>(false, network, progress, false, 41);
    for (const int music : {87, 90, 272, 431, 1025})
        ASSERT_TRUE(conductor->GetOwnDeck().Add({music, 0}));
    const int last = static_cast<int>(conductor->GetOwnDeck().GetPicks().size()) - 1;

    MegamixDeckSelect deck(conductor, {}, 0, true, false);
    deck.StartOwn();
    deck.Update();
    // Two ticks, which the knob counts in one frame, then two back, which it counts one a frame.
    cabinet::TurnKnob(cabinet::Knob::Right, 2 * kUnitsPerFineTick, 2 * rig.FramePeriod());
    cabinet::TurnKnob(cabinet::Knob::Right, -2 * kUnitsPerFineTick, 2 * rig.FramePeriod(),
                      cabinet::Now() + 30 * rig.FramePeriod());
    int cursor = 0, fastTurns = 0;
    for (int frame = 0; frame < 90; ++frame) {
        rig.RunFrames();
        const int ticks = IOUtility::GetKnobDelta(IOUtility::Knob::Right, IOUtility::KnobResolution::Fine);
        fastTurns += std::abs(ticks) > 1 ? 1 : 0;
        cursor = std::clamp(cursor + IOUtility::AccelerateKnobTicks(ticks), 0, last);
        deck.HandleInput(false, true);
        ASSERT_EQ(deck.GetCursor(), static_cast<std::uint32_t>(cursor)) << "frame " << frame << ", ticks " << ticks;
    }
    EXPECT_EQ(fastTurns, 1) << "the turn is not the fast one that the test needs";
    EXPECT_EQ(cursor, 1);
}

/// A megamix deck of five being ordered, over the overlay's countdown, with the packages of both.
class MegamixDeckCountdown : public test::CabinetStage {
protected:
    static constexpr std::uint32_t kCountdownSeconds = 30;
    static constexpr std::uint32_t kLastSeconds = 10;
    static constexpr int kFramesOfTheIn = 120;
    static constexpr int kHalfASecond = 30;
    static constexpr int kOverASecond = 90;
    static constexpr QZ2D::Priority kOverlayPriority = 50;

    void SetUp() override {
        CabinetStage::SetUp();
        LoadCabinet({WidgetPackage::kSystem, WidgetPackage::kWindow, MusicSelectLayout::kMusicSelectPackage,
                     MusicSelectLayout::kLevelPackage});
        progress->requestedKind = ArenaMatchingMode::MegamixLocal;
        progress->Start(0, 0, {0, 1}, 5);
        conductor = std::make_shared<MusicSelectBattleDeckConductor>(false, network, progress, false, 41);
        for (const int music : {87, 90, 272, 431, 1025})
            ASSERT_TRUE(conductor->GetOwnDeck().Add({music, 0}));
        overlay = &OpenCountdown(kCountdownSeconds, kOverlayPriority);
        deck = std::make_unique<MegamixDeckSelect>(conductor, std::weak_ptr<IMusicSelectLanePreview>{}, 0, true, false);
        deck->StartOwn();
        Run(kFramesOfTheIn);
    }

    void TearDown() override {
        deck.reset();
        CloseCountdown();
        CabinetStage::TearDown();
    }

    void Run(int frames) {
        RunFrames(frames, [this] {
            overlay->Update();
            deck->Update();
            deck->Draw();
        });
    }

    const std::shared_ptr<CBattleProgressData> progress = std::make_shared<CBattleProgressData>();
    CNetworkSystem network{nullptr};
    std::shared_ptr<MusicSelectBattleDeckConductor> conductor;
    CmnSysOverlay* overlay = nullptr;
    std::unique_ptr<MegamixDeckSelect> deck;
};

// The order's time is up only as the countdown itself says: not while a payment holds every countdown, and not
// before the last second has run.
TEST_F(MegamixDeckCountdown, TheOrdersTimeIsUpOnlyWhenTheCountdownSaysSo) {
    overlay->SetTimeLeft(0);
    Run(kHalfASecond);
    EXPECT_EQ(overlay->GetTimeLeft(), 0u) << "the last second is still running";

    CmnSysOverlay::SetCountdownHold(true);
    Run(kOverASecond);
    EXPECT_EQ(overlay->GetTimeLeft(), 0u) << "held, the count at 0 is not up";

    CmnSysOverlay::SetCountdownHold(false);
    Run(1);
    EXPECT_EQ(overlay->GetTimeLeft(), kLastSeconds) << "once up, the order has its last seconds";
    EXPECT_FALSE(deck->IsIdle());
}

}  // namespace
}  // namespace MusicSelectComponent
