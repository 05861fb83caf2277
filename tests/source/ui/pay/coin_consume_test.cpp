#include "ui/pay/coin_consume.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "gamedata/credit_state.h"
#include "gamedata/settings/coin_settings.h"
#include "host/cabinet/cabinet.h"
#include "host/cabinet/faults.h"
#include "host/ulm/credit.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/region.h"
#include "tests/support/cabinet_stage.h"
#include "tests/support/service_rig.h"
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

/// The payment choice opened, or skipped, for a kind that the caller may have chosen already.
class PaymentPreset : public test::CabinetStage {
protected:
    void SetUp() override {
        CabinetStage::SetUp();
        LoadCabinet({WidgetPackage::kSystem, WidgetPackage::kWindow, WidgetPackage::kModeCredit});
        ASSERT_TRUE(SaveCoinSettings({}));
    }

    void TearDown() override {
        pay.Release();
        CabinetStage::TearDown();
    }

    CoinConsume pay;
};

// A start or a mode already chosen is the selected kind at once; a print, or a kind of the station or the battles,
// opens the choice with what the play mode offers.
TEST_F(PaymentPreset, AChosenPlayIsTakenAsItIsAndAnyOtherKindOpensTheChoice) {
    using namespace PayKinds;
    const struct {
        PayKind preset;
        bool taken;
    } cases[] = {{kNone, false},         {kLightCredit, true},       {kParadiseVorlix, true},
                 {kPrintCredit, false},  {kPrintVorlix, false},      {kPremiumTimeCredit, true},
                 {kMegamixVorlix, true}, {kMegamixVorlix + 1, false}};
    const ui::PaymentKinds offered = GetPaymentKinds(gamedata::GameMode::Normal, GetRegionCode(), false);
    ASSERT_NE(offered[0], kNone);
    for (const auto& c : cases) {
        pay.Init(kPriority);
        pay.StartPaymentSelect(nullptr, gamedata::GameMode::Normal, c.preset);
        pay.Update();
        EXPECT_EQ(pay.IsIdle(), c.taken) << c.preset;
        EXPECT_EQ(pay.GetSelectedKind(), c.taken ? c.preset : kNone) << c.preset;
        EXPECT_EQ(pay.GetPaymentSelect()->GetOptions(), c.taken ? ui::PaymentKinds{} : offered) << c.preset;
    }
}

/// The pay flow of a play with nothing on screen but its own window, and the debug dump that a menu writes to.
class PaymentFlow : public test::CabinetStage {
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

/// E-money asked for while no session is checked in, as after the service has ended one.
class PaymentWithoutSession : public PaymentFlow {};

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

    // A number that is no pay kind is refused as neither credit nor e-money, with no notice.
    pay.ClearResult();
    pay.StartPayment(PayKinds::kLast + 1, 0, false,
                     MakeMenuPaymentRules(CoinConsumeComponents::VorlixMessage::kOverNotchGenerate));
    EXPECT_GT(RunUntil([this] { return pay.IsIdle(); }, Step(), 3), 0);
    EXPECT_EQ(pay.GetResult(), PayResult::Failed);
    EXPECT_TRUE(window.IsIdle());
    EXPECT_THAT(DumpedLines(), testing::HasSubstr("Can't Pay Vorlix&CREDIT"));
}

/// A play paid with credit on a cabinet that charges for its light start.
class PaymentByCredit : public PaymentFlow {};

// A credit payment shows no window: paid while the credits last, then short, which a menu also writes to the dump.
TEST_F(PaymentByCredit, IsPaidWhileTheCreditsLastThenIsShortWithoutAWindow) {
    ASSERT_TRUE(SaveCoinSettings({}));
    const std::uint32_t price = GetPayKindPrice(PayKinds::kLightCredit).price;
    ASSERT_GT(price, 0U);
    ASSERT_LT(price, ui::PayKindPrice::kNoPrice);
    for (std::uint32_t credit = 0; credit < price; ++credit)
        ulm_credit_service();
    // A credit counts once it is on the disc, a frame later.
    zel::SleepFor(20ms);
    ASSERT_EQ(ulm_credit_get_status().credits, static_cast<int>(price));

    CoinConsumeComponents::CVorlixWindow& window = *pay.GetVorlixWindow();
    const PaymentRules menu = MakeMenuPaymentRules(CoinConsumeComponents::VorlixMessage::kOverNotchGenerate);
    const struct {
        PaymentRules rules;
        PayResult result;
        bool dumped;
    } cases[] = {{menu, PayResult::Done, false}, {{}, PayResult::Short, false}, {menu, PayResult::Short, true}};
    for (const auto& c : cases) {
        pay.ClearResult();
        pay.StartPayment(PayKinds::kLightCredit, 0, false, c.rules);
        EXPECT_GT(RunUntil([this] { return pay.IsIdle(); }, Step(), 3), 0);
        EXPECT_EQ(pay.GetResult(), c.result);
        EXPECT_EQ(ulm_credit_get_status().credits, 0);
        EXPECT_TRUE(window.IsIdle());
        EXPECT_EQ(GetConsumeStatus(PayKinds::kLightCredit), PayResult::None) << "the consume is forgotten once read";
        const std::string dumped = DumpedLines();
        EXPECT_EQ(dumped.find("Can't Pay CREDIT") != std::string::npos, c.dumped) << dumped;
        EXPECT_THAT(dumped, testing::Not(testing::HasSubstr("Vorlix&CREDIT")));
    }
}

/// A member checked in to the e-money service, whose light start costs the yen that each case names.
class PaymentByEMoney : public PaymentFlow {
protected:
    void CheckIn(int price) {
        // A region where the service sells e-money plays.
        zel::SetEnvString("/env/profile/soft_id_code", "QXR:J:F:A:2026010100");
        ASSERT_EQ(ulm_orbcoin_set_option(
                      {1, 0, 0, 0, static_cast<std::uint8_t>(price & 0xFF), static_cast<std::uint8_t>(price >> 8)}),
                  0);
        ASSERT_EQ(test::ServiceRig::LogIn(), UlmCardStatus::Ok);
        ASSERT_EQ(ulm_orbcoin_checkin(test::ServiceRig::kCard, UlmCardKind::Vicinity, test::ServiceRig::kPin),
                  UlmOrbcoinResult::Done);
        ASSERT_EQ(test::ServiceRig::Await(ulm_orbcoin_query_checkin_status, UlmOrbcoinResult::Busy),
                  UlmOrbcoinResult::Done);
    }

    test::ServiceRig rig{m_sandbox};
};

// The window names the price and what is left, or the balance that fell short, and the session stays open for the
// rest of the play; a failed consume checks the player out and keeps e-money out of the play. Only what was paid
// leaves the balance.
TEST_F(PaymentByEMoney, ShowsWhatWasPaidOrWhyNotAndEndsTheSessionOnlyOnAFailure) {
    namespace M = CoinConsumeComponents::VorlixMessage;
    const struct {
        int price;
        bool maintenance;
        PayResult result;
        int message;
    } cases[] = {{1000, false, PayResult::Done, M::kUsed},
                 {60000, false, PayResult::Short, M::kBalanceTooLow},
                 {1000, true, PayResult::Maintenance, M::kCheckFailedMaintenance}};
    CoinConsumeComponents::CVorlixWindow& window = *pay.GetVorlixWindow();
    for (const auto& c : cases) {
        CheckIn(c.price);
        const int before = ulm_orbcoin_query_balance();
        ASSERT_GT(before, 1000);
        cabinet::SetFault(cabinet::Fault::EmoneyMaintenance, c.maintenance);
        pay.ClearResult();
        pay.StartPayment(PayKinds::kLightVorlix);
        ASSERT_GT(RunUntil([&] { return pay.GetResult() != PayResult::Busy && !window.IsShown(); }, Step()), 0);
        const bool paid = c.result == PayResult::Done;
        const int after = before - (paid ? c.price : 0);
        EXPECT_EQ(pay.GetResult(), c.result) << c.price;
        EXPECT_EQ(ulm_orbcoin_query_balance(), after) << c.price;
        const auto shown = CoinConsumeComponents::MakeVorlixText(c.message, paid ? c.price : 0, after);
        ASSERT_TRUE(shown);
        EXPECT_EQ(window.GetText(), shown->text) << c.price;
        ASSERT_GT(RunUntil([this] { return pay.IsIdle(); }, Step()), 0);
        const bool failed = c.result == PayResult::Maintenance;
        EXPECT_EQ(ulm_orbcoin_query_session_state() == UlmOrbcoinSession::CheckedIn, !failed) << c.price;
        EXPECT_EQ(gamedata::GetCreditState().vorlixStoppedForPlay, failed) << c.price;
        cabinet::SetFault(cabinet::Fault::EmoneyMaintenance, false);
        ulm_orbcoin_checkout();
    }

    // Checked in again in the same play, the player pays nothing more with e-money.
    CheckIn(1000);
    const int before = ulm_orbcoin_query_balance();
    pay.ClearResult();
    pay.StartPayment(PayKinds::kLightVorlix);
    EXPECT_GT(RunUntil([this] { return pay.IsIdle(); }, Step(), 3), 0);
    EXPECT_EQ(pay.GetResult(), PayResult::Failed);
    EXPECT_TRUE(window.IsIdle());
    EXPECT_EQ(ulm_orbcoin_query_balance(), before);
}

}  // namespace
