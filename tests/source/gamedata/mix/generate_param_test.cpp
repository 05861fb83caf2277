/*
 * Checks the text form of a mix's parameters and the values worked out from a stored mix. The
 * first test writes parameters and reads them back, then reads incomplete text; the second boots a
 * one-song database and takes a mix from a service reply.
 */
#include "gamedata/mix/automa_music_data.h"
#include "gamedata/music/music_info_game_data.h"
#include "tests/support/game_data_fixture.h"

namespace {

GenerateParam Read(std::string_view text) {
    GenerateParam param;
    ReadGenerateParam(text, param);
    return param;
}

TEST(GenerateParam, IsOneLineWithDatedVersions) {
    EXPECT_EQ(WriteGenerateParam({}), R"({ "dbVer" : "20191217", "gene" : { "params" : "", "ver" : "20220622" }, )"
                                      R"("musics" : [], "nyldj" : { "params" : "", "ver" : "20220628" } })");
    const GenerateParam param{{{202, 4}, {101, 3}}, {1001, R"({"a/b":1})"}, {1, "x"}, 20};
    EXPECT_EQ(Read(WriteGenerateParam(param)), param);
    EXPECT_EQ(Read(WriteGenerateParam({.gene = {1002}})).gene.version, 0u);
    // Missing versions read as 0, not as the dates that a default object is written with.
    EXPECT_EQ(Read("{}"), (GenerateParam{{}, {0}, {0}, 0}));
    // An id given as a string is not taken as a number and reads as -1; a missing chart reads as
    // 6.
    EXPECT_EQ(Read(R"({"musics":[{"id":"101"}]})").musics.at(0), (GenerateParam::Music{-1, 6}));
}

using StoredMix = test::GameDataTest;

TEST_F(StoredMix, TakesItsLevelFromItsKnownSources) {
    BootWithMusics(test::MusicXml(1, "", test::ChartXml("novice", 12) + test::ChartXml("exhaust", 18)));
    // Music 9 is unknown and music 1 has no chart 5, so neither adds a level and the highest is
    // 18. The greatest source difficulty still counts that chart 5.
    const std::string param = WriteGenerateParam({.musics = {{1, 0}, {1, 2}, {1, 5}, {9, 4}}});
    const AutomaMusicData mix = ReadAutomaMusicData(Reply(test::Xml(
        {{"generate_param", param}, {"mix_code", "ABCDEFGHI"}, {"mix_name", std::string(1022, 'a') + "あ"}})));
    const auto& musics = gamedata::GameData<CMusicInfoGameData>();
    EXPECT_EQ(GetMixLevel(mix, musics), 18);
    EXPECT_EQ(GetMixLevel({}, musics), 1);
    EXPECT_EQ(gamedata::GetGeneratedMusicLevel(mix.generate_param, &musics), 18);
    EXPECT_EQ(gamedata::GetGeneratedMusicLevel(mix.generate_param, nullptr), 1);
    EXPECT_EQ(GetMaxSourceDifficulty(mix), 5);
    EXPECT_EQ(GetFormattedMixCode(mix), "ABCD-EFGH-I");
    // The multi-byte character at the end does not fit and is dropped whole.
    EXPECT_EQ(mix.mix_name, std::string(1022, 'a'));
}

}  // namespace
