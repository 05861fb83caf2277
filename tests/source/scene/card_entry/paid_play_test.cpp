#include "scene/card_entry/mode_select/paid_play.h"

#include <gtest/gtest.h>

#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/zel/thread.h"
#include "host/zel/time.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/service_client_fixture.h"

namespace {

using namespace PayKinds;

class PaidPlay : public test::GameDataTest {
protected:
    PaidPlay() { Boot(); }
    static BookkeepingBlock& Book() { return gamedata::GameData<CCabinetSettingGameData>().book; }
};

// A play is counted as new or continued, and as a free first play, only while the bookkeeping is on; a kind that buys
// no play is counted all the same, and gives no start.
TEST_F(PaidPlay, ThePlayIsBookedAsNewContinuedOrFree) {
    const struct {
        bool enabled, continued, free;
        PayKind kind;
        std::uint32_t newPlays, continuedPlays, freePlays;
        std::optional<gamedata::StartType> start;
    } cases[] = {
        {true, false, false, kLightCredit, 1, 0, 0, gamedata::StartType::Light},
        {true, true, false, kStandardCredit, 0, 1, 0, gamedata::StartType::Standard},
        {true, false, true, kLightVorlix, 1, 0, 1, gamedata::StartType::Light},
        {true, false, false, kPrintVorlix, 1, 0, 0, std::nullopt},
        {false, true, true, kLightCredit, 0, 0, 0, gamedata::StartType::Light},
    };
    SetTime(1'800'000'000);
    for (const auto& c : cases) {
        Book() = {};
        Book().enabled = c.enabled;
        CreditState& credit = gamedata::GetCreditState();
        credit.continuePlay = c.continued;
        credit.freeFirstPlayActive = c.free;
        EXPECT_EQ(scene::BookPaidPlay(c.kind), c.start) << c.kind;
        const gamedata::BookkeepingTotals& totals = Book().totals;
        EXPECT_EQ(totals.newPlays, c.newPlays) << c.kind;
        EXPECT_EQ(totals.continuedPlays, c.continuedPlays) << c.kind;
        EXPECT_EQ(totals.freeFirstPlays, c.freePlays) << c.kind;
        const auto now = static_cast<std::uint32_t>(zel_time_now_msec(ZelClock::Own) / 1000);
        EXPECT_EQ(Book().playStart, c.enabled ? now : 0U) << c.kind;
    }
}

// Only a play paid with e-money uses up a discount play, and only while a discount runs; the count stays in its range.
TEST_F(PaidPlay, AnEMoneyPlayUsesUpADiscountPlay) {
    constexpr std::int32_t kOff = CreditState::kVorlixDiscountOff;
    const struct {
        PayKind kind;
        std::int32_t before, after;
    } cases[] = {
        {kLightVorlix, 3, 2},
        {kLightVorlix, 1, 0},
        {kLightVorlix, 0, 0},
        {kLightVorlix, kOff, kOff},
        {kLightVorlix, CreditState::kMostVorlixDiscountPlays + 5, CreditState::kMostVorlixDiscountPlays},
        {kLightCredit, 3, 3},
    };
    for (const auto& c : cases) {
        gamedata::GetCreditState().vorlixDiscountPlays = c.before;
        gamedata::GetPlayerInfo().paidWithVorlix = !(c.kind == kLightVorlix);
        scene::BookPaidPlay(c.kind);
        EXPECT_EQ(gamedata::GetCreditState().vorlixDiscountPlays, c.after) << c.kind << " " << c.before;
        EXPECT_EQ(gamedata::GetPlayerInfo().paidWithVorlix, c.kind == kLightVorlix) << c.kind;
    }
}

class PaidPlayCounters : public test::ServiceClientTest {
protected:
    /// The service's counters of starts and of free first plays, once they read `expected` or after five seconds: the
    /// counts come in on the service's own thread.
    std::string AwaitCounters(const std::string& expected) const {
        constexpr int kMostWaits = 300;
        std::string counters;
        for (int wait = 0; wait < kMostWaits && (counters = Counters()) != expected; ++wait)
            zel_thread_sleep(16);
        return counters;
    }
    std::string Counters() const {
        return rig.Ask(
            "SELECT group_concat(name || ' ' || count, ', ') FROM (SELECT * FROM counters WHERE name IN "
            "('/coin/game_s_free_first', '/coin/qxr_game_s_light', '/coin/qxr_game_s_standard') ORDER BY name)");
    }
};

// Each play counts its start with the service; a free first play counts as one too, but only when it is a light
// start.
TEST_F(PaidPlayCounters, EachStartIsCountedAndAFreeLightStartAsAFreeFirstPlay) {
    CreditState& credit = gamedata::GetCreditState();
    credit.freeFirstPlayActive = true;
    for (const PayKind kind : {kLightCredit, kStandardCredit, kStandardCredit})
        scene::BookPaidPlay(kind);
    credit.freeFirstPlayActive = false;
    scene::BookPaidPlay(kLightCredit);
    constexpr const char* kCounted = "/coin/game_s_free_first 1, /coin/qxr_game_s_light 2, /coin/qxr_game_s_standard 2";
    EXPECT_EQ(AwaitCounters(kCounted), kCounted);
}

}  // namespace
