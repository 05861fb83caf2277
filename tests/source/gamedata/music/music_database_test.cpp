/*
 * Checks the music database from its XML to the answers that the game takes from it: entries
 * brought into range, overrides by the service, the offer of a chart, file paths, prices and
 * backgrounds. Tests of reading boot with XML built in place and look entries up by id or index.
 * Tests of single questions build a MusicInfoEntry by hand and need no boot. A level in an entry
 * is one below the level in the XML, with -1 for none.
 */
#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_background.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_paths.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/records/records_play_context.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/service/extend_game_data.h"
#include "platform/text/sjis.h"
#include "tests/support/game_data_fixture.h"

namespace {

using test::ChartXml;
using test::MusicXml;
using test::Xml;
using testing::ElementsAre;
using enum gamedata::LimitedType;

class MusicDatabase : public test::GameDataTest {
protected:
    static CMusicInfoGameData& Musics() { return gamedata::GameData<CMusicInfoGameData>(); }
    // Sends the nodes as one service answer. It replaces the answer before it and does not add to
    // it.
    void Override(const std::string& nodes) { Musics().ReadOverrides(Reply(Xml({{"music", nodes}}))); }
};

TEST_F(MusicDatabase, ReadsAnEntryAndBringsItIntoRange) {
    const std::string radar = Xml({{"notes", 50}, {"peak", 80}, {"one-hand", 80}, {"hand-trip", 10}});
    BootWithMusics(
        MusicXml(1,
                 Xml({{"title_name", "A[B]ー"_sjis},
                      {"label", "あいうえ"_sjis},
                      {"bpm_min", 15000},
                      {"bpm_max", 12000},
                      {"volume", 200},
                      {"genre", 0x203},
                      {"orv_ver", 3}}),
                 Xml("novice", {{"difnum", 1}, {"radar", radar}}) + ChartXml("advanced", 21, 0, -5) +
                     ChartXml("exhaust", 20, 2, 12000) + ChartXml("maximum", 0, 4)) +
        MusicXml(9001, Xml({{"version", 5}, {"demo_pri", -2}}), ChartXml("orvelle", 10) + ChartXml("novice", 1, 7)) +
        MusicXml(3072, ""));

    const MusicInfoEntry& music = *FindMusic(1);
    // 1 becomes 0 and 20 becomes 19; a level of 21, a level of 0 and an absent chart all give -1.
    EXPECT_THAT(music.level, ElementsAre(0, -1, 19, -1, -1));
    // A missing value reads as Unavailable, and so does the 7 of music 9001, whereas the 0 of the
    // advanced chart reads as UnlockRequired.
    EXPECT_THAT(music.limited, ElementsAre(Unavailable, UnlockRequired, UnlockRequired, Unavailable, CardPlayersOnly));
    // A price below the range becomes -2 and one above it 9999, which leaves -1 for a price that
    // was not given.
    EXPECT_THAT(music.price, ElementsAre(-1, -2, 9999, -1, -1));
    EXPECT_EQ(std::tuple(music.version, music.orv_ver, music.bg_no, music.demo_pri), std::tuple(5, -1, 3, 0));
    // A maximum below the minimum is raised to it, the volume stops at 64, and of genre 0x203 the
    // low bits, 3, remain.
    EXPECT_EQ(std::tuple(music.bpm_max, music.volume, music.genre), std::tuple(15000u, 64, 3u));
    EXPECT_EQ(music.display_title, "A[[B]ー"_sjis);  // The last character's second byte is a "[".
    // Cut between characters: four characters of two bytes become three, with no half character at
    // the end.
    EXPECT_EQ(music.label, "あいう"_sjis);
    // Radar values are stored a hundred times as large: 10 becomes 1000.
    EXPECT_EQ(music.radar[0].at(RadarAxis::HandTrip), 1000u);
    // One bit for each axis that has the highest value; peak and one-hand tie at 80. The absent
    // chart below has six equal axes and so gets all six bits.
    EXPECT_EQ(music.radar_strongest[0], 0b010010u);
    // The fourth-tier chart is left out: it reads as a chart without nodes.
    EXPECT_THAT(music.jacket_print, ElementsAre(-2, -2, -2, -2, -2));
    EXPECT_EQ(music.radar[3].size(), 6u);
    EXPECT_EQ(music.radar_strongest[3], 0b111111u);

    const MusicInfoEntry& tutorial = *FindMusic(9001);
    EXPECT_EQ(std::tuple(tutorial.version, tutorial.demo_pri, tutorial.level[3]), std::tuple(4, -2, -1));
    EXPECT_EQ(tutorial.limited[0], Unavailable);
    EXPECT_EQ(FindMusic(3072), nullptr);
    // The entry with the refused id 3072 keeps its place in the list, but with the id -1.
    EXPECT_EQ(Musics().GetMusicByIndex(2)->id, -1);
    EXPECT_EQ(Musics().GetMusicByIndex(3), nullptr);
}

// The boot's check reads the file on the background worker shortly before the game data is made.
TEST_F(MusicDatabase, TheFirstLoadTakesWhatTheCheckReadWhileTheFileIsUnchanged) {
    constexpr const char* kPath = "/vudo/others/music_db.xml";
    const auto put = [&](const char* title) {
        sandbox.Put(kPath, "<mdb>" + MusicXml(1, Xml({{"title_name", title}})) + "</mdb>");
    };
    // Boots anew on each call, so the title shows whether the copy read ahead or the file itself
    // was used.
    const auto titleNow = [] {
        Boot();
        return FindMusic(1) ? FindMusic(1)->display_title : "(none)";
    };
    put("Ink");
    const std::filesystem::path file = sandbox.HostPath(kPath);
    const std::filesystem::file_time_type written = std::filesystem::last_write_time(file);

    ASSERT_TRUE(CMusicInfoGameData::ReadMusicDbFileAhead());
    // Ash is as long as Ink, so once the old time is put back, neither size nor time gives the
    // change away.
    put("Ash");
    std::filesystem::last_write_time(file, written);
    EXPECT_EQ(titleNow(), "Ink") << "a file of the same size and time is taken for unchanged";
    EXPECT_EQ(titleNow(), "Ash") << "what was read ahead is taken once";

    ASSERT_TRUE(CMusicInfoGameData::ReadMusicDbFileAhead());
    // Quill is longer than Ash, so the size alone shows that the copy is out of date.
    put("Quill");
    EXPECT_EQ(titleNow(), "Quill") << "read again after a change";
    ASSERT_TRUE(CMusicInfoGameData::ReadMusicDbFileAhead());
    put("Ink");
    std::filesystem::last_write_time(file, written + std::chrono::seconds(1));
    EXPECT_EQ(titleNow(), "Ink") << "read again after a write that kept the size";
}

TEST_F(MusicDatabase, AnOverrideChangesOnlyWhatItNames) {
    BootWithMusics(MusicXml(1, Xml({{"title_name", "One"}, {"ascii", "one"}})) + MusicXml(2, "") + MusicXml(3, ""));
    // A copy from before the answer, so that the whole entry can be compared. The ascii name with
    // path parts and the title of 256 characters are refused, while the date from the same node is
    // taken.
    MusicInfoEntry expected = *FindMusic(1);
    expected.distribution_date = 20260101;
    const std::string chart = Xml({{"level", 7}, {"limited", 4}, {"radar", Xml({{"hand_trip", 9}})}});
    // An override names charts in capitals and the radar axis with an underscore. The charts node
    // belongs to the info before it, that of music 3. Music 99 is not in the database and is not
    // added.
    Override(Xml("info",
                 {{"music_id", 1}, {"date", 20260101}, {"ascii", "../../x"}, {"title_name", std::string(256, 'x')}}) +
             Xml("info", {{"music_id", 2}, {"version", 4}, {"NOVICE", chart}}) +
             Xml("info", {{"music_id", 2}, {"title_name", "[羽]"}}) + Xml("info", {{"music_id", 99}}) +
             Xml("info", {{"music_id", 3}}) + Xml("charts", {{"MAXIMUM", chart}}));

    EXPECT_EQ(*FindMusic(1), expected);
    EXPECT_EQ(FindMusic(99), nullptr);
    const MusicInfoEntry* second = Musics().GetMusicByIndex(1);
    EXPECT_EQ(std::tuple(second->version, second->level[0], second->limited[0]), std::tuple(4, 6, CardPlayersOnly));
    EXPECT_EQ(second->radar_strongest[0], 0b100000u);
    EXPECT_EQ(FindMusic(3)->level[4], 6);

    // A loader may hold an entry across the next answer; and the same answer again takes no more memory.
    const MusicInfoEntry* first = FindMusic(1);
    // This answer names music 1 alone, so music 2 falls back to the level from the XML. The entry
    // behind second stays alive with its old title, and music 1, overridden as before, keeps its
    // address.
    Override(Xml("info", {{"music_id", 1}, {"date", 20260101}}));
    EXPECT_EQ(FindMusic(2)->level[0], 0);
    EXPECT_EQ(second->display_title, "[[羽]"_sjis);
    EXPECT_EQ(FindMusic(1), first);
}

TEST_F(MusicDatabase, TheServiceAndTheCreditDecideHowAChartIsOffered) {
    struct OnlineBattle : gamedata::RecordsPlayContext {
        bool IsOnlineBattle() const override { return true; }
        bool IsTrackGeneratorReady() const override { return true; }
    } battle;
    const std::string charts = ChartXml("novice", 1) + ChartXml("advanced", 2, 1) + ChartXml("exhaust", 3);
    BootWithMusics(MusicXml(1, Xml({{"is_fixed", 1}, {"distribution_date", 20200101}}), charts) + MusicXml(1438, "") +
                   MusicXml(1259, Xml({{"is_fixed", 1}, {"distribution_date", 20210101}})));
    // Music 1259 has the later date but does not count towards it.
    EXPECT_EQ(Musics().GetNewestFixedDate(), 20200101u);
    const auto limit = [](int chart, int code) {
        return Xml("info", {{"music_id", 1}, {"music_type", chart}, {"limited", code}});
    };
    // Of two limits for one chart the later wins, so the novice ends at 1. A code of 0 is ignored,
    // which leaves the exhaust open, and a limit cannot open chart 4, which the music lacks.
    gamedata::GameData<CCommonGameData>().ReadCommon(
        Reply(Xml({{"music_limited", limit(0, 3) + limit(0, 1) + limit(1, 3) + limit(2, 0) + limit(4, 3)}})));
    const auto type = [](int musicId, int chart) { return GetChartLimitedType(*FindMusic(musicId), chart); };
    // The outer parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_THAT((std::array{type(1, 0), type(1, 1), type(1, 2), type(1, 4), type(1, -1), type(1438, 0), type(1259, 0)}),
                ElementsAre(Unavailable, Open, Open, Unavailable, Unavailable, Unavailable, Unavailable));

    gamedata::SetPlayContext(&battle);
    AddEventParam(EventSwitchId::DISABLED_MUSIC_IN_ARENA_ONLINE, "1");
    EXPECT_EQ(type(1, 2), Open);
    // The context and the event's list did not close the chart by themselves; it closes once the
    // credit is a Paradise start in a single battle. The same change puts 1438 and 1259 on offer.
    gamedata::GetCreditState() = {.gameMode = gamedata::GameMode::SingleBattle,
                                  .startType = gamedata::StartType::Paradise};
    EXPECT_THAT((std::array{type(1, 2), type(1438, 0), type(1259, 0)}), ElementsAre(Unavailable, Open, Open));
}

TEST_F(MusicDatabase, PathsPreferTheChartsOwnSound) {
    MusicInfoEntry music{.id = 12, .ascii = "abc"};
    const std::string stem = "/vudo/music/0012_abc/0012_abc";
    EXPECT_EQ(GetMusicChartPath(music, 2), stem + "_3e.nyl");
    EXPECT_EQ(GetMusicChartPath(music, 5), "");
    EXPECT_EQ(GetMusicSoundPath(music, 2), stem + ".wpk");
    // Each pass adds a file that ranks above those before it, so the loop runs from the lowest
    // preference to the highest. With none of them present, the answer is the plain .wpk.
    for (const char* ending : {".s3v", "_3e.wpk", "_3e.s3v"}) {
        sandbox.Put(stem + ending, "");
        sandbox.Put(stem + "_pre" + ending, "");
        EXPECT_EQ(GetMusicSoundPath(music, 2), stem + ending);
        EXPECT_EQ(GetMusicPreviewPath(music, 2), stem + "_pre" + ending);
    }
    sandbox.Put("/vudo/music/0012_abc/general_sampler_5m.s3p", "");
    // The sampler has no fallback: where the file is missing, the path is empty.
    EXPECT_EQ(GetMusicSamplerPath(music, 4), "/vudo/music/0012_abc/general_sampler_5m.s3p");
    EXPECT_EQ(GetMusicSamplerPath(music, 2), "");

    music.ascii = "x/../../../dev/nvram/a";
    EXPECT_EQ(GetMusicChartPath(music, 2) + GetMusicSoundPath(music, 2) + GetMusicPreviewPath(music, 2), "");
}

TEST_F(MusicDatabase, DefaultPricesGoByEditionAndLevel) {
    // The first tuple fixes the element type for the braces after it. The levels are stored ones,
    // and a level of -1 gives no price but -1.
    for (const auto& [version, level, price] :
         {std::tuple(2, 12, 120), {5, 17, 2000}, {0, 0, 10}, {0, 16, 70}, {0, 18, 3200}, {3, -1, -1}}) {
        MusicInfoEntry music{.version = version};
        music.level[1] = level;
        EXPECT_EQ(GetDefaultChartPrice(music, 1), price) << version << ' ' << level;
    }
}

TEST_F(MusicDatabase, AnswersQuestionsAboutAChart) {
    MusicInfoEntry music{.orv_ver = 4, .display_title = "xaBcxア"_sjis, .title_yomigana = "ｶﾞｷ"_sjis};
    music.max_exscore[0] = 3000;
    music.jacket_mask = {4, 3};
    music.illustrator = {"Ann", "Bo"};
    EXPECT_EQ(GetDifficultyType(music, 3), DifficultyKind::Tremin);
    // In thousandths, rounded down: 2999 of 3000 is 999.67 and gives 999. A score above the
    // maximum stops at 1000, and a chart without a maximum gives 0 instead of dividing by it.
    EXPECT_EQ(GetChartExScoreRate(music, 0, 2999), 999);
    EXPECT_EQ(GetChartExScoreRate(music, 0, 3100), 1000);
    EXPECT_EQ(GetChartExScoreRate(music, 1, 10), 0);
    EXPECT_EQ(GetChartRemainingExScore(music, 0, 2990), 10);
    // Ann is stored, yet with a jacket_mask of 4 the answer is a dash; with 3 the name comes
    // through.
    EXPECT_EQ(GetChartIllustrator(music, 0), "-");
    EXPECT_EQ(GetChartIllustrator(music, 1), "Bo");
    EXPECT_TRUE(ChartTitleContains(music, 0, "ABC") && ChartTitleContains(music, 0, ""));
    EXPECT_FALSE(ChartTitleContains(music, 0, "ヂ"_sjis));  // Differs from "ア" by the case of its second byte.
    EXPECT_TRUE(IsYomiganaInKanaRow(music, 1));
    EXPECT_FALSE(IsYomiganaInKanaRow(music, 0) || IsYomiganaInKanaRow(music, 10));
}

TEST_F(MusicDatabase, AShownLevelCountsFromOneAndIsZeroOutsideTheKnownRange) {
    MusicInfoEntry music;
    music.level = {0, 19, 20, gamedata::kNoLevel, 7};
    std::vector<int> shown;
    // Runs one past the last chart, which must give 0 as well.
    for (int chart = 0; chart <= gamedata::kChartCount; ++chart)
        shown.push_back(gamedata::GetShownChartLevel(music, chart));
    EXPECT_THAT(shown, ElementsAre(1, 20, 0, 0, 8, 0));
}

TEST_F(MusicDatabase, AMusicIsNewUntilSevenOnItsThirtiethDay) {
    const MusicInfoEntry music{.version = 5, .distribution_date = 20260301};
    // The fields count as in the C library's tm: years from 1900, and months from 0, so 2 is
    // March. The first of March is day one, which makes 30 March the thirtieth. The end itself is
    // already outside the period.
    const std::int64_t end = zel_time_from_date({.year = 126, .month = 2, .day = 30, .hour = 7});
    SetTime(end - 1);
    EXPECT_TRUE(IsMusicInPeriod(music));
    EXPECT_FALSE(IsMusicInPeriod({.version = 4, .distribution_date = 20260301}));
    SetTime(end);
    EXPECT_FALSE(IsMusicInPeriod(music));
}

TEST_F(MusicDatabase, AnEventChoosesTheBackgroundsFamily) {
    Boot();
    const auto announce = [this](int id, int bg, const char* musics, const char* mark = "") {
        gamedata::GameData<CExtendGameData>().ReadExtend(
            Reply(Xml({{"extend", Xml("info", {{"extend_type", 3},
                                               {"extend_id", id},
                                               {"param_num_1", 4},
                                               {"param_num_5", bg + 1},
                                               {"param_str_1", mark},
                                               {"param_str_4", musics}})}})));
    };
    const auto shown = [](int id, int bg) { return GetMusicBgNo({.id = id, .bg_no = bg}); };
    // Lists from several answers hold side by side, divided by commas, spaces or semicolons.
    // Numbers match whole, so music 120 is not touched by 1200 or 12001. For 1202, id 5 goes
    // before id 9, and the 200 of id 1 takes no effect.
    announce(9, 9, "1200,1201 1202");
    announce(5, 14, "12001;1202");
    announce(1, 200, "1202");
    EXPECT_THAT((std::array{shown(1202, 12), shown(1202, 50), shown(1200, 6), shown(1200, 2), shown(120, 12)}),
                ElementsAre(15, 14, 10, 10, 12));
    // Once the announcement marked "!" is in, 1202 is back at its own 12. The entry's own
    // background still matters for 1201: 12 becomes 4 and 37 becomes 8.
    announce(20, 4, "1201", "!");
    EXPECT_THAT((std::array{shown(1202, 12), shown(1201, 12), shown(1201, 37)}), ElementsAre(12, 4, 8));
}

TEST_F(MusicDatabase, LimitedGroupsMergeTheirBits) {
    Boot();
    // The last two digits are bits and the rest is the group. 1203 and 1244 meet in group 12: 44
    // is 32 + 8 + 4, the 32 does not come through, and 3 | 12 is 15. 1300 has no bits and leaves
    // no group.
    for (const int value : {4705, 1203, 1244, 1300})
        Musics().ApplyLimitedGroup(value);
    EXPECT_THAT(Musics().GetLimitedGroups(), ElementsAre(4731, 1215));
    // Bits of 0 remove the group that was there.
    Musics().ApplyLimitedGroup(4700);
    EXPECT_THAT(Musics().GetLimitedGroups(), ElementsAre(1215));
}

}  // namespace
