#include "ui/pay/coin_consume.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "gamedata/credit_state.h"
#include "gamedata/settings/coin_settings.h"
#include "host/cabinet/cabinet.h"
#include "host/cabinet/faults.h"
#include "host/ulm/credit.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/allocation_tally.h"
#include "host/zel/counting_allocator.h"
#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "io/lamps.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/region.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "sound/ctrl_sound.h"
#include "tests/support/cabinet_stage.h"
#include "tests/support/service_rig.h"
#include "tests/support/sound_rig.h"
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
constexpr int kFramesOfATurn = 10;
constexpr ui::SoundCue kWaitLoop{Sound::Bank::System, 97};

/// Boots the sound and gives the system and credit banks a sound of that length for each cue of the pay flow.
void FillSoundBanks(const test::Sandbox& sandbox, test::SoundRig& rig, int milliseconds) {
    rig.Boot();
    sandbox.Put("/data/bank.wpk", test::MakeWpkPack(std::vector<test::PackedSound>(
                                      kWaitLoop.index + 1, {test::ConstantSamples(0.25f, milliseconds)})));
    for (const Sound::Bank::Id bank : {Sound::Bank::System, Sound::Bank::Credit})
        ASSERT_TRUE(CtrlSdNameSpace2::CtrlSound::LoadBank(bank, "/data/bank.wpk"));
}
using CPaymentSelect = CoinConsumeComponents::CPaymentSelectComponent;

/// The payment choice of a normal play, open over the overlay's countdown, with a cabinet to press.
class PaymentChoice : public test::CabinetStage {
protected:
    void SetUp() override {
        CabinetStage::SetUp();
        LoadCabinet({WidgetPackage::kSystem, WidgetPackage::kWindow, WidgetPackage::kModeCredit});
        overlay = &OpenCountdown(kCountdownSeconds, kPriority);
        // The mode select's panel, on which the cards lie.
        const CLayerSet::Row panelRow{WidgetPackage::kModeCredit, "vorlix_credit"};
        ASSERT_TRUE(panel.Create({&panelRow, 1}, kPriority));
        pay.Init(kPriority);
        pay.StartPaymentSelect(panel.GetLayer(0), gamedata::GameMode::Normal, PayKinds::kNone);
        ASSERT_GT(RunUntil([this] { return pay.GetPaymentSelect()->IsSelecting(); }, Step()), 0);
        // The flow takes the buttons from the frame after.
        RunFrames(1, Step());
    }

    void TearDown() override {
        pay.DropPaymentPanel();
        pay.Release();
        panel.Release();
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

    /// A sixth of a turn, which the cursor takes as one step.
    void Turn(cabinet::Knob knob, int direction) {
        cabinet::TurnKnob(knob, direction * cabinet::kUnitsPerTurn / 6, 100ms);
        RunFrames(kFramesOfATurn, Step());
    }

    /// Runs the choice until it is idle again; the frames on which it told that a kind was decided.
    int FramesDecidedUntilIdle() {
        int decided = 0;
        EXPECT_GT(RunUntil(
                      [&] {
                          decided += pay.IsDecided();
                          return pay.IsIdle();
                      },
                      Step()),
                  0);
        return decided;
    }

    CmnSysOverlay* overlay = nullptr;
    CLayerSet panel;
    CoinConsume pay;
};

// A button cuts a second off only a countdown that stands still; a running one is not hurried along. A coin or
// SERVICE gives the choice a minute again.
TEST_F(PaymentChoice, AButtonCutsASecondOffOnlyWhileTheCountdownIsHeld) {
    EXPECT_EQ(TimeLeftAfterAPress(kSecondsLeft), kSecondsLeft);
    overlay->HoldTimer();
    EXPECT_EQ(TimeLeftAfterAPress(kSecondsLeft), kSecondsLeft - 1);
    EXPECT_EQ(TimeLeftAfterAPress(1), 0u);
    EXPECT_EQ(TimeLeftAfterAPress(0), 0u) << "a held count at 0 stays there";
    // A cut to under 11 seconds sounds the warning.
    test::SoundRig sound;
    FillSoundBanks(m_sandbox, sound, 1000);
    constexpr ui::SoundCue kWarning{Sound::Bank::System, 85};
    for (const auto& [before, warned] : {std::pair(12u, false), {11u, true}}) {
        EXPECT_EQ(TimeLeftAfterAPress(before), before - 1);
        EXPECT_EQ(CtrlSdNameSpace2::CtrlSound::IsPlaying(kWarning.bank, kWarning.index), warned) << before;
        CtrlSdNameSpace2::CtrlSound::Stop(kWarning.bank, kWarning.index);
    }
    EXPECT_TRUE(pay.GetPaymentSelect()->IsSelecting());

    constexpr std::uint32_t kMinute = 60;
    overlay->SetTimeLeft(kSecondsLeft);
    cabinet::InsertCoin();
    RunFrames(kFramesOfAPress, Step());
    EXPECT_EQ(overlay->GetTimeLeft(), kMinute);
    overlay->SetTime(kSecondsLeft, true);
    cabinet::SetButton(cabinet::Button::Service, true);
    cabinet::SetButton(cabinet::Button::Service, false, cabinet::Now() + 20ms);
    RunFrames(kFramesOfAPress, Step());
    EXPECT_EQ(overlay->GetTimeLeft(), kMinute);
}

// A card that can be paid lights START and is chosen, which the flow tells on one frame; back, or a countdown that
// runs out, then leaves the next choice with nothing chosen and nothing told.
TEST_F(PaymentChoice, BackOrTheEndOfTheCountdownLeavesWithNothingChosenAfterAChoice) {
    ASSERT_TRUE(SaveCoinSettings({}));
    const PayKind first = pay.GetPaymentSelect()->GetOptions()[0];
    ASSERT_EQ(first, PayKinds::kLightCredit);
    for (std::uint32_t credit = 0; credit < GetPayKindPrice(first).price; ++credit)
        ulm_credit_service();
    zel::SleepFor(20ms);
    ASSERT_TRUE(CanPayByCredit(first));

    // With two cards the cursor stands on none, and the first turn that it takes in its loop lands on the first.
    ASSERT_EQ(pay.GetPaymentSelect()->GetCardCount(), 2);
    for (int turn = 0; turn < 10 && pay.GetPaymentSelect()->GetCursor() == CPaymentSelect::kNoCursor; ++turn) {
        EXPECT_EQ(IOUtility::GetButtonLamps()[qzio::Button::Start], IOUtility::LampMode::Off);
        Turn(cabinet::Knob::Right, 1);
    }
    ASSERT_EQ(pay.GetPaymentSelect()->GetCursor(), 0);
    // A step a turn, past the empty slots to the back card and back.
    const struct {
        cabinet::Knob knob;
        int direction;
        int cursor;
    } turns[] = {{cabinet::Knob::Right, 1, 1},
                 {cabinet::Knob::Left, 1, CPaymentSelect::kBackCard},
                 {cabinet::Knob::Right, -1, 1},
                 {cabinet::Knob::Left, -1, 0}};
    for (const auto& turn : turns) {
        Turn(turn.knob, turn.direction);
        EXPECT_EQ(pay.GetPaymentSelect()->GetCursor(), turn.cursor);
    }
    IOUtility::ButtonLamps& lamps = IOUtility::GetButtonLamps();
    EXPECT_EQ(lamps[qzio::Button::Start], IOUtility::LampMode::On);
    EXPECT_EQ(lamps[qzio::Button::BtA], IOUtility::LampMode::Off);
    cabinet::SetButton(cabinet::Button::Start, true);
    cabinet::SetButton(cabinet::Button::Start, false, cabinet::Now() + 20ms);
    EXPECT_EQ(FramesDecidedUntilIdle(), 1);
    EXPECT_EQ(pay.GetSelectedKind(), first);
    EXPECT_EQ(lamps[qzio::Button::Start], IOUtility::LampMode::Off);

    const std::function<void()> leaves[] = {[] {
                                                cabinet::SetButton(cabinet::Button::FxL, true);
                                                cabinet::SetButton(cabinet::Button::FxR, true);
                                            },
                                            [this] { overlay->SetTimeLeft(0); }};
    for (const auto& leave : leaves) {
        overlay->SetTime(kCountdownSeconds, true);
        pay.StartPaymentSelect(panel.GetLayer(0), gamedata::GameMode::Normal, PayKinds::kNone);
        ASSERT_GT(RunUntil([this] { return pay.GetPaymentSelect()->IsSelecting(); }, Step()), 0);
        RunFrames(1, Step());
        leave();
        EXPECT_EQ(FramesDecidedUntilIdle(), 0);
        EXPECT_EQ(pay.GetSelectedKind(), PayKinds::kNone);
        EXPECT_EQ(pay.GetPaymentSelect()->GetChosenKind(), PayKinds::kNone);
        cabinet::SetButton(cabinet::Button::FxL, false);
        cabinet::SetButton(cabinet::Button::FxR, false);
        RunFrames(kFramesOfAPress, Step());
    }
    ASSERT_TRUE(ConsumePayment(first));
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

// The price digits that the payment select lays out as it is made may be rasterised ahead on another thread, as card
// entry's load does: its making then gives each its chip, as it would have, and rasterises none of them again.
TEST_F(PaymentPreset, ItsPriceDigitsPreparedOnAnotherThreadAreNotRasterisedAgainAsItIsMade) {
    constexpr int kDigits = 10;
    constexpr std::string_view kCountedAs = "payment select made";
    ASSERT_TRUE(zel::AreAllocationsCounted());
    const zel::CountingName counted(kCountedAs);
    enum class Glyphs { Fresh, Prepared, Cached };
    const auto make = [&](Glyphs glyphs) {
        if (glyphs != Glyphs::Cached)
            FontEx::ReleaseStaticFontSets();
        const FontSet& font = FontEx::GetStaticFontSet();
        if (glyphs == Glyphs::Prepared)
            std::thread(&CoinConsume::PrepareGlyphs).join();
        const std::int64_t before = zel::CountedAllocations(kCountedAs);
        {
            const zel::AllocationsCountedAs making(counted);
            pay.Init(kPriority);
        }
        pay.Release();
        return std::pair(zel::CountedAllocations(kCountedAs) - before, font.GetCachedCount());
    };
    const auto [rasterising, chips] = make(Glyphs::Fresh);
    const auto [prepared, preparedChips] = make(Glyphs::Prepared);
    const auto [cached, cachedChips] = make(Glyphs::Cached);
    EXPECT_GE(chips, kDigits);
    EXPECT_EQ(preparedChips, chips);
    EXPECT_EQ(cachedChips, chips);
    // Each chip given is a few calls; a glyph rasterised is dozens.
    EXPECT_GE(rasterising - cached, 10 * kDigits);
    EXPECT_LE(prepared - cached, 3 * kDigits);
}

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
            if (CmnSysOverlay* overlay = CmnSysOverlay::Find())
                overlay->Update();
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
    // Written to the file by the refusal itself.
    EXPECT_THAT(zel::ReadFile(platform::DebugDumpGetPath()).value_or(""),
                testing::HasSubstr("Can't Pay Vorlix&CREDIT"));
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
    /// In a region where the service sells e-money plays.
    void SetUp() override {
        PaymentFlow::SetUp();
        zel::SetEnvString("/env/profile/soft_id_code", "QXR:J:F:A:2026010100");
    }

    /// A logged-in member, to whom e-money plays are sold at that price.
    void Offer(int price, const std::string& card = test::ServiceRig::kCard) {
        ASSERT_EQ(ulm_orbcoin_set_option(
                      {1, 0, 0, 0, static_cast<std::uint8_t>(price & 0xFF), static_cast<std::uint8_t>(price >> 8)}),
                  0);
        ASSERT_EQ(test::ServiceRig::LogIn(card), UlmCardStatus::Ok);
    }

    void CheckIn(int price, const std::string& card = test::ServiceRig::kCard) {
        Offer(price, card);
        ASSERT_EQ(ulm_orbcoin_checkin(card, UlmCardKind::Vicinity, test::ServiceRig::kPin), UlmOrbcoinResult::Done);
        ASSERT_EQ(test::ServiceRig::Await(ulm_orbcoin_query_checkin_status, UlmOrbcoinResult::Busy),
                  UlmOrbcoinResult::Done);
    }

    static std::string Text(int message, int a = 0, int b = 0) {
        const auto text = CoinConsumeComponents::MakeVorlixText(message, a, b);
        return text ? text->text : std::string();
    }

    static void PressStart(zel::Duration after = {}) {
        cabinet::SetButton(cabinet::Button::Start, true, cabinet::Now() + after);
        cabinet::SetButton(cabinet::Button::Start, false, cabinet::Now() + after + 20ms);
    }

    /// A text of the window as it stood, with the frames on which it was shown whole, and the overlay's seconds and
    /// its hold on its first frame.
    struct Shown {
        std::string text;
        int frames = 0;
        std::uint32_t secondsLeft = 0;
        bool held = false;
        /// The page of the guide at the foot of the screen on its last frame shown whole; empty while it is hidden.
        std::string guide;
        /// The cues that began while it stood, in order, and the frames on which the waiting loop played.
        std::vector<std::pair<int, int>> sounds;
        int loopFrames = 0;
    };

    /// Listens from then on for the cues of each text of Watch.
    void Listen() {
        rig.emplace();
        FillSoundBanks(m_sandbox, *rig, 100);
    }

    /// Runs the flow until it is idle with a result. `answer` sees each new text of the open window, as a player
    /// would, and each text is listed once for as long as it stands.
    std::vector<Shown> Watch(const std::function<void(const std::string&)>& answer = {}) {
        std::vector<Shown> shown;
        const CoinConsumeComponents::CVorlixWindow& window = *pay.GetVorlixWindow();
        const auto look = [&] {
            if (window.IsIdle())
                return;
            if (shown.empty() || shown.back().text != window.GetText()) {
                const CmnSysOverlay* overlay = CmnSysOverlay::Find();
                shown.push_back(
                    {window.GetText(), 0, overlay ? overlay->GetTimeLeft() : 0, overlay && overlay->IsTimerHeld()});
                if (answer)
                    answer(window.GetText());
            }
            if (window.IsShown())
                shown.back().guide = GuidePage(CmnSysOverlay::Find());
            shown.back().frames += window.IsShown();
            if (!rig)
                return;
            namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;
            shown.back().loopFrames += CtrlSound::IsPlaying(kWaitLoop.bank, kWaitLoop.index);
            for (const Sound::Bank::Id bank : {Sound::Bank::System, Sound::Bank::Credit}) {
                for (int index = 0; index < kWaitLoop.index; ++index) {
                    if (CtrlSound::IsPlaying(bank, index)) {
                        shown.back().sounds.emplace_back(bank, index);
                        CtrlSound::Stop(bank, index);
                    }
                }
            }
        };
        EXPECT_GT(RunUntil(
                      [&] {
                          look();
                          return pay.IsIdle() && pay.GetResult() != PayResult::Busy;
                      },
                      Step(), 7200),
                  0);
        return shown;
    }

    static std::string GuidePage(const CmnSysOverlay* overlay) {
        for (const char* page : {"operation_01", "operation_02", "operation_03", "operation_05"}) {
            if (overlay && overlay->IsOperationShown(page))
                return page;
        }
        return {};
    }

    static std::vector<std::string> Texts(const std::vector<Shown>& shown) {
        std::vector<std::string> texts;
        for (const Shown& one : shown)
            texts.push_back(one.text);
        return texts;
    }

    test::ServiceRig service{m_sandbox};
    std::optional<test::SoundRig> rig;
};

// The window names the price and what is left, or the balance that fell short, and the session stays open for the
// rest of the play; a failed consume checks the player out and keeps e-money out of the play. Only what was paid
// leaves the balance. A late reply is only waited for.
TEST_F(PaymentByEMoney, ShowsWhatWasPaidOrWhyNotAndEndsTheSessionOnlyOnAFailure) {
    namespace M = CoinConsumeComponents::VorlixMessage;
    using cabinet::Fault;
    const struct {
        int price;
        std::optional<Fault> fault;
        PayResult result;
        int message;
        bool emptied;
        bool charged;
    } cases[] = {{1000, std::nullopt, PayResult::Done, M::kUsed, false, true},
                 {1000, Fault::ServiceSlow, PayResult::Done, M::kUsed, false, true},
                 {1000, Fault::ServiceRefuses, PayResult::Failed, M::kCheckFailed, false, false},
                 {60000, std::nullopt, PayResult::Short, M::kBalanceTooLow, false, false},
                 {1000, std::nullopt, PayResult::Short, M::kBalanceTooLow, true, false},
                 {1000, Fault::EmoneyMaintenance, PayResult::Maintenance, M::kCheckFailedMaintenance, false, false}};
    CoinConsumeComponents::CVorlixWindow& window = *pay.GetVorlixWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        gamedata::GetCreditState().vorlixStoppedForPlay = false;
        if (c.emptied)
            service::Database(service.GetPath()).Run("UPDATE cards SET balance = 0");
        CheckIn(c.price);
        const int before = ulm_orbcoin_query_balance();
        ASSERT_GE(before, 0);
        if (c.fault)
            cabinet::SetFault(*c.fault, true);
        pay.ClearResult();
        pay.StartPayment(PayKinds::kLightVorlix);
        // START after more than a second ends the result early, but for a balance too low, which stays 3 s.
        ASSERT_GT(RunUntil([&] { return pay.GetResult() != PayResult::Busy; }, Step()), 0);
        constexpr int kFramesBeforeStart = 72;
        RunFrames(kFramesBeforeStart, Step());
        cabinet::SetButton(cabinet::Button::Start, true);
        cabinet::SetButton(cabinet::Button::Start, false, cabinet::Now() + 20ms);
        const int frames = kFramesBeforeStart + RunUntil([&] { return !window.IsShown(); }, Step());
        const zel::Duration standing = Cabinet().FramePeriod() * frames;
        if (c.result == PayResult::Short)
            EXPECT_GT(standing, 3000ms);
        else
            EXPECT_LT(standing, 1300ms) << c.price;
        const bool paid = c.result == PayResult::Done;
        const int after = before - (paid ? c.price : 0);
        EXPECT_EQ(pay.GetResult(), c.result) << c.price;
        EXPECT_EQ(ulm_orbcoin_query_balance(), after) << c.price;
        const auto shown = CoinConsumeComponents::MakeVorlixText(c.message, paid ? c.price : 0, after);
        ASSERT_TRUE(shown);
        EXPECT_EQ(window.GetText(), shown->text) << c.price;
        ASSERT_GT(RunUntil([this] { return pay.IsIdle(); }, Step()), 0);
        const bool failed = c.result == PayResult::Maintenance || c.result == PayResult::Failed;
        EXPECT_EQ(ulm_orbcoin_query_session_state() == UlmOrbcoinSession::CheckedIn, !failed) << c.price;
        EXPECT_EQ(gamedata::GetCreditState().vorlixStoppedForPlay, failed) << c.price;
        cabinet::ClearFaults();
        ulm_orbcoin_checkout();
        CheckIn(c.price);
        EXPECT_EQ(ulm_orbcoin_query_balance(), before - (c.charged ? c.price : 0)) << c.price;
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

// A consume whose answers are all lost may have been charged. The window stays on "checking" while the cabinet asks
// again under the same token, long past the three sends; once the answers come back, the player is charged once and
// gets what was paid for, and the session stays open.
TEST_F(PaymentByEMoney, AConsumeWhoseAnswersAreLostIsAskedAfterUntilThePlayerGetsWhatWasPaidFor) {
    namespace M = CoinConsumeComponents::VorlixMessage;
    test::LogCapture log;
    CheckIn(1000);
    const int before = ulm_orbcoin_query_balance();
    cabinet::SetFault(cabinet::Fault::ServiceLostReply, true);
    pay.ClearResult();
    pay.StartPayment(PayKinds::kLightVorlix);
    // Four sends of ten seconds each.
    constexpr int kFramesUnanswered = 45 * 60;
    EXPECT_EQ(RunUntil([this] { return pay.GetResult() != PayResult::Busy; }, Step(), kFramesUnanswered), -1);
    CoinConsumeComponents::CVorlixWindow& window = *pay.GetVorlixWindow();
    EXPECT_EQ(window.GetText(), Text(M::kChecking, 1000, before));
    EXPECT_EQ(log.Count("emoney.consume: no answer came to 3 sends"), 1);

    cabinet::ClearFaults();
    ASSERT_GT(RunUntil([this] { return pay.GetResult() != PayResult::Busy; }, Step()), 0);
    EXPECT_EQ(pay.GetResult(), PayResult::Done);
    EXPECT_EQ(ulm_orbcoin_query_balance(), before - 1000);
    RunFrames(2, Step());
    EXPECT_EQ(window.GetText(), Text(M::kUsed, 1000, before - 1000));
    ASSERT_GT(RunUntil([this] { return pay.IsIdle(); }, Step()), 0);
    EXPECT_EQ(ulm_orbcoin_query_session_state(), UlmOrbcoinSession::CheckedIn);
    EXPECT_FALSE(gamedata::GetCreditState().vorlixStoppedForPlay);
    ulm_orbcoin_checkout();
    CheckIn(1000);
    EXPECT_EQ(ulm_orbcoin_query_balance(), before - 1000);
}

// The e-money consume leaves the crash report a breadcrumb on each side of its request; a menu's also marks the
// frame in which the answer comes, the one in which its result is first shown, and the one in which the result ends.
TEST_F(PaymentByEMoney, TheConsumesBreadcrumbsMarkItsRequestAndForAMenuItsAnswerAndResult) {
    namespace M = CoinConsumeComponents::VorlixMessage;
    constexpr int kPrice = 1000;
    struct Mark {
        std::string crumb;
        int frame = 0;
        std::string text;
    };
    const CoinConsumeComponents::CVorlixWindow& window = *pay.GetVorlixWindow();
    for (const bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "menu" : "play");
        CheckIn(kPrice);
        const int balance = ulm_orbcoin_query_balance();
        pay.ClearResult();
        pay.StartPayment(PayKinds::kLightVorlix, 0, false,
                         menu ? MakeMenuPaymentRules(M::kOverNotchGame) : PaymentRules{});
        // Each frame begins with a breadcrumb of the test's own, so that those after it are the frame's.
        std::vector<Mark> marks;
        int frame = 0;
        const std::string frameMark = "test frame";
        EXPECT_GT(RunUntil([&] { return pay.IsIdle(); },
                           [&] {
                               CrashReportPrintf("%s", frameMark.c_str());
                               Step()();
                               const std::vector<std::string> crumbs = platform::GetCrashBreadcrumbs();
                               const auto end = std::ranges::find(crumbs, frameMark);
                               for (auto crumb = std::make_reverse_iterator(end); crumb != crumbs.rend(); ++crumb)
                                   marks.push_back({*crumb, frame, window.GetText()});
                               ++frame;
                           }),
                  0);
        EXPECT_EQ(pay.GetResult(), PayResult::Done);
        const std::string checking = Text(M::kChecking, kPrice, balance);
        const std::string used = Text(M::kUsed, kPrice, balance - kPrice);
        std::vector<std::pair<std::string, std::string>> seen;
        for (const Mark& mark : marks)
            seen.emplace_back(mark.crumb, mark.text);
        using Seen = std::pair<std::string, std::string>;
        if (!menu) {
            EXPECT_THAT(seen, testing::ElementsAre(Seen{"CoinConsume (ORBCOIN:0)", checking},
                                                   Seen{"CoinConsume (ORBCOIN:1)", checking}));
            ASSERT_EQ(marks.size(), 2u);
            EXPECT_EQ(marks[0].frame, marks[1].frame);
            ulm_orbcoin_checkout();
            continue;
        }
        ASSERT_THAT(seen, testing::ElementsAre(
                              Seen{"CoinConsume (ORBCOIN:0)", checking}, Seen{"CoinConsume (ORBCOIN:1)", checking},
                              Seen{"CoinConsume (ORBCOIN:2)", checking}, Seen{"CoinConsume (ORBCOIN:3)", used},
                              Seen{"CoinConsume (ORBCOIN:4)", used}));
        EXPECT_EQ(marks[0].frame, marks[1].frame);
        EXPECT_GT(marks[2].frame, marks[1].frame) << "the answer comes in a later frame";
        EXPECT_EQ(marks[3].frame, marks[2].frame + 1);
        // Without START the result stands its full 3 s.
        const zel::Duration shown = Cabinet().FramePeriod() * (marks[4].frame - marks[3].frame);
        EXPECT_GT(shown, 3000ms);
        EXPECT_LT(shown, 3100ms);
        ulm_orbcoin_checkout();
    }
}

// The check-in shows that it is checking, then its outcome until START or for 600 frames; only the right PIN on a
// service out of maintenance checks the player in.
TEST_F(PaymentByEMoney, ACheckInShowsItsOutcomeUntilStartOrForSixHundredFrames) {
    namespace M = CoinConsumeComponents::VorlixMessage;
    const struct {
        const char* pin;
        bool maintenance;
        bool start;
        PayResult result;
        int message;
    } cases[] = {{test::ServiceRig::kPin, false, false, PayResult::Done, M::kCheckedIn},
                 {"4321", false, true, PayResult::Failed, M::kNotUsable},
                 {test::ServiceRig::kPin, true, false, PayResult::Maintenance, M::kMaintenance},
                 {test::ServiceRig::kPin, false, true, PayResult::Done, M::kCheckedIn}};
    Offer(1000);
    // The outcome stands on the frame that sets it, the wait's 600 frames and the frame on which the wait has them;
    // the window closes on the next.
    constexpr int kFramesWithoutStart = 1 + 600 + 1;
    constexpr int kFramesBeforeStart = 30;
    for (const auto& c : cases) {
        cabinet::SetFault(cabinet::Fault::ServiceMaintenance, c.maintenance);
        pay.ClearResult();
        pay.StartCheckin(test::ServiceRig::kCard, UlmCardKind::Vicinity, c.pin);
        const std::vector<Shown> shown = Watch([&](const std::string& text) {
            if (c.start && text == Text(c.message))
                PressStart(Cabinet().FramePeriod() * kFramesBeforeStart);
        });
        EXPECT_THAT(Texts(shown), testing::ElementsAre(Text(M::kCheckingIn), Text(c.message))) << c.pin;
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_NEAR(shown[1].frames, c.start ? kFramesBeforeStart : kFramesWithoutStart, c.start ? 3 : 0) << c.pin;
        EXPECT_EQ(pay.GetResult(), c.result) << c.pin;
        EXPECT_EQ(ulm_orbcoin_query_session_state() == UlmOrbcoinSession::CheckedIn, c.result == PayResult::Done)
            << c.pin;
        cabinet::SetFault(cabinet::Fault::ServiceMaintenance, false);
        ulm_orbcoin_checkout();
    }
}

/// A member who has spent up to the service's first notch in this session, so that the next payment asks for the
/// PIN again. Each case checks in with a new card of its own and its whole balance.
class PaymentReauth : public PaymentByEMoney {
protected:
    /// The service's notch: one payment reaches it.
    static constexpr int kPrice = 2000;
    static constexpr int kTurn = cabinet::kUnitsPerTurn / 6;
    static constexpr zel::Duration kTurnTime = 300ms;
    static constexpr const char* kWrongPin = "4321";

    void SetUp() override {
        PaymentByEMoney::SetUp();
        overlay = &OpenCountdown(kCountdownSeconds, kPriority);
        // The music select's guide, over which a play past the notch asks.
        overlay->SetOperation("operation_ms_sel");
    }

    void TearDown() override {
        CloseCountdown();
        PaymentByEMoney::TearDown();
    }

    void ReachTheNotch(int member) {
        const std::string card = "E00401020304" + std::to_string(1000 + member);
        ulm_orbcoin_checkout();
        gamedata::GetCreditState().vorlixStoppedForPlay = false;
        CheckIn(kPrice, card);
        pay.ClearResult();
        pay.StartPayment(PayKinds::kLightVorlix);
        ASSERT_GT(RunUntil([this] { return pay.IsIdle() && pay.GetResult() != PayResult::Busy; }, Step()), 0);
        ASSERT_EQ(pay.GetResult(), PayResult::Done);
        ASSERT_TRUE(ulm_orbcoin_query_reauth_need());
        ASSERT_EQ(ulm_orbcoin_query_last_notch(), kPrice);
        balance = ulm_orbcoin_query_balance();
        pay.ClearResult();
        overlay->SetTime(kCountdownSeconds, true);
    }

    /// Turns the knob on the question (negative: yes, positive: no, 0: no answer; the left knob for yes, the right
    /// one for no) and presses START once the turn is over; types the next PIN of `pins` on each entry.
    std::function<void(const std::string&)> Answer(int turn, std::vector<std::string> pins) {
        namespace M = CoinConsumeComponents::VorlixMessage;
        return [this, turn, pins, next = std::size_t{0}](const std::string& text) mutable {
            if (text == Text(M::kOverNotchGame, 0, kPrice) && turn != 0) {
                cabinet::TurnKnob(turn < 0 ? cabinet::Knob::Left : cabinet::Knob::Right, turn, kTurnTime);
                PressStart(kTurnTime + 100ms);
            } else if (text == Text(M::kEnterPin, 0) && next < pins.size()) {
                for (const char digit : pins[next++])
                    pay.GetPin().Append(digit);
            }
        };
    }

    CmnSysOverlay* overlay = nullptr;
    int balance = 0;
};

// Past the notch the play asks whether to go on: yes and the right PIN within three tries pay; no, no answer or
// three wrong PINs cancel, check the player out and keep e-money out of the play, and nothing more is paid.
TEST_F(PaymentReauth, PastTheNotchOnlyTheRightPinWithinThreeTriesPays) {
    namespace M = CoinConsumeComponents::VorlixMessage;
    const std::string question = Text(M::kOverNotchGame, 0, kPrice);
    const std::string yes = Text(M::kOverNotchGame, 1, kPrice);
    const std::string no = Text(M::kOverNotchGame, 2, kPrice);
    const std::string entry = Text(M::kEnterPin, 0);
    const std::string typed = Text(M::kEnterPin, 4);
    const std::string wait = Text(M::kPleaseWait);
    const std::string confirmed = Text(M::kPinConfirmed);
    const std::string wrong = Text(M::kWrongPin);
    const std::string failed = Text(M::kPinFailed);
    const std::string cancelled = Text(M::kCancelled);
    const std::string checking = Text(M::kChecking);
    const std::string right = test::ServiceRig::kPin;
    const struct {
        int turn;
        std::vector<std::string> pins;
        std::vector<std::string> shown;
        bool paid;
    } cases[] = {
        {-kTurn, {right}, {question, yes, entry, typed, wait, confirmed, checking, "used"}, true},
        {-kTurn,
         {kWrongPin, right},
         {question, yes, entry, typed, wait, wrong, entry, typed, wait, confirmed, checking, "used"},
         true},
        {-kTurn,
         {kWrongPin, kWrongPin, kWrongPin},
         {question, yes, entry, typed, wait, wrong, entry, typed, wait, wrong, entry, typed, wait, failed, cancelled},
         false},
        {kTurn, {}, {question, no, cancelled}, false},
        {0, {}, {question, cancelled}, false},
    };
    int member = 0;
    for (const auto& c : cases) {
        ReachTheNotch(++member);
        // The question's countdown runs even where the menu had stopped its own.
        overlay->HoldTimer();
        pay.StartPayment(PayKinds::kLightVorlix);
        const std::vector<Shown> shown = Watch(Answer(c.turn, c.pins));
        std::vector<std::string> expected = c.shown;
        if (c.paid)
            expected.back() = Text(M::kUsed, kPrice, balance - kPrice);
        EXPECT_EQ(Texts(shown), expected) << member;
        EXPECT_EQ(pay.GetResult(), c.paid ? PayResult::Done : PayResult::Failed) << member;
        EXPECT_EQ(ulm_orbcoin_query_balance(), c.paid ? balance - kPrice : -1) << member;
        EXPECT_EQ(ulm_orbcoin_query_session_state() == UlmOrbcoinSession::CheckedIn, c.paid) << member;
        EXPECT_EQ(gamedata::GetCreditState().vorlixStoppedForPlay, !c.paid) << member;
        if (shown.empty())
            continue;
        // The question stands 10 s and the count's last second; each PIN entry has 20 s; a typed PIN ends the count
        // and is checked on the 42nd frame of its wait.
        EXPECT_EQ(shown[0].secondsLeft, 10u) << member;
        for (const Shown& one : shown) {
            if (one.text == entry) {
                EXPECT_EQ(one.secondsLeft, 20u) << member;
            } else if (one.text == wait) {
                EXPECT_EQ(one.secondsLeft, 0u) << member;
                EXPECT_EQ(one.frames, 42) << member;
            } else if (one.text == cancelled) {
                EXPECT_EQ(one.secondsLeft, 0u) << member;
            } else if (one.text == no) {
                EXPECT_LT(Cabinet().FramePeriod() * one.frames, 1s) << "START takes the answer at once";
            } else if (one.text == wrong) {
                // 1,500 ms are 90 frames past the first; the 91st is more, and the entry comes on the frame after.
                EXPECT_EQ(one.frames, 92) << member;
            }
        }
        if (c.turn == 0) {
            EXPECT_NEAR(Cabinet().FramePeriod() * shown[0].frames / 1ms, 11000, 50);
        }
        // The guide at the foot of the screen offers what each step takes: the knobs on the question, the keypad on
        // an entry, nothing while the PIN is checked, START on an outcome, and the play's own page once it goes on.
        std::map<std::string, std::string> guides = {
            {question, "operation_03"},  {yes, "operation_03"},      {no, "operation_03"},
            {entry, "operation_05"},     {typed, "operation_05"},    {wait, ""},
            {confirmed, "operation_02"}, {wrong, "operation_02"},    {failed, "operation_02"},
            {cancelled, "operation_02"}, {checking, "operation_01"},
        };
        if (c.paid)
            guides[expected.back()] = "operation_01";
        for (const Shown& one : shown)
            EXPECT_EQ(one.guide, guides.at(one.text)) << member << " " << one.text;
    }
}

// A menu's own countdown is only raised to the question's 10 s and the entry's 20 s, and stands still while the
// PIN is checked and the e-money is consumed; it runs again once the payment is over. START cuts the confirmation
// short after a second.
TEST_F(PaymentReauth, AMenusCountdownIsOnlyRaisedAndStandsStillWhileThePinIsCheckedAndTheEMoneyConsumed) {
    namespace M = CoinConsumeComponents::VorlixMessage;
    ReachTheNotch(1);
    constexpr std::uint32_t kMenuSeconds = 15;
    overlay->SetTimeLeft(kMenuSeconds);
    pay.StartPayment(PayKinds::kLightVorlix, 0, false, MakeMenuPaymentRules(M::kOverNotchGame));
    constexpr int kFramesBeforeStart = 70;
    const auto answer = Answer(-kTurn, {test::ServiceRig::kPin});
    const std::vector<Shown> shown = Watch([&](const std::string& text) {
        answer(text);
        if (text == Text(M::kPinConfirmed))
            PressStart(Cabinet().FramePeriod() * kFramesBeforeStart);
    });
    ASSERT_THAT(Texts(shown), testing::ElementsAre(Text(M::kOverNotchGame, 0, kPrice),
                                                   Text(M::kOverNotchGame, 1, kPrice), Text(M::kEnterPin, 0),
                                                   Text(M::kEnterPin, 4), Text(M::kPleaseWait), Text(M::kPinConfirmed),
                                                   Text(M::kChecking), Text(M::kUsed, kPrice, balance - kPrice)));
    EXPECT_EQ(pay.GetResult(), PayResult::Done);
    EXPECT_GE(shown[1].secondsLeft, kMenuSeconds - 1) << "not lowered to the question's 10 s";
    EXPECT_EQ(shown[2].secondsLeft, 20u);
    const bool held[] = {false, false, false, false, true, true, true, true};
    for (std::size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i].held, held[i]) << i;
    EXPECT_NEAR(shown[5].frames, kFramesBeforeStart, 3);
    EXPECT_FALSE(overlay->IsTimerHeld());

    // No more is paid after a no, and the menu's countdown runs on.
    ReachTheNotch(2);
    pay.StartPayment(PayKinds::kLightVorlix, 0, false, MakeMenuPaymentRules(M::kOverNotchGame));
    EXPECT_THAT(Texts(Watch(Answer(kTurn, {}))),
                testing::ElementsAre(Text(M::kOverNotchGame, 0, kPrice), Text(M::kOverNotchGame, 2, kPrice),
                                     Text(M::kCancelled)));
    EXPECT_EQ(pay.GetResult(), PayResult::Failed);
    EXPECT_FALSE(overlay->IsTimerHeld());
}

// Each step sounds its cue: the window opening and closing, the question, the turn and the yes, the waiting loop
// while the PIN is checked and the e-money consumed, and what came of each; a no closes as a cancel does.
TEST_F(PaymentReauth, EachStepSoundsItsCue) {
    namespace M = CoinConsumeComponents::VorlixMessage;
    using Sounds = std::vector<std::pair<int, int>>;
    const std::pair open{Sound::Bank::System, 89}, close{Sound::Bank::System, 93}, cancelClose{Sound::Bank::System, 94};
    const std::pair fail{Sound::Bank::Credit, 2}, paid{Sound::Bank::Credit, 1};
    const std::pair choice{Sound::Bank::System, 16}, yes{Sound::Bank::System, 17};
    const std::pair confirmed{Sound::Bank::System, 2}, wrong{Sound::Bank::System, 3};
    ReachTheNotch(1);
    Listen();
    pay.StartPayment(PayKinds::kLightVorlix);
    std::vector<Shown> shown = Watch(Answer(-kTurn, {kWrongPin, test::ServiceRig::kPin}));
    // The loop plays while the PIN waits to be checked, and on a frame or more while the e-money is consumed.
    enum class Loop { None, Some, Throughout };
    const struct {
        Sounds sounds;
        Loop loop;
    } steps[] = {{{open, fail}, Loop::None}, {{choice, yes}, Loop::None},
                 {{}, Loop::None},           {{}, Loop::None},
                 {{}, Loop::Throughout},     {{wrong}, Loop::None},
                 {{}, Loop::None},           {{}, Loop::None},
                 {{}, Loop::Throughout},     {{confirmed, close}, Loop::None},
                 {{open}, Loop::Some},       {{paid, close}, Loop::None}};
    ASSERT_EQ(shown.size(), std::size(steps));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].sounds, steps[i].sounds) << i;
        switch (steps[i].loop) {
            case Loop::None: EXPECT_EQ(shown[i].loopFrames, 0) << i; break;
            case Loop::Some: EXPECT_GT(shown[i].loopFrames, 0) << i; break;
            case Loop::Throughout: EXPECT_GE(shown[i].loopFrames, shown[i].frames - 1) << i; break;
        }
    }
    EXPECT_EQ(pay.GetResult(), PayResult::Done);

    ReachTheNotch(2);
    pay.StartPayment(PayKinds::kLightVorlix);
    shown = Watch(Answer(kTurn, {}));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].sounds, (Sounds{open, fail}));
    EXPECT_EQ(shown[1].sounds, (Sounds{choice}));
    EXPECT_EQ(shown[2].sounds, (Sounds{fail, cancelClose}));
}

}  // namespace
