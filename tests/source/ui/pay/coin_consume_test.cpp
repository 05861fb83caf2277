#include "ui/pay/coin_consume.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "gamedata/credit_state.h"
#include "host/cabinet/cabinet.h"
#include "host/zel/fs.h"
#include "platform/diagnostics/debug_dump.h"
#include "tests/support/cabinet_stage.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"
#include "ui/pay/payment_select.h"
#include "ui/pay/vorlix_window.h"

namespace {

using namespace std::chrono_literals;

constexpr std::uint32_t kCountdownSeconds = 30;
constexpr std::uint32_t kSecondsLeft = 20;
constexpr QZ2D::Priority kPriority = 40;
/// Down and up again, well within the countdown's second.
constexpr int kFramesOfAPress = 4;

/// The payment choice of a normal play, open over the overlay's countdown, with a cabinet to press.
class PaymentChoice : public test::CabinetStage {
protected:
    void SetUp() override {
        CabinetStage::SetUp();
        LoadCabinet({WidgetPackage::kSystem, WidgetPackage::kWindow, WidgetPackage::kModeCredit});
        overlay = &OpenCountdown(kCountdownSeconds, kPriority);
        pay.Init(kPriority);
        pay.StartPaymentSelect(nullptr, gamedata::GameMode::Normal, PayKinds::kNone);
        ASSERT_GT(RunUntil([this] { return pay.GetPaymentSelect()->IsSelecting(); }, Step()), 0);
        // The flow takes the buttons from the frame after.
        RunFrames(1, Step());
    }

    void TearDown() override {
        pay.Release();
        CloseCountdown();
        CabinetStage::TearDown();
    }

    std::function<void()> Step() {
        return [this] {
            overlay->Update();
            pay.Update();
            pay.Draw();
        };
    }

    /// The seconds left after a press of BT-A in a frame that the countdown's own second does not reach.
    std::uint32_t TimeLeftAfterAPress(std::uint32_t before) {
        overlay->SetTimeLeft(before);
        cabinet::SetButton(cabinet::Button::BtA, true);
        cabinet::SetButton(cabinet::Button::BtA, false, cabinet::Now() + 20ms);
        RunFrames(kFramesOfAPress, Step());
        return overlay->GetTimeLeft();
    }

    CmnSysOverlay* overlay = nullptr;
    CoinConsume pay;
};

// A button cuts a second off only a countdown that stands still; a running one is not hurried along.
TEST_F(PaymentChoice, AButtonCutsASecondOffOnlyWhileTheCountdownIsHeld) {
    EXPECT_EQ(TimeLeftAfterAPress(kSecondsLeft), kSecondsLeft);
    overlay->HoldTimer();
    EXPECT_EQ(TimeLeftAfterAPress(kSecondsLeft), kSecondsLeft - 1);
    EXPECT_EQ(TimeLeftAfterAPress(0), 0u) << "a held count at 0 stays there";
    EXPECT_TRUE(pay.GetPaymentSelect()->IsSelecting());
}

/// E-money asked for while no session is checked in, as after the service has ended one.
class PaymentWithoutSession : public test::CabinetStage {
protected:
    void SetUp() override {
        CabinetStage::SetUp();
        LoadCabinet({WidgetPackage::kSystem, WidgetPackage::kWindow});
        platform::DebugDumpStart();
        gamedata::GetCreditState().vorlixStoppedForPlay = false;
        pay.Init(kPriority);
    }

    void TearDown() override {
        pay.Release();
        platform::DebugDumpStop();
        CabinetStage::TearDown();
    }

    std::function<void()> Step() {
        return [this] {
            pay.Update();
            pay.Draw();
        };
    }

    static std::string DumpedLines() {
        DebugDumpWrite();
        return zel::ReadFile(platform::DebugDumpGetPath()).value_or("");
    }

    CoinConsume pay;
};

// The play's payment fails at once; a menu says why in the e-money window and the dump, then goes on as a refused
// payment does, with the session and the paid menus left as they were.
TEST_F(PaymentWithoutSession, AMenuShowsTheCancelledNoticeForItsResultTimeWhereThePlayEndsAtOnce) {
    CoinConsumeComponents::CVorlixWindow& window = *pay.GetVorlixWindow();
    pay.StartPayment(PayKinds::kGeneratorVorlix);
    EXPECT_GT(RunUntil([this] { return pay.IsIdle(); }, Step(), 3), 0);
    EXPECT_EQ(pay.GetResult(), PayResult::Failed);
    EXPECT_TRUE(window.IsIdle());
    EXPECT_THAT(DumpedLines(), testing::Not(testing::HasSubstr("Can't Pay")));

    pay.ClearResult();
    pay.StartPayment(PayKinds::kGeneratorVorlix, 0, false,
                     MakeMenuPaymentRules(CoinConsumeComponents::VorlixMessage::kOverNotchGenerate));
    const int opening = RunUntil([&window] { return window.IsShown(); }, Step());
    ASSERT_GT(opening, 0);
    const auto notice = CoinConsumeComponents::MakeVorlixText(CoinConsumeComponents::VorlixMessage::kCancelled, -1, -1);
    ASSERT_TRUE(notice);
    EXPECT_EQ(window.GetText(), notice->text);
    EXPECT_EQ(window.GetColour(), CoinConsumeComponents::VorlixColour::Yellow);
    EXPECT_THAT(DumpedLines(), testing::HasSubstr("Can't Pay CREDIT"));

    // Counted from the notice's first frame, as the flow counts it.
    const int frames = opening + RunUntil([&window] { return !window.IsShown(); }, Step());
    const zel::Duration shown = Cabinet().FramePeriod() * frames;
    EXPECT_GT(shown, 3000ms);
    EXPECT_LT(shown, 3100ms);
    ASSERT_GT(RunUntil([this] { return pay.IsIdle(); }, Step()), 0);
    EXPECT_TRUE(window.IsIdle());
    EXPECT_EQ(pay.GetResult(), PayResult::Failed);
    EXPECT_FALSE(gamedata::GetCreditState().vorlixStoppedForPlay);
}

}  // namespace
