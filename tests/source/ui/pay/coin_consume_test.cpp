#include "ui/pay/coin_consume.h"

#include <gtest/gtest.h>

#include <chrono>

#include "host/cabinet/cabinet.h"
#include "tests/support/cabinet_stage.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"
#include "ui/pay/payment_select.h"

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

}  // namespace
