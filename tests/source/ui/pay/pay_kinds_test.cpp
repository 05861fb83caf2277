#include <gtest/gtest.h>

#include "gamedata/player/player_info.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/virtual_coin_settings.h"
#include "host/ulm/options.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/time.h"
#include "tests/support/game_data_fixture.h"
#include "ui/pay/pay_kinds.h"

namespace {

using namespace PayKinds;

class PayKindsTest : public test::GameDataTest {
protected:
    PayKindsTest() { Boot(); }
};

TEST_F(PayKindsTest, OffersTheKindsOfTheModeRegionAndPlayer) {
    const struct {
        gamedata::GameMode mode;
        platform::RegionCode region;
        bool vorlix;
        ui::PaymentKinds expected;
    } cases[] = {
        {gamedata::GameMode::Normal, platform::RegionCode::J, false, {kLightCredit}},
        {gamedata::GameMode::Normal, platform::RegionCode::A, false, {kLightCredit, kStandardCredit}},
        {gamedata::GameMode::Normal,
         platform::RegionCode::A,
         true,
         {kLightVorlix, kStandardVorlix, kLightCredit, kStandardCredit}},
        // The narrower range of regions for the first modes with e-money is kept.
        {gamedata::GameMode::Friend, platform::RegionCode::U, true, {kLightVorlix, kStandardVorlix, kLightCredit}},
        {gamedata::GameMode::Blaster, platform::RegionCode::A, false, {}},  // a guest has no card
        {gamedata::GameMode::MegamixBattle, platform::RegionCode::J, false, {kMegamixCredit}},
        {gamedata::GameMode::Reserved, platform::RegionCode::A, true, {}},
    };
    for (const auto& c : cases)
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

TEST(PayKinds, SomeKindsAreNotSoldInJapan) {
    EXPECT_FALSE(ui::IsPayKindSoldIn(kStandardCredit, platform::RegionCode::J));
    EXPECT_TRUE(ui::IsPayKindSoldIn(kStandardCredit, platform::RegionCode::K));
    EXPECT_TRUE(ui::IsPayKindSoldIn(kLightCredit, platform::RegionCode::J));
    EXPECT_FALSE(ui::IsPayKindSoldIn(0, platform::RegionCode::A));
}

}  // namespace
