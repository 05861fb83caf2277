#include <gmock/gmock.h>

#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_settings.h"
#include "scene/result/standard/zuda_rozud_popup.h"
#include "tests/support/game_data_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr int kEntry = 1;
constexpr int kNoMusic = -1;

class ZudaRozudResult : public test::GameDataTest {
protected:
    ZudaRozudResult() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }

    static int Music() { return GetZudaRozudEntry(kEntry)->musicId; }
    static void Deal(std::uint32_t points) {
        ASSERT_TRUE(gamedata::GetPlayerItems().SetItem(gamedata::ItemType::ZudaRozudDamage, kEntry, points));
    }
};

// The entry's thresholds: NOVICE at 1000 points worn away, ADVANCED 2500, EXHAUST 5000, MAXIMUM 10000. Its music is
// a standard one, open from the start.
TEST_F(ZudaRozudResult, DamageCrossingTwoThresholdsObtainsBothAndMakesTheLastTheCurrentChart) {
    Deal(4900);
    const ZudaRozudOutcome outcome = PlanZudaRozudOutcome(kEntry, 5200);
    EXPECT_EQ(outcome.total, 10000);
    EXPECT_EQ(outcome.remaining, 5100);
    EXPECT_EQ(outcome.damage, 5100);
    EXPECT_THAT(outcome.obtainedCharts, ElementsAre(gamedata::kChartExhaust, gamedata::kChartMaximum));

    BookZudaRozudOutcome(kEntry, outcome);
    EXPECT_EQ(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::ZudaRozudDamage, kEntry), 10000u);
    EXPECT_TRUE(IsChartUnlocked(Music(), gamedata::kChartMaximum));
    EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicId, Music());
    EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicType, gamedata::kChartMaximum);
    EXPECT_THAT(PlanZudaRozudOutcome(kEntry, 0).obtainedCharts, IsEmpty());
}

TEST_F(ZudaRozudResult, AThresholdReachedEarlierWithItsChartOpenIsNotObtainedAgain) {
    Deal(2600);
    EXPECT_THAT(PlanZudaRozudOutcome(kEntry, 2400).obtainedCharts, ElementsAre(gamedata::kChartExhaust));
}

TEST_F(ZudaRozudResult, APlayThatReachesNoThresholdOnlyWearsTheEntryDown) {
    Deal(100);
    gamedata::GetPlayerSettings().lastMusicId = kNoMusic;
    const ZudaRozudOutcome outcome = PlanZudaRozudOutcome(kEntry, 300);
    EXPECT_THAT(outcome.obtainedCharts, IsEmpty());
    BookZudaRozudOutcome(kEntry, outcome);
    EXPECT_EQ(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::ZudaRozudDamage, kEntry), 400u);
    EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicId, kNoMusic);
}

}  // namespace
