#include <gtest/gtest.h>

#include "gamedata/player/player_info.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/coin_settings.h"
#include "gamedata/settings/virtual_coin_settings.h"
#include "host/ulm/credit.h"
#include "host/ulm/options.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/thread.h"
#include "host/zel/time.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/service_rig.h"
#include "ui/pay/pay_kinds.h"

namespace {

using namespace PayKinds;

class PayKindsTest : public test::GameDataTest {
protected:
    PayKindsTest() { Boot(); }
};

TEST_F(PayKindsTest, OffersTheKindsOfTheModeRegionAndPlayer) {
    struct Case {
        gamedata::GameMode mode;
        platform::RegionCode region;
        bool vorlix;
        ui::PaymentKinds expected;
    };
    const Case guest[] = {
        {gamedata::GameMode::Normal, platform::RegionCode::J, false, {kLightCredit}},
        {gamedata::GameMode::Normal, platform::RegionCode::K, false, {kLightCredit, kStandardCredit}},
        {gamedata::GameMode::Normal, platform::RegionCode::A, false, {kLightCredit, kStandardCredit}},
        {gamedata::GameMode::Normal, platform::RegionCode::U, false, {kLightCredit, kStandardCredit}},
        {gamedata::GameMode::Normal,
         platform::RegionCode::A,
         true,
         {kLightVorlix, kStandardVorlix, kLightCredit, kStandardCredit}},
        // The narrower range of regions for the first modes with e-money is kept.
        {gamedata::GameMode::Friend, platform::RegionCode::U, true, {kLightVorlix, kStandardVorlix, kLightCredit}},
        {gamedata::GameMode::Friend,
         platform::RegionCode::Y,
         true,
         {kLightVorlix, kStandardVorlix, kLightCredit, kStandardCredit}},
        // Not a WLK cabinet.
        {gamedata::GameMode::SkillAnalyzer, platform::RegionCode::U, false, {kLightCredit}},
        {gamedata::GameMode::SkillAnalyzer, platform::RegionCode::A, true, {kLightVorlix, kLightCredit}},
        // A guest has no card.
        {gamedata::GameMode::Blaster, platform::RegionCode::A, false, {}},
        {gamedata::GameMode::PremiumTime, platform::RegionCode::U, false, {}},
        {gamedata::GameMode::PremiumTime, platform::RegionCode::U, true, {kPremiumTimeVorlix, kPremiumTimeCredit}},
        {gamedata::GameMode::MegamixBattle, platform::RegionCode::J, false, {kMegamixCredit}},
        {gamedata::GameMode::Reserved, platform::RegionCode::A, true, {}},
    };
    for (const Case& c : guest)
        EXPECT_EQ(GetPaymentKinds(c.mode, c.region, c.vorlix), c.expected) << static_cast<int>(c.mode);

    const Case member[] = {
        {gamedata::GameMode::Blaster, platform::RegionCode::U, false, {kBlasterCredit}},
        {gamedata::GameMode::Blaster, platform::RegionCode::J, false, {}},
        {gamedata::GameMode::Blaster, platform::RegionCode::Y, true, {kBlasterVorlix, kBlasterCredit}},
        {gamedata::GameMode::Blaster, platform::RegionCode::U, true, {kBlasterVorlix}},
        {gamedata::GameMode::PremiumTime, platform::RegionCode::K, false, {kPremiumTimeCredit}},
        {gamedata::GameMode::PremiumTime, platform::RegionCode::J, false, {}},
    };
    gamedata::GetPlayerInfo().hasCard = true;
    for (const Case& c : member)
        EXPECT_EQ(GetPaymentKinds(c.mode, c.region, c.vorlix), c.expected) << static_cast<int>(c.mode);

    gamedata::GameData<CCabinetSettingGameData>().coin.freePlay = true;
    EXPECT_EQ(GetPaymentKinds(gamedata::GameMode::Normal, platform::RegionCode::A, true),
              (ui::PaymentKinds{kLightCredit}));
    EXPECT_EQ(GetPaymentKinds(gamedata::GameMode::PremiumTime, platform::RegionCode::A, true), ui::PaymentKinds{});
    EXPECT_EQ(GetPayKindPrice(kLightCredit).price, 0U);
}

TEST_F(PayKindsTest, AnEMoneyConsumeThatIsNotAcceptedIsNeverBusyOrPaid) {
    // A print of five pieces is not sold: nothing is asked of the service, and the kind reads as failed.
    EXPECT_FALSE(ConsumePayment(kPrintVorlix, 5));
    EXPECT_EQ(GetConsumeStatus(kPrintVorlix), PayResult::Failed);
    EXPECT_EQ(GetConsumeStatus(kLightVorlix), PayResult::None);
    EXPECT_EQ(GetPayKindClass(0), PayClass::None);
    EXPECT_EQ(GetPayKindPrice(27).price, ui::PayKindPrice::kNoPrice);
}

TEST_F(PayKindsTest, OnlyAPlayPaidWithEMoneyAtPremiumPricesUsesUpAPremiumStart) {
    VirtualCoinSettings block;
    block.patterns[0].premiumStart = 1;
    block.patterns[0].serviceLimit = 3;
    const CoinSettings& coin = gamedata::GameData<CCabinetSettingGameData>().coin;
    // A Thursday morning inside the service window, and its afternoon after it.
    const std::uint32_t morning = zel_time_from_date({.year = 126, .day = 15, .hour = 8});
    const std::uint32_t afternoon = zel_time_from_date({.year = 126, .day = 15, .hour = 14});
    gamedata::ResetPremiumStartRemaining(block, morning);
    ASSERT_TRUE(ApplyVirtualCoinSettings(block, coin, morning));
    ASSERT_TRUE(PremiumStartActive());

    for (const PayKind kind : {kLightCredit, kPrintVorlix, kGeneratorVorlix, kNone})
        ui::CountPaidPlay(kind);
    EXPECT_EQ(PremiumStartRemaining(), 3);
    ui::CountPaidPlay(kLightVorlix);
    ui::CountPaidPlay(kMegamixVorlix);
    EXPECT_EQ(PremiumStartRemaining(), 1);

    ASSERT_TRUE(ApplyVirtualCoinSettings(block, coin, afternoon));
    ASSERT_FALSE(PremiumStartActive());
    ui::CountPaidPlay(kStandardVorlix);
    EXPECT_EQ(PremiumStartRemaining(), 1);
}

// A print paid with e-money is priced by its count of pieces, by an item of its own for each count and for each count
// with the premium option; a count that is not sold is priced as a single print.
TEST_F(PayKindsTest, APrintPaidWithEMoneyIsPricedByItsCount) {
    constexpr int kEnabledByte = 0, kFirstPriceByte = 4, kPricePerItem = 10;
    VirtualCoinOptionRecord options{};
    ASSERT_EQ(ulm_orbcoin_set_option(options), 0);
    EXPECT_EQ(GetPayKindPrice(kPrintVorlix, 1, false).price, 0U) << "e-money is not used";
    options[kEnabledByte] = 1;
    for (int item = UlmOrbcoinItem::kLightStart; item <= UlmOrbcoinItem::kGenerator; ++item)
        options[static_cast<std::size_t>(kFirstPriceByte + 2 * (item - 1))] =
            static_cast<std::uint8_t>(kPricePerItem * item);
    ASSERT_EQ(ulm_orbcoin_set_option(options), 0);
    const auto price = [](int item) { return static_cast<std::uint32_t>(kPricePerItem * item); };
    for (int count = 1; count <= 4; ++count) {
        EXPECT_EQ(GetPayKindPrice(kPrintVorlix, count, false).price, price(UlmOrbcoinItem::kPrint + count - 1))
            << count;
        EXPECT_EQ(GetPayKindPrice(kPrintVorlix, count, true).price, price(UlmOrbcoinItem::kPremiumPrint + count - 1))
            << count;
    }
    for (const int count : {0, 5})
        EXPECT_EQ(GetPayKindPrice(kPrintVorlix, count, false).price, price(UlmOrbcoinItem::kPrint)) << count;
}

// The odd kinds are paid with credit and the even ones with e-money, which a payment can always be asked for; a
// credit kind can be paid once its credits are in.
TEST_F(PayKindsTest, AKindIsPaidWithCreditOrEMoneyByItsNumber) {
    const struct {
        PayKind kind;
        PayClass payClass;
    } cases[] = {{kNone, PayClass::None},
                 {kLightCredit, PayClass::Credit},
                 {kLightVorlix, PayClass::Vorlix},
                 {kPrintCredit, PayClass::Credit},
                 {kWlkStandardCredit, PayClass::Credit},
                 {kWlkStandardVorlix, PayClass::Vorlix},
                 {kLast + 1, PayClass::None}};
    for (const auto& c : cases) {
        EXPECT_EQ(GetPayKindClass(c.kind), c.payClass) << c.kind;
        EXPECT_EQ(CanPayByCredit(c.kind), c.payClass == PayClass::Vorlix) << c.kind;
    }
    for (const PayKind kind : {kNone, kLast + 1}) {
        EXPECT_FALSE(ConsumePayment(kind)) << kind;
        EXPECT_EQ(GetConsumeStatus(kind), PayResult::None) << kind;
    }

    ASSERT_TRUE(SaveCoinSettings({}));
    const std::uint32_t price = GetPayKindPrice(kLightCredit).price;
    ASSERT_GT(price, 0U);
    // A credit counts once it is on the disc, a frame later.
    constexpr auto kFrame = std::chrono::milliseconds(16);
    for (std::uint32_t credit = 1; credit < price; ++credit)
        ulm_credit_service();
    zel::SleepFor(kFrame);
    EXPECT_FALSE(CanPayByCredit(kLightCredit));
    ulm_credit_service();
    EXPECT_FALSE(CanPayByCredit(kLightCredit));
    zel::SleepFor(kFrame);
    EXPECT_TRUE(CanPayByCredit(kLightCredit));
    EXPECT_FALSE(CanPayByCredit(kPrintCredit, 5)) << "a count that is not sold";
    ASSERT_TRUE(ConsumePayment(kLightCredit));
    EXPECT_EQ(GetConsumeStatus(kLightCredit), PayResult::Done);
    EXPECT_EQ(ulm_credit_get_status().credits, 0);
    EXPECT_FALSE(CanPayByCredit(kLightCredit));
    EXPECT_FALSE(ConsumePayment(kLightCredit));
    EXPECT_EQ(GetConsumeStatus(kLightCredit), PayResult::Short);
}

// A credit kind costs the price byte of its play type; a print that byte of its count of pieces, with the premium
// option and without, and a count that is not sold byte 8, that of a single print.
TEST_F(PayKindsTest, ACreditKindCostsThePriceOfItsPlayType) {
    CoinSettings coin;
    coin.cardPrint = 1;
    coin.premiumOption = 1;
    ASSERT_TRUE(SaveCoinSettings(coin));
    CreditOptionRecord record{};
    ASSERT_EQ(ulm_credit_get_option_blocking(record), 0);
    const auto byte = [&](int place) { return std::uint32_t{record[static_cast<std::size_t>(place)]}; };
    const struct {
        PayKind kind;
        int playType;
    } kinds[] = {
        {kStandardCredit, UlmPlayType::kStandardStart},       {kBlasterCredit, UlmPlayType::kBlasterStart},
        {kParadiseCredit, UlmPlayType::kParadiseStart},       {kPremiumTimeCredit, UlmPlayType::kPremiumTimeStart},
        {kMegamixCredit, UlmPlayType::kMegamixBattleStart},   {kArenaLightCredit, UlmPlayType::kArenaBattleStart},
        {kGeneratorCredit, UlmPlayType::kGenerator},          {kArenaStandardCredit, UlmPlayType::kStandardStart},
        {kSingleLightCredit, UlmPlayType::kArenaBattleStart}, {kSingleStandardCredit, UlmPlayType::kStandardStart},
        {kWlkStandardCredit, UlmPlayType::kStandardStart}};
    for (const auto& c : kinds) {
        const ui::PayKindPrice price = GetPayKindPrice(c.kind);
        EXPECT_EQ(price.price, byte(c.playType)) << c.kind;
        EXPECT_EQ(price.kind, c.kind);
        EXPECT_EQ(price.payClass, PayClass::Credit);
    }
    for (int count = 1; count <= 4; ++count) {
        ASSERT_NE(byte(UlmPlayType::kPrint + count - 1), byte(UlmPlayType::kPremiumPrint + count - 1));
        EXPECT_EQ(GetPayKindPrice(kPrintCredit, count, false).price, byte(UlmPlayType::kPrint + count - 1)) << count;
        EXPECT_EQ(GetPayKindPrice(kPrintCredit, count, true).price, byte(UlmPlayType::kPremiumPrint + count - 1))
            << count;
    }
    ASSERT_NE(byte(UlmPlayType::kPrint), byte(UlmPlayType::kPrint + 1));
    for (const int count : {0, 5})
        EXPECT_EQ(GetPayKindPrice(kPrintCredit, count, true).price, byte(UlmPlayType::kPrint)) << count;
}

/// A member checked in to the e-money service, whose light start costs `price` yen.
class PayKindsWithEMoney : public PayKindsTest {
protected:
    static constexpr int kMostPolls = 500;

    void CheckIn(int price) {
        SetRegion('J');
        ASSERT_EQ(ulm_orbcoin_set_option(
                      {1, 0, 0, 0, static_cast<std::uint8_t>(price & 0xFF), static_cast<std::uint8_t>(price >> 8)}),
                  0);
        ASSERT_EQ(test::ServiceRig::LogIn(), UlmCardStatus::Ok);
        ASSERT_EQ(ulm_orbcoin_checkin(test::ServiceRig::kCard, UlmCardKind::Vicinity, test::ServiceRig::kPin),
                  UlmOrbcoinResult::Done);
        ASSERT_EQ(test::ServiceRig::Await(ulm_orbcoin_query_checkin_status, UlmOrbcoinResult::Busy),
                  UlmOrbcoinResult::Done);
    }

    /// The status of the kind once it is no longer busy, polled once a frame; busy when it stays so.
    static PayResult AwaitStatus(PayKind kind) {
        PayResult result = GetConsumeStatus(kind);
        for (int poll = 0; poll < kMostPolls && result == PayResult::Busy; ++poll) {
            zel_thread_sleep(16);
            result = GetConsumeStatus(kind);
        }
        return result;
    }

    test::ServiceRig rig{sandbox};
};

// A consume that the service accepted reads as under way until the service has answered, then as what it answered,
// and stays so.
TEST_F(PayKindsWithEMoney, APaymentEndsInWhatTheServiceAnswers) {
    const struct {
        int price;
        PayResult result;
        int spent;
    } cases[] = {{1000, PayResult::Done, 1000}, {60000, PayResult::Short, 0}};
    for (const auto& c : cases) {
        CheckIn(c.price);
        const int balance = ulm_orbcoin_query_balance();
        ASSERT_GT(balance, 1000);
        ASSERT_TRUE(ConsumePayment(kLightVorlix)) << c.price;
        EXPECT_EQ(GetConsumeStatus(kStandardVorlix), PayResult::None);
        EXPECT_EQ(AwaitStatus(kLightVorlix), c.result) << c.price;
        EXPECT_EQ(GetConsumeStatus(kLightVorlix), c.result) << c.price;
        EXPECT_EQ(ulm_orbcoin_query_balance(), balance - c.spent) << c.price;
        ulm_orbcoin_checkout();
    }
    EXPECT_FALSE(ConsumePayment(kLightVorlix)) << "nobody is checked in";
    EXPECT_EQ(GetConsumeStatus(kLightVorlix), PayResult::Failed);
}

// A kind that the service gives no price is shown at 0: it cannot be chosen at that price nor charged, the service
// is not asked, and the balance stays.
TEST_F(PayKindsWithEMoney, AKindThatTheServiceGivesNoPriceIsNeitherOfferedNorCharged) {
    CheckIn(1000);
    const int balance = ulm_orbcoin_query_balance();
    EXPECT_TRUE(GetPayKindPrice(kLightVorlix).IsChargeable());
    EXPECT_TRUE(GetPayKindPrice(kLightCredit).IsChargeable());
    EXPECT_FALSE(GetPayKindPrice(kNone).IsChargeable());
    // Only the light start has its price in these options; without the enabled byte none has.
    const struct {
        VirtualCoinOptionRecord options;
        PayKind kind;
    } cases[] = {{{1, 0, 0, 0, 0xE8, 0x03}, kStandardVorlix},
                 {{1, 0, 0, 0, 0xE8, 0x03}, kGeneratorVorlix},
                 {{0, 0, 0, 0, 0xE8, 0x03}, kLightVorlix}};
    for (const auto& c : cases) {
        ASSERT_EQ(ulm_orbcoin_set_option(c.options), 0);
        const ui::PayKindPrice price = GetPayKindPrice(c.kind);
        EXPECT_EQ(price.price, 0U) << c.kind;
        EXPECT_FALSE(price.IsChargeable()) << c.kind;
        EXPECT_FALSE(ConsumePayment(c.kind)) << c.kind;
        EXPECT_EQ(AwaitStatus(c.kind), PayResult::Failed) << c.kind;
    }
    EXPECT_EQ(ulm_orbcoin_query_balance(), balance);
}

TEST(PayKinds, SomeKindsAreNotSoldInJapan) {
    EXPECT_FALSE(ui::IsPayKindSoldIn(kStandardCredit, platform::RegionCode::J));
    EXPECT_TRUE(ui::IsPayKindSoldIn(kStandardCredit, platform::RegionCode::K));
    EXPECT_TRUE(ui::IsPayKindSoldIn(kLightCredit, platform::RegionCode::J));
    EXPECT_FALSE(ui::IsPayKindSoldIn(0, platform::RegionCode::A));
}

}  // namespace
