/*
 * Checks how a play's damage to an entry turns into charts, in two steps: PlanZudaRozudOutcome
 * works out a result from the worn points and the player's charts, and BookZudaRozudOutcome then
 * writes it to the items, the charts and the music select. The tests set the worn points with
 * Deal, plan, and book only where stored state is what they check. The fixture boots the built
 * game data, and the numbers expected of kEntry depend on that data.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <tuple>

#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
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
        // SetItem replaces the worn total and does not add to it, so a test can call this again to
        // start over. A failing ASSERT leaves only this helper, and the test goes on.
        ASSERT_TRUE(gamedata::GetPlayerItems().SetItem(gamedata::ItemType::ZudaRozudDamage, kEntry, points));
    }
};

// The entry's thresholds: NOVICE at 1000 points worn away, ADVANCED 2500, EXHAUST 5000, MAXIMUM 10000. Its music is
// a standard one, open from the start.
TEST_F(ZudaRozudResult, DamageCrossingTwoThresholdsObtainsBothAndMakesTheLastTheCurrentChart) {
    // 4900 + 5200 would be 10100, but the damage is cut to the 5100 that remain of 10000. NOVICE
    // and ADVANCED lie below 4900 and their charts are open, so the list starts at EXHAUST. It
    // rises by threshold, so its last chart is the one booked.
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
    // Once booked, the charts are the player's, so planning again gives none of them a second
    // time.
    EXPECT_THAT(PlanZudaRozudOutcome(kEntry, 0).obtainedCharts, IsEmpty());
}

TEST_F(ZudaRozudResult, AThresholdReachedEarlierWithItsChartOpenIsNotObtainedAgain) {
    // 2600 + 2400 is exactly 5000, so a threshold counts as reached when the points equal it.
    Deal(2600);
    EXPECT_THAT(PlanZudaRozudOutcome(kEntry, 2400).obtainedCharts, ElementsAre(gamedata::kChartExhaust));
}

// A threshold reached before this play gives its chart again until the chart is the player's: one that is open only
// for a while is given for good, or the entry could be worn out with the chart never given.
TEST_F(ZudaRozudResult, AThresholdReachedEarlierGivesItsChartAgainUntilItIsThePlayers) {
    using enum gamedata::UnlockState;
    // The first chart that an entry gives and that is not open to every player anyway.
    int entry = 0, chart = 0, threshold = 0;
    // Entry 0 stands for not found, which keeps the first hit and lets the assertion below catch
    // data with no such chart. An id without a row or a music goes through an empty list.
    for (int id = gamedata::kFirstZudaRozudEntry; id < gamedata::kZudaRozudEntryCount && entry == 0; ++id) {
        const ZudaRozudEntry* row = GetZudaRozudEntry(id);
        const MusicInfoEntry* music = row ? FindMusic(row->musicId) : nullptr;
        for (const auto& [slot, points] : music ? row->hitPoints : decltype(row->hitPoints){}) {
            if (entry == 0 && GetChartLimitedType(*music, slot) != gamedata::LimitedType::Open)
                std::tie(entry, chart, threshold) = std::tuple{id, slot, points};
        }
    }
    ASSERT_NE(entry, 0);
    const int musicId = GetZudaRozudEntry(entry)->musicId;
    // The worn points sit exactly on the threshold and the plan below adds 0, so the chart can
    // come only from a threshold reached earlier.
    ASSERT_TRUE(gamedata::GetPlayerItems().SetItem(gamedata::ItemType::ZudaRozudDamage, entry,
                                                   static_cast<std::uint32_t>(threshold)));
    const struct {
        gamedata::UnlockState state;
        std::uint32_t lockFlags;
        bool obtained;
        const char* why;
    } cases[] = {
        {Unlocked, 0, false, "the player's"},
        {Opened, 0, true, "open for a while"},
        {Unlocked, LockFlag::kNeedsCard, true, "the player's, but not without a card"},
        {Locked, LockFlag::kLocked, true, "locked"},
    };
    for (const auto& [state, lockFlags, obtained, why] : cases) {
        ChartRecord* record = gamedata::GameData<CMusicRecordGameData>().GetChartRecord(musicId, chart);
        ASSERT_NE(record, nullptr);
        record->free = false;
        record->unlockState = state;
        record->lockFlags = lockFlags;
        const std::vector<int> charts = PlanZudaRozudOutcome(entry, 0).obtainedCharts;
        // Counts this one chart, since other thresholds of the same entry may give theirs in the
        // same plan.
        EXPECT_EQ(std::ranges::count(charts, chart), obtained ? 1 : 0) << why;
    }
}

TEST_F(ZudaRozudResult, APlayThatReachesNoThresholdOnlyWearsTheEntryDown) {
    Deal(100);
    // A marker that booking would overwrite if it chose a music: 100 + 300 is 400, short of the
    // first threshold at 1000.
    gamedata::GetPlayerSettings().lastMusicId = kNoMusic;
    const ZudaRozudOutcome outcome = PlanZudaRozudOutcome(kEntry, 300);
    EXPECT_THAT(outcome.obtainedCharts, IsEmpty());
    BookZudaRozudOutcome(kEntry, outcome);
    EXPECT_EQ(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::ZudaRozudDamage, kEntry), 400u);
    EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicId, kNoMusic);
}

// What a play books: the points it wore away, and the last chart obtained as the one the music select opens on.
TEST_F(ZudaRozudResult, APlayBooksItsOwnDamageAndOpensOnTheLastChartItObtained) {
    const struct {
        std::uint32_t dealt;
        int damage;
        std::uint32_t wornAfter;
        int lastMusicType;  ///< kNoMusic: the music select's choice is left as it was.
        const char* why;
    } cases[] = {
        {100, 0, 100, kNoMusic, "a play that wore nothing away"},
        {900, 100, 1000, gamedata::kChartNovice, "the first threshold, chart 0"},
    };
    for (const auto& [dealt, damage, wornAfter, lastMusicType, why] : cases) {
        Deal(dealt);
        gamedata::GetPlayerSettings().lastMusicId = kNoMusic;
        // Set to another chart first, since the second case expects chart 0 and a leftover 0 would
        // pass unnoticed.
        gamedata::GetPlayerSettings().lastMusicType = gamedata::kChartMaximum;
        const ZudaRozudOutcome outcome = PlanZudaRozudOutcome(kEntry, damage);
        EXPECT_EQ(outcome.damage, damage) << why;
        BookZudaRozudOutcome(kEntry, outcome);
        EXPECT_EQ(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::ZudaRozudDamage, kEntry), wornAfter)
            << why;
        if (lastMusicType == kNoMusic) {
            EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicId, kNoMusic) << why;
        } else {
            EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicId, Music()) << why;
            EXPECT_EQ(gamedata::GetPlayerSettings().lastMusicType, lastMusicType) << why;
        }
    }
}

}  // namespace
