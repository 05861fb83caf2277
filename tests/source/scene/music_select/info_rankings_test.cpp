/*
 * Turns short result strings into a rival reply, loads it and checks the rows that the information
 * panel would show. SetRivals has to run before DecideInfoRankings, because the rows come from the
 * comparison built at its end. The rival data is shared between calls, so it is reset each time.
 */
#include "scene/music_select/model/info_rankings.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gamedata/player/rival_game_data.h"
#include "platform/text/sjis.h"
#include "tests/source/scene/music_select/music_select_fixture.h"

namespace MusicSelect {
namespace {

class InfoRankingsTest : public test::MusicSelectTest {
protected:
    InfoRankingsTest() { Start(Music(87, "ｱ"_sjis, {1})); }

    /// Score, EX score, clear and grade of the chart 87 NOVICE.
    void SetRivals(std::initializer_list<std::string> results) {
        CRivalGameData& rivals = gamedata::GameData<CRivalGameData>();
        rivals.Reset();
        std::string xml;
        int no = 1;
        for (const std::string& result : results) {
            xml += test::Xml("rival", {{"no", no},
                                       {"name", "RIVAL" + std::to_string(no)},
                                       {"music", test::Xml({{"param", "87 0 " + result}})}});
            ++no;
        }
        // With no rivals the reply is left out, but the comparison is still built, so it reflects
        // the emptied data and not the rivals of the case before.
        if (results.size() != 0) {
            // A failure here leaves this helper alone and skips the comparison; the calling test
            // runs on.
            ASSERT_TRUE(rivals.ReadLoadRivalReply(Reply(xml)));
        }
        rivals.BuildComparison();
    }
};

// With at least one rival, one row more than the number of rivals is shown, the extra one being
// the player's own: two rivals fill rows 0 to 2. Without rivals the own line is hidden as well.
TEST_F(InfoRankingsTest, ShowsTheOwnLineWithTheFirstRivalAndARowForEach) {
    const struct {
        std::initializer_list<std::string> rivals;
        std::array<bool, 4> shown;
    } cases[] = {
        {{}, {false, false, false, false}},
        {{"900 30 2 3"}, {true, true, false, false}},
        {{"900 30 2 3", "800 20 1 2"}, {true, true, true, false}},
        {{"900 30 2 3", "800 20 1 2", "700 10 1 1"}, {true, true, true, true}},
    };
    for (const auto& c : cases) {
        SetRivals(c.rivals);
        const InfoRankings rankings = DecideInfoRankings({87, 0}, false);
        for (std::size_t row = 0; row < c.shown.size(); ++row)
            EXPECT_EQ(rankings.rivals[row].shown, c.shown[row]) << c.rivals.size() << " rivals, row " << row;
    }
}

TEST_F(InfoRankingsTest, ShowsEitherScoreAsThePlayerAsks) {
    SetRivals({"900 30 2 3"});
    const auto rival = [](const InfoRankings& rankings) {
        // The row is looked up by name because its position depends on the ranking. The result is
        // dereferenced unchecked, so a rival must have been set first.
        return *std::ranges::find(rankings.rivals, "RIVAL1", &InfoRankings::Row::name);
    };
    const InfoRankings::Row plain = rival(DecideInfoRankings({87, 0}, false));
    EXPECT_EQ(plain.score, 900);
    EXPECT_EQ(plain.exScore, 30);
    EXPECT_EQ(plain.clear, 2);
    EXPECT_FALSE(plain.own);
    // With the flag set, the score column carries the EX score, 30 in place of 900.
    EXPECT_EQ(rival(DecideInfoRankings({87, 0}, true)).score, 30);

    // Without the service's top scores there is no top and no average.
    const InfoRankings rankings = DecideInfoRankings({87, 0}, true);
    EXPECT_TRUE(rankings.ex);
    EXPECT_EQ(rankings.area.name, "");
    EXPECT_FALSE(rankings.areaTopIsOwn);
    EXPECT_FALSE(rankings.averageShown);
    EXPECT_EQ(rankings.averageScore, 0);
}

}  // namespace
}  // namespace MusicSelect
