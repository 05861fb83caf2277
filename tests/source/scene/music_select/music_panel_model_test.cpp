/*
 * Checks what a tile of the music list shows, without any graphics. DecideMusicPanel reads the
 * music data, the chart's record and the player's class, and gives nothing for a music that the
 * data lacks. The locks come from the record's flags by the rules that DecidePanelLocks is tested
 * for on its own, and DecidePanelClear chooses the clear mark and the grade separately. The tests
 * change live records between calls, and the next call has to see the change.
 */
#include "scene/music_select/model/music_panel_model.h"

#include <gtest/gtest.h>

#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/chart_record.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_info.h"
#include "platform/text/sjis.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

using namespace LockFlag;

TEST(MusicPanelLocks, FollowTheChartsLockFlags) {
    using Icon = PanelLockIcon;
    using Sign = PanelShopSign;
    using Line = PanelLimitLine;
    // Where two flags meet, a pending condition takes the icon from a sale but leaves its sign,
    // and a sale takes the icon and the sign from a stage limit but leaves the line. An empty
    // value is an open tile.
    const struct {
        std::uint32_t flags;
        bool restricted;
        PanelLocks expected;
    } cases[] = {
        {0, false, {}},
        {kForSale, false, {Icon::ForSale, Sign::Lock, Line::None, true}},
        {kConditionPending | kForSale, false, {Icon::Condition, Sign::Lock, Line::None, true}},
        {kOpensAtStage1, false, {Icon::Limited, Sign::Limit, Line::FromSecondTrack, true}},
        {kOpensAtStage2, false, {Icon::Limited, Sign::Limit, Line::OnFinalTrack, true}},
        // A chart for sale that is also limited says both.
        {kOpensAtStage1 | kForSale, false, {Icon::ForSale, Sign::Lock, Line::FromSecondTrack, true}},
        // Any other lock shows the plain lock and no sign.
        {kNeedsCard, false, {Icon::Limited, Sign::None, Line::None, true}},
        {kLocked, false, {Icon::Limited, Sign::None, Line::None, true}},
        // A restricted list shows every chart open.
        {kForSale | kOpensAtStage2, true, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecidePanelLocks(c.flags, c.restricted), c.expected) << std::hex << c.flags << " " << c.restricted;
}

class MusicPanelModelTest : public test::MusicSelectTest {};

TEST_F(MusicPanelModelTest, ReadsTheTileFromTheDataAndTheRecord) {
    Start(Music(87, "ｱ"_sjis, {1, 5}) + Music(gamedata::kParadiseMusicId, "ｶ"_sjis, {20}));
    ChartSelection missing;
    missing.musicId = 88;
    missing.chart = 0;
    EXPECT_FALSE(DecideMusicPanel(missing, false)) << "a music that the data lacks";

    const std::optional<MusicPanelModel> advanced = DecideMusicPanel({87, 1}, false);
    // Stops the test here if there is no tile, since the lines below dereference it.
    ASSERT_TRUE(advanced);
    EXPECT_EQ(advanced->level, 5);
    EXPECT_FALSE(advanced->levelUnknown);
    EXPECT_EQ(advanced->title, "Song 87");
    EXPECT_FALSE(advanced->weeklyEnd);

    // A reference to the live record, so each change below reaches the next decision without
    // booting again.
    ChartRecord& record = Record(87, 1);
    // The flags count only while the chart is not free, so this has to be false for the limit to
    // show.
    record.free = false;
    record.lockFlags = kOpensAtStage2;
    EXPECT_EQ(DecideMusicPanel({87, 1}, false)->locks.limit, PanelLimitLine::OnFinalTrack);
    EXPECT_EQ(DecideMusicPanel({87, 1}, true)->locks, PanelLocks{});
    record.free = true;
    EXPECT_EQ(DecideMusicPanel({87, 1}, false)->locks, PanelLocks{}) << "a free chart is open whatever its flags";

    // The data gives this music level 20, yet the tile marks the level as unknown: the music's id
    // decides, not its level.
    EXPECT_TRUE(DecideMusicPanel({gamedata::kParadiseMusicId, 0}, false)->levelUnknown);
}

TEST_F(MusicPanelModelTest, ATileWithoutAChartShowsNoLevel) {
    // A priced chart beside it, so that a read past the levels would show a number.
    Start(test::MusicXml(87, test::Xml({{"title_name", "Song 87"}, {"title_yomigana", "ｱ"_sjis}, {"version", 6}}),
                         test::Xml("advanced", {{"difnum", 5}, {"limited", 3}, {"price", 7}})));
    // The music exists, so there is a tile even without a chart; only its level falls back to 0.
    const std::optional<MusicPanelModel> none = DecideMusicPanel({87, gamedata::kNoChart}, false);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->level, 0);
}

TEST_F(MusicPanelModelTest, OnlyTheTenClassesHaveAnIcon) {
    Start(Music(87, "ｱ"_sjis, {1}));
    // The icon's number is the class plus one in two digits: 0 gives s01 and 9 gives s10. 10 is
    // the first value past the end, and 0xFFFFFFFF would be -1 if it were read as signed.
    const struct {
        std::uint32_t kelvanceClass;
        std::optional<std::string> icon;
    } cases[] = {{0, "em6_s01_i_orb"}, {9, "em6_s10_i_orb"}, {10, std::nullopt}, {0xFFFFFFFF, std::nullopt}};
    for (const auto& c : cases) {
        gamedata::GetPlayerInfo().kelvanceClass = c.kelvanceClass;
        EXPECT_EQ(DecideMusicPanel({87, 0}, false)->classIcon, c.icon) << c.kelvanceClass;
    }
}

TEST_F(MusicPanelModelTest, TheMarkAndGradeComeFromTheTilesOwnRecord) {
    Start(Music(87, "ｱ"_sjis, {1, 5}) + Music(gamedata::kGeneratedMusicId, "ｲ"_sjis, {1}));
    // The three results hold different values, so that each expected pair shows which one was
    // read. A plain tile takes the mark from clear2 and the grade from grade1, while a cross-link
    // tile takes both from the third result.
    ChartRecord& record = Record(87, 1);
    record.clear1 = gamedata::ClearType::Crash;
    record.grade1 = gamedata::ScoreGrade::B;
    record.clear2 = gamedata::ClearType::Complete;
    record.grade3 = gamedata::ScoreGrade::AAA;
    record.clear3 = gamedata::ClearType::UltimateChain;
    const auto mix = gamedata::GameData<CAutomationRecordGameData>().GetRecord(MixKey{4711});
    mix->values[AutomaRecordData::kClearMark] = 3;
    mix->values[AutomaRecordData::kGrade] = 7;
    // Neither value is in range: the mark 9 comes out as 5 and the grade -2 as 0.
    const auto outOfRange = gamedata::GameData<CAutomationRecordGameData>().GetRecord(MixKey{4712});
    outOfRange->values[AutomaRecordData::kClearMark] = 9;
    outOfRange->values[AutomaRecordData::kGrade] = -2;

    // Chart 0 of 87 has no result, and a generated track without a mix key has no record to look
    // up; both give the empty value.
    const struct {
        ChartSelection chart;
        bool crossLink;
        PanelClear expected;
    } cases[] = {
        {{87, 1}, false, {static_cast<int>(record.clear2), static_cast<int>(record.grade1)}},
        {{87, 1}, true, {static_cast<int>(record.clear3), static_cast<int>(record.grade3)}},
        {{87, 0}, false, {}},
        // A generated track has no chart record: its own record holds what it reached.
        {{gamedata::kGeneratedMusicId, 0, MixKey{4711}}, false, {3, 7}},
        {{gamedata::kGeneratedMusicId, 0, MixKey{4712}}, false, {5, 0}},
        {{gamedata::kGeneratedMusicId, 0}, false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecidePanelClear(c.chart, c.crossLink), c.expected) << c.chart.musicId << " " << c.crossLink;
}

}  // namespace
}  // namespace MusicSelect
