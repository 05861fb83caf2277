#include "scene/music_select/model/start_chart.h"

#include <gtest/gtest.h>

#include "platform/text/sjis.h"

#include "gamedata/music/chart_availability.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

class StartChartTest : public test::MusicSelectTest {
protected:
    void SetUp() override {
        // 87 is played; 90 and 118 are locked until an in-credit unlock opens them.
        Start(Music(87, "ｱ"_sjis, {1, 5, 10, 15, 16}) + Music(90, "ｶ"_sjis, {2}, 2) + Music(118, "ｶｷ"_sjis, {3}, 2));
        InCreditUnlocks() = {
            {.musicId = 90,
             .chart = 0,
             .sourceMusicId = 87,
             .lowestSourceChart = 3,
             .minimumClear = kClear,
             .minimumGrade = kGrade},
            {.musicId = 118, .chart = 0, .sourceMusicId = 87, .minimumClear = kClear, .minimumGrade = kGrade},
        };
    }
    void TearDown() override { InCreditUnlocks().clear(); }

    static void Played(int chart, gamedata::ClearType clear, gamedata::ScoreGrade grade) {
        ChartRecord& record = Record(87, chart);
        record.clear1 = record.clear2 = record.clear3 = clear;
        record.grade1 = record.grade2 = record.grade3 = grade;
    }

    /// Which of the two targets music select opens for this visit.
    static std::pair<bool, bool> Opened() {
        ChooseStartChart(0);
        return {GetChartUnlockState(90, 0) == gamedata::UnlockState::Opened,
                GetChartUnlockState(118, 0) == gamedata::UnlockState::Opened};
    }

    static constexpr auto kClear = static_cast<std::uint32_t>(gamedata::ClearType::Complete);
    static constexpr auto kGrade = static_cast<std::uint32_t>(gamedata::ScoreGrade::A);
};

TEST_F(StartChartTest, OnlyTheExtraTrackOpensTheChartsOfItsConditions) {
    Played(2, gamedata::ClearType::ExcessiveComplete, gamedata::ScoreGrade::AA);
    // The first track of a credit opens nothing.
    EXPECT_EQ(Opened(), std::pair(false, false));

    StageRecord ended;
    ended.clearType = gamedata::ClearType::Complete;
    ended.endsCredit = true;
    gamedata::GetStageResults().AddStage(ended);
    // On the extra track EXHAUST counts for any chart, but not for the one that counts from chart 3 up.
    EXPECT_EQ(Opened(), std::pair(false, true));

    // A clear below the minimum, or a grade below it, is not enough; both met on chart 4 are.
    Played(4, gamedata::ClearType::Crash, gamedata::ScoreGrade::AAA);
    EXPECT_EQ(Opened().first, false);
    Played(4, gamedata::ClearType::Complete, gamedata::ScoreGrade::B);
    EXPECT_EQ(Opened().first, false);
    Played(4, gamedata::ClearType::Complete, gamedata::ScoreGrade::A);
    EXPECT_EQ(Opened(), std::pair(true, true));
}

TEST_F(StartChartTest, OpensTheFlaggedGenreForTheVisit) {
    std::string flagged = Music(120, "ｸ"_sjis, {4}, 2);
    flagged.insert(flagged.find("<info>") + std::string_view("<info>").size(), test::Xml({{"genre", 0x100}}));
    Start(flagged + Music(121, "ｹ"_sjis, {4}, 2));
    ChooseStartChart(0);
    EXPECT_EQ(GetChartUnlockState(120, 0), gamedata::UnlockState::Opened);
    EXPECT_EQ(GetChartUnlockState(121, 0), gamedata::UnlockState::Locked);
}

}  // namespace
}  // namespace MusicSelect
