/*
 * Runs scene::CheckGameData on the built data, either as it stands or with one file overwritten in
 * the sandbox, and compares the boot status, the log and the charts on offer with what that data
 * calls for. The file has to be in place before the check runs. One broken chart still lets the
 * boot pass, while an unusable music database or a lack of playable music fails it. The set of
 * unplayable charts outlives a check, so the fixture empties it after each test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/chart_faults.h"
#include "qz2d/packages/package_catalogue.h"
#include "scene/boot/game_data_check.h"
#include "tests/support/game_data_fixture.h"

namespace {

using test::Sandbox;

constexpr int kLanterns = 118;
constexpr int kLanternsExhaust = 2;
constexpr const char* kLanternsChart = "/vudo/music/0118_paper_lanterns/0118_paper_lanterns_3e.nyl";

// The leading slash is dropped because joining an absolute path would discard the folder before
// it. A file that cannot be opened gives an empty string, which the callers catch by asserting
// that a known piece of text is there.
std::string BuiltText(std::string_view path) {
    std::ifstream file(test::BuiltDataFolder() / std::string(path.substr(1)), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

class GameDataCheckTest : public test::GameDataTest {
protected:
    GameDataCheckTest() : GameDataTest(Sandbox::Data::Built) { qz2d::LoadLanguagePacks(platform::RegionCode::A); }
    ~GameDataCheckTest() override { gamedata::SetUnplayableCharts({}); }
};

TEST_F(GameDataCheckTest, EveryShippedChartPlays) {
    const BootItemStatus status = scene::CheckGameData();
    EXPECT_EQ(status.state, BootItemState::Ok) << status.message;
    EXPECT_FALSE(log.Contains("DataCheck")) << log.Lines().back();
}

TEST_F(GameDataCheckTest, ABrokenChartIsLoggedShownAndNotOffered) {
    std::string text = BuiltText(kLanternsChart);
    const std::string tempo = "001,01,00\t96.0000\t4";
    // Asserted first, since replace throws when it is given npos. Only the tempo changes, from
    // 96.0000 to -96; the tabs and the last field stay, so the tempo itself is the fault that gets
    // reported.
    ASSERT_NE(text.find(tempo), std::string::npos);
    sandbox.Put(kLanternsChart, text.replace(text.find(tempo), tempo.size(), "001,01,00\t-96\t4"));

    const BootItemStatus status = scene::CheckGameData();
    EXPECT_EQ(status.state, BootItemState::Passed);
    EXPECT_EQ(status.message, "NOT PLAYABLE: 0118_paper_lanterns_3e.nyl:10");
    EXPECT_TRUE(log.Contains(std::string(kLanternsChart) + "\" line 10 has tempo -96"));
    // The fault belongs to one chart: the next lower difficulty of the same song stays playable.
    EXPECT_FALSE(gamedata::IsChartPlayable(kLanterns, kLanternsExhaust));
    EXPECT_TRUE(gamedata::IsChartPlayable(kLanterns, kLanternsExhaust - 1));

    // Booted after the check, so that availability is judged with the faulty chart already marked.
    Boot();
    EXPECT_FALSE(IsChartAvailable(kLanterns, kLanternsExhaust));
    EXPECT_TRUE(IsChartAvailable(kLanterns, kLanternsExhaust - 1));
}

TEST_F(GameDataCheckTest, ABrokenMusicDatabaseIsNamedWithItsPlaceAndStopsTheBoot) {
    std::string nested;
    for (int i = 0; i < 100000; ++i)
        nested += "<a>";
    const struct {
        std::string database;
        const char* shown;
    } cases[] = {
        {"", "music_db.xml line 1: "},
        {"<mdb>\n<music id=\"118\">\n<info>", "music_db.xml line 3: "},
        {"<mdb>" + nested, "music_db.xml line 1: "},
        {"<other></other>", "music_db.xml has no mdb element"},
        {"<mdb></mdb>", "NO PLAYABLE MUSIC"},
    };
    for (const auto& c : cases) {
        sandbox.Put("/vudo/others/music_db.xml", c.database);
        const BootItemStatus status = scene::CheckGameData();
        EXPECT_EQ(status.state, BootItemState::Failed) << c.shown;
        EXPECT_TRUE(status.message.starts_with(c.shown)) << status.message;
        EXPECT_TRUE(log.Contains("so no coin is taken")) << c.shown;
    }
    // The status message has the bare file name, whereas the log gives the full path.
    sandbox.Put("/vudo/others/music_db.xml", "");
    scene::CheckGameData();
    EXPECT_TRUE(log.Contains("music database \"/vudo/others/music_db.xml\" line 1: ")) << log.Lines().back();
}

TEST_F(GameDataCheckTest, MusicWhoseChartsLeadNowhereStopsTheBootThoughTheGeneratedTrackIsListed) {
    std::string database = BuiltText("/vudo/others/music_db.xml");
    ASSERT_NE(database.find("<music id=\"1259\">"), std::string::npos);
    // Puts gone_ before each name, so that x becomes gone_x and its charts lead to no file. The
    // search resumes at at + 1, past the tag just handled; from at itself it would find the same
    // tag again without end.
    for (std::size_t at = database.find("<ascii>"); at != std::string::npos; at = database.find("<ascii>", at + 1))
        database.insert(at + std::string_view("<ascii>").size(), "gone_");
    sandbox.Put("/vudo/others/music_db.xml", database);

    const BootItemStatus status = scene::CheckGameData();
    EXPECT_EQ(status.state, BootItemState::Failed);
    EXPECT_EQ(status.message, "NO PLAYABLE MUSIC");
    EXPECT_TRUE(log.Contains("no music can be played, so no coin is taken"));
}

}  // namespace
