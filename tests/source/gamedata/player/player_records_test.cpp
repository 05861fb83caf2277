/*
 * Covers what the game keeps about a player: profile, items, parameters, settings, rivals and
 * mixes. The usual path is a load reply read into a record, a change made through the record or a
 * helper, and a save request whose nodes are compared. Several records save only what changed
 * since the load, so the order of these steps matters. The records are shared through the
 * registry, and a reset of all game data has to clear a member's values before the next player.
 * Damaged values are brought to a default or a limit, and in several cases the log must say so.
 */
#include <gmock/gmock.h>

#include <limits>
#include <string>

#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_param_game_data.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/player/rival_game_data.h"
#include "gamedata/progress/music_filters.h"
#include "gamedata/records/records_play_context.h"
#include "gamedata/switches/event_params.h"
#include "platform/text/sjis.h"
#include "tests/support/fake_devices.h"
#include "tests/support/game_data_fixture.h"

namespace {

using test::Xml;
using testing::ElementsAre;

class PlayerRecords : public test::GameDataTest {
protected:
    // The card file is written before the boot, which makes the game data. The two dates are a day
    // apart with the fixture's clock between them, so card 5001 is already out and 5002 is not.
    PlayerRecords() {
        const auto card = [](int id, int date) {
            return "<card id='" + std::to_string(id) + "'>" +
                   Xml("info", {{"texture", "ap"}, {"distribution_date", date}, {"is_default", 1}}) + "</card>";
        };
        sandbox.Put("/data/others/appeal_card.xml",
                    Xml({{"appeal_card_data", card(5001, 20260115) + card(5002, 20260116)}}));
        BootWithMusics(test::MusicXml(87, "") + test::MusicXml(88, "", test::ChartXml("novice", 1, 1)));
    }

    // One item node in the service's form, used for owned items, cloud items and presents alike.
    static std::string Item(int type, int id, int param) {
        return Xml("info", {{"type", type}, {"id", id}, {"param", param}});
    }

    // The result starts with music, chart, score, second score and clear, divided by spaces.
    static std::string Rival(int no, const std::string& result) {
        return Xml("rival", {{"no", no}, {"name", "RIVAL"}, {"music", Xml({{"param", result}})}});
    }

    template <class Record>
    platform::PropertyNode Save() {
        // An empty node serves as the request, so whatever a test finds in it was written by this
        // record. A refused write fails the test but still returns the node.
        const platform::PropertyNode request = Reply("");
        EXPECT_TRUE(gamedata::GameData<Record>().WriteSaveRequest(request));
        return request;
    }
};

TEST_F(PlayerRecords, ProfileIsReadAsFarAsItsResultAllows) {
    auto& record = gamedata::GameData<CPlayerInfoGameData>();
    const std::string profile = Xml({{"name", "TOOLONGNAME"},
                                     {"code", "1234-5678"},
                                     {"support_team_id", 3},
                                     {"skill_type", 1},
                                     {"skill_name_id", 7}}) +
                                "<additional_info><pro_team_id val='9'/></additional_info>" +
                                Xml("halgene_ticket", {{"ticket_num", 2}, {"limit_date", 1767225600000}}) +
                                Xml({{"quill_factory", Xml("info", {{"goods_id", 4}, {"status", 2}}) +
                                                           Xml("info", {{"goods_id", 5}, {"status", 3}})}});

    // The result decides how much is taken: 1 leaves even the name unread, 2 takes the name but
    // not the code, and 0 takes both.
    record.ReadLoadReply(Reply(Xml({{"result", 1}}) + profile));
    EXPECT_EQ(record.current.name, "");
    record.ReadLoadReply(Reply(Xml({{"result", 2}}) + profile));
    // The name is cut to 8 characters.
    EXPECT_EQ(record.current.name, "TOOLONGN");
    EXPECT_EQ(record.current.code, "");

    record.ReadLoadReply(Reply(Xml({{"result", 0}}) + profile));
    EXPECT_EQ(record.loaded.code, "1234-5678");
    // additional_info is kept apart: its 9 is looked up by name below and does not fill proTeamId.
    EXPECT_EQ(record.current.proTeamId, 0);
    EXPECT_EQ(record.current.supportTeamId, 3);
    // The limit is midnight UTC at the start of 2026, and the text names the day before it.
    EXPECT_EQ(record.current.halgeneTicketLimitText, "2025/12/31");
    // A status of 3 makes the goods owned; a status of 2 does not.
    EXPECT_THAT(record.current.ownedGoods, ElementsAre(5));
    EXPECT_EQ(GetAdditionalInfoInt(record.current, "pro_team_id"), 9);
    // The value is loaded as skill_name_id but saved as skill_base_id.
    EXPECT_EQ(Save<CPlayerInfoGameData>().Get("skill_base_id"), 7);
}

TEST_F(PlayerRecords, TicketsBelowZeroAndLimitsPastTheLastSecondAreLoggedAndNeverWrap) {
    // 2^32 seconds and two days, in milliseconds: read as seconds in 32 bits, it wrapped to 2 January 1970.
    constexpr std::int64_t kPastTheLastSecond = 4295140096000;
    // One value below its range, one above it, and a plain 0, which lies on the lower edge and
    // must stay silent. The late limit is held at the last second that 32 bits can count, on 7
    // February 2106, and the text again names the day before.
    const struct {
        std::int64_t tickets, limit;
        int count;
        const char* text;
        const char* logged;
    } cases[] = {
        {-3, 1767225600000, 0, "2025/12/31", "qm6_load: halgene_ticket/ticket_num is -3, below 0; read as 0"},
        {2, kPastTheLastSecond, 2, "2106/02/06", "halgene_ticket/limit_date: 4295140096000 ms is past the last second"},
        {0, 1767225600000, 0, "2025/12/31", nullptr},
    };
    auto& record = gamedata::GameData<CPlayerInfoGameData>();
    for (const auto& sent : cases) {
        // Counted before each read, so a silent case is measured from its own start and not
        // against the warnings of earlier cases.
        const int warnings = log.Count("ServiceReply");
        record.ReadLoadReply(Reply(Xml({{"result", 0}}) +
                                   Xml("halgene_ticket", {{"ticket_num", sent.tickets}, {"limit_date", sent.limit}})));
        EXPECT_EQ(record.current.halgeneTicketCount, sent.count) << sent.tickets;
        EXPECT_EQ(record.current.halgeneTicketLimitText, sent.text) << sent.limit;
        if (sent.logged)
            EXPECT_TRUE(log.Contains(sent.logged)) << sent.logged;
        else
            EXPECT_EQ(log.Count("ServiceReply"), warnings);
    }
}

TEST_F(PlayerRecords, FestivalAndArenaAreSavedOnlyWhenSomethingWasEarned) {
    // A history alone is not saved; its 20 goes out below, once energy has been earned in this
    // play.
    gamedata::GetPlayerInfo().energyHistory = {{1, 20}};
    platform::PropertyNode request = Save<CPlayerInfoGameData>();
    EXPECT_FALSE(request.Has("festival") || request.Has("history") || request.Has("arena"));

    gamedata::GetPlayerInfo().earnedLiveEnergy = 20;
    gamedata::GetPlayerInfo().rankPlay = true;
    request = Save<CPlayerInfoGameData>();
    EXPECT_EQ(request.Get("festival/earned_live_energy"), 20);
    EXPECT_EQ(request.Get("history/live_energy"), 20);
    EXPECT_TRUE(request.Get<bool>("arena/rank_play"));
}

TEST_F(PlayerRecords, OnlyChangedItemsAreSavedAndCountersWithTheirDifference) {
    CPlayerItemGameData& items = gamedata::GetPlayerItems();
    // A cloud item counts as owned when the last argument asks for it, but not for each type:
    // music 88 does, stamp sheet 2 does not.
    items.ReadLoadReply(
        Reply(Xml({{"item", Item(6, 3, 10) + Item(0, 87, 1) + Item(2, 1, 5) + Item(23, 1, 1) + Item(5, 17, 1)},
                   {"item_cloud", Item(0, 88, 2) + Item(2, 2, 1)}})));
    EXPECT_TRUE(items.IsItemOwned(gamedata::ItemType::Music, 88, true));
    EXPECT_FALSE(items.IsItemOwned(gamedata::ItemType::Music, 88));
    EXPECT_FALSE(items.IsItemOwned(gamedata::ItemType::StampSheet, 2, true));

    // The ticket goes from 10 to 13. The music's new value is merged into the old one bit by bit,
    // so 1 and 4 are saved as 5. The stamp sheet is set to the 5 it already has, which is no
    // change.
    items.SetItem(gamedata::ItemType::Ticket, 3, 13);
    items.SetItem(gamedata::ItemType::Music, 87, 4);
    items.SetItem(gamedata::ItemType::StampSheet, 1, 5);
    const auto saved = Save<CPlayerItemGameData>().All("item/info");
    // Music comes first although it was set after the ticket. Only the ticket carries a
    // difference, 13 - 10 = 3.
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0].Get("param"), 5);
    EXPECT_FALSE(saved[0].Has("diff_param"));
    EXPECT_EQ(saved[1].Get("param"), 13);
    EXPECT_EQ(saved[1].Get("diff_param"), 3);
}

TEST_F(PlayerRecords, DistributedCardsAreGrantedOnceAndNotEarly) {
    gamedata::GetPlayerItems().GrantDistributedAppealCards();
    // The second call finds the card already owned and adds nothing, so its value stays 1.
    gamedata::GetPlayerItems().GrantDistributedAppealCards();
    EXPECT_EQ(gamedata::GetPlayerItems().GetOwnedParam(gamedata::ItemType::AppealCard, 5001), 1u);
    EXPECT_FALSE(gamedata::GetPlayerItems().IsItemOwned(gamedata::ItemType::AppealCard, 5002));
}

TEST_F(PlayerRecords, ParametersWaitForTheTakeOverAndAreSavedOnceChanged) {
    auto& params = gamedata::GameData<CPlayerParamGameData>();
    // Reading a reply only sets the values aside. They enter the list with TakeOverLoadedParams,
    // and taking them over does not count as a change to save.
    params.ReadLoadReply(Reply(Xml({{"param", Xml("info", {{"type", 8}, {"id", 1}, {"param", "5 0 7"}})}})));
    EXPECT_EQ(params.GetParam(gamedata::ParamRecord::RecentMusics).CountNonZero(), 0);
    ASSERT_TRUE(params.TakeOverLoadedParams());
    EXPECT_FALSE(Save<CPlayerParamGameData>().Has("param/info"));

    auto& list = params.GetParam(gamedata::ParamRecord::RecentMusics);
    // AddValue fills the first place that holds 0: 5 0 7 becomes 5 3 7.
    list.AddValue(3);
    EXPECT_THAT(Save<CPlayerParamGameData>().GetArray("param/info/param"), ElementsAre(5, 3, 7));
    // A value already in the list moves to the front instead of standing there twice.
    list.PushFront(7);
    EXPECT_THAT(Save<CPlayerParamGameData>().GetArray("param/info/param"), ElementsAre(7, 5, 3));
    // The list holds at most 100 values, so 150 different ones must push the oldest out.
    for (int value = 1; value <= 150; ++value)
        list.PushFront(value);
    EXPECT_EQ(list.GetUsedLength(), 100);
    list.ClearValues();
    // An emptied list is written as a single 0, which tells it from an unchanged list, for which
    // nothing is written.
    EXPECT_THAT(Save<CPlayerParamGameData>().GetArray("param/info/param"), ElementsAre(0));
}

TEST_F(PlayerRecords, ACountAddedPastTheEndsOfItsRangeStopsThereAndIsLogged) {
    // The play count stands second in its record; a sum past the range wrapped, and the next play was the first.
    constexpr gamedata::ParamIndex kCount = gamedata::Param::AdventurePlayCount;
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kLeast = std::numeric_limits<std::int32_t>::min();
    // Both ends of the range are tried, the upper one with a sum one past it and a sum four past
    // it. 41 + 1 shows that an ordinary addition logs nothing.
    const struct {
        std::int64_t loaded;
        std::int32_t added, kept;
        const char* logged;
    } cases[] = {
        {kMost, 1, kMost,
         "adding 1 to parameter 1 of type 4, id 11 (2147483647) passes its range; it stops at 2147483647"},
        {kMost - 1, 5, kMost, "(2147483646) passes its range; it stops at 2147483647"},
        {kLeast, -1, kLeast, "(-2147483648) passes its range; it stops at -2147483648"},
        {41, 1, 42, nullptr},
    };
    auto& params = gamedata::GameData<CPlayerParamGameData>();
    for (const auto& sent : cases) {
        const int warnings = log.Count("PlayerParam");
        // The leading 0 fills the record's first place, so that the loaded number lands on the
        // count.
        params.ReadLoadReply(Reply(Xml({{"param", Xml("info", {{"type", kCount.record.type},
                                                               {"id", kCount.record.id},
                                                               {"param", "0 " + std::to_string(sent.loaded)}})}})));
        // Without this step the addition would work on the value left by the case before.
        ASSERT_TRUE(params.TakeOverLoadedParams());
        gamedata::AddPlayerParam(kCount, sent.added);
        EXPECT_EQ(gamedata::GetPlayerParam(kCount), sent.kept) << sent.loaded;
        if (sent.logged)
            EXPECT_TRUE(log.Contains(sent.logged)) << sent.logged;
        else
            EXPECT_EQ(log.Count("PlayerParam"), warnings);
    }
}

TEST_F(PlayerRecords, SettingsOutOfRangeTakeTheirDefaults) {
    // Set before the load: the reply has no hispeed, so the 42 must come through to the save.
    gamedata::GetPlayerSettings().hiSpeed = 42;
    gamedata::GetPlayerSettings().ReadLoadReply(Reply(Xml({{"gauge_option", 2},
                                                           {"notes_option", 5},
                                                           {"early_late_disp", 5},
                                                           {"eff_c_left", 3},
                                                           {"eff_c_right", 4},
                                                           {"last_music_type", 5},
                                                           {"sort_type", 8},
                                                           {"headphone", 11}})));
    const platform::PropertyNode saved = Save<CPlayerSettingGameData>();
    // A missing name gives -1, so a setting left out of the request cannot pass for a 0. Not each
    // default is 0: eff_c_right falls to 1 and sort_type to 6. last_music_type is saved under the
    // name music_type.
    for (const auto& [name, value] : {std::pair{"hispeed", 42},
                                      {"gauge_option", 0},
                                      {"ars_option", 0},
                                      {"notes_option", 0},
                                      {"early_late_disp", 0},
                                      {"eff_c_left", 3},
                                      {"eff_c_right", 1},
                                      {"music_type", 0},
                                      {"sort_type", 6},
                                      {"headphone", 0}})
        EXPECT_EQ(saved.Get(name, -1), value) << name;

    // Each damaged choice says what it was and what it is read as, once; one in range or missing says nothing.
    for (const char* warning : {"gauge_option is 2, past its last choice 1; it is read as 0",
                                "notes_option is 5, past its last choice 4; it is read as 0",
                                "early_late_disp is 5, past its last choice 4; it is read as 0",
                                "eff_c_right is 4, past its last choice 3; it is read as 1",
                                "last_music_type is 5, past its last choice 4; it is read as 0",
                                "sort_type is 8, past its last choice 7; it is read as 6",
                                "headphone is 11, past its last choice 10; it is read as 0"})
        EXPECT_EQ(log.Count(warning), 1) << warning;
    // The text that the warnings share. Seven of them match the list above, so no other setting
    // was reported.
    EXPECT_EQ(log.Count("the member's settings are damaged"), 7);
}

TEST_F(PlayerRecords, HeadphoneVolumeOutlastsAPulledJack) {
    test::FakeDevices devices;
    gamedata::SetCabinetDevices(&devices);
    devices.headphonesPluggedIn = true;
    gamedata::GetPlayerSettings().SetHeadphoneVolume(10);
    EXPECT_EQ(devices.headphoneStep, 10);

    devices.headphonesPluggedIn = false;
    // With the jack out, a 0 puts the output at step 1, while the volume chosen with headphones in
    // is kept, and that 10 is what gets saved.
    gamedata::GetPlayerSettings().SetHeadphoneVolume(0);
    EXPECT_EQ(devices.headphoneStep, 1);
    EXPECT_EQ(Save<CPlayerSettingGameData>().Get("headphone"), 10);

    // A recorder in the jack does not count as headphones, but the output still follows the jack.
    devices.headphonesPluggedIn = devices.recorderPluggedIn = true;
    gamedata::GetPlayerSettings().SetHeadphoneVolume(6);
    EXPECT_EQ(devices.headphoneStep, 6);
    // The fake devices end with this test, so the pointer to them is taken back first.
    gamedata::SetCabinetDevices(nullptr);
}

// The card-out keeps the step that it finds; with headphones in, a jack pulled before the save does not bring back
// an older one.
TEST_F(PlayerRecords, TheCardOutStepIsTheOneSavedAfterTheJackIsPulled) {
    test::FakeDevices devices;
    gamedata::SetCabinetDevices(&devices);
    devices.headphonesPluggedIn = true;
    gamedata::GetPlayerSettings().SetHeadphoneVolume(10);
    gamedata::GetPlayerSettings().KeepHeadphoneStep(0);
    EXPECT_EQ(devices.headphoneStep, 10) << "the output is not the card-out's to set";
    devices.headphonesPluggedIn = false;
    // The last volume set was 10; the kept step takes precedence over it, even though it is 0.
    EXPECT_EQ(Save<CPlayerSettingGameData>().Get("headphone"), 0);

    // With the jack out all along, a step that is not 0 is saved as it is, not the volume from before.
    gamedata::GetPlayerSettings().ReadLoadReply(Reply(Xml({{"headphone", 5}})));
    gamedata::GetPlayerSettings().KeepHeadphoneStep(3);
    EXPECT_EQ(Save<CPlayerSettingGameData>().Get("headphone"), 3);
    gamedata::SetCabinetDevices(nullptr);
}

// A new player's music select opens on the music that the service's event parameter names, else on the default one.
TEST_F(PlayerRecords, ANewPlayerStartsOnTheServicesDefaultMusic) {
    auto& record = gamedata::GameData<CPlayerSettingGameData>();
    record.Reset();
    EXPECT_EQ(record.current.lastMusicId, PlayerSettings::kDefaultMusicId);
    // The reset is what reads the parameter, so a second one has to follow before the new music
    // shows.
    AddEventParam(EventSwitchId::DEFAULT_MUSIC_ID, "88");
    record.Reset();
    EXPECT_EQ(record.current.lastMusicId, 88);
}

TEST_F(PlayerRecords, ThePlayerRanksAboveARivalOfEqualScore) {
    // Only score2 is set. The comparison still takes 950 as the player's score, so it does not
    // look at score1 alone.
    gamedata::GameData<CMusicRecordGameData>().GetChartRecord(87, 0)->score2 = 950;
    auto& rivals = gamedata::GameData<CRivalGameData>();
    ASSERT_TRUE(rivals.ReadLoadRivalReply(Reply(Rival(1, "87 0 900 30 2 3") + Rival(2, "87 0 950 20 7 3"))));
    // Has to follow both the rivals' results and the player's own, since it ranks the one against
    // the other.
    rivals.BuildComparison();

    RivalChartRanking lines = rivals.GetComparison(87, 0);
    EXPECT_TRUE(lines[0].own);
    EXPECT_EQ(lines[1].rivalNo, 2);
    // The clear of 7 is out of range and reads as Invalid, but the rival keeps the line and its
    // score.
    EXPECT_EQ(lines[1].result.clear, gamedata::ClearType::Invalid);
    // The two lines at 950 share rank 0, the player first. The next line has two ahead of it and
    // so rank 2, and the unused fourth line has 255.
    EXPECT_THAT((std::array{lines[0].rank, lines[1].rank, lines[2].rank, lines[3].rank}), ElementsAre(0, 0, 2, 255));
    EXPECT_FALSE(rivals.GetComparison(88, 0)[0].own);

    // Reorders the test's own copy of the lines. Rival 1 leads with a second score of 30 against
    // 20, although its first score is the lower one.
    RankRivalsBySecondScore(lines, 1000);
    EXPECT_EQ(lines[0].rivalNo, 1);
}

TEST_F(PlayerRecords, ALineMovesUpOnlyOnAStrictlyHigherScore) {
    gamedata::GameData<CMusicRecordGameData>().GetChartRecord(87, 0)->score2 = 950;
    auto& rivals = gamedata::GameData<CRivalGameData>();
    // The rivals arrive in rising order of score, so the lines have to move. Rival 3 passes the
    // player, while rival 2, equal at 950, stays behind.
    ASSERT_TRUE(rivals.ReadLoadRivalReply(
        Reply(Rival(1, "87 0 900 30 2 3") + Rival(2, "87 0 950 20 7 3") + Rival(3, "87 0 1000 10 7 3"))));
    rivals.BuildComparison();

    const RivalChartRanking lines = rivals.GetComparison(87, 0);
    EXPECT_THAT((std::array{lines[0].rivalNo, lines[1].rivalNo, lines[2].rivalNo, lines[3].rivalNo}),
                ElementsAre(3, RivalCompareEntry::kNoRival, 2, 1));
    // Two lines share rank 1, so rank 2 is left out and the last line is 3.
    EXPECT_THAT((std::array{lines[0].rank, lines[1].rank, lines[2].rank, lines[3].rank}), ElementsAre(0, 1, 1, 3));
}

TEST_F(PlayerRecords, RivalFoldersMeasureAgainstTheNamedRivalOrTheChartsReference) {
    ChartRecord& own = *gamedata::GameData<CMusicRecordGameData>().GetChartRecord(87, 0);
    // The checks below read this score from the record directly; this test builds no comparison.
    own.score1 = 950;
    own.clear1 = gamedata::ClearType::Complete;
    auto& rivals = gamedata::GameData<CRivalGameData>();
    ASSERT_TRUE(rivals.ReadLoadRivalReply(Reply(Rival(1, "87 0 960 30 2 3"))));
    // The rival is given by its place in the list, counted from 0, not by its number: place 0 is
    // rival 1, with 960 against 950.
    EXPECT_TRUE(IsRivalScoreAtLeastMine(87, 0, 0));
    EXPECT_FALSE(IsRivalScoreAtLeastMine(87, 0, 1)) << "there is no second rival";
    EXPECT_FALSE(IsRivalScoreAtLeastMine(87, 0, gamedata::kReferenceRival)) << "nor a reference";

    // The plain score of 900 is below the player's 950 and the alternate of 990 above it, so the
    // answer turns on useAlternate alone.
    RivalReferenceScores reference{.score = 900, .alternateScore = 990};
    rivals.SetReference(87, 0, reference);
    EXPECT_FALSE(IsRivalScoreAtLeastMine(87, 0, gamedata::kReferenceRival));
    reference.useAlternate = true;
    rivals.SetReference(87, 0, reference);
    EXPECT_TRUE(IsRivalScoreAtLeastMine(87, 0, gamedata::kReferenceRival));
    rivals.Reset();
    EXPECT_EQ(rivals.GetReference(87, 0).Score(), 0u);
}

TEST_F(PlayerRecords, RivalResultsOutOfRangeAndAFourthRivalAreLeftOut) {
    auto& rivals = gamedata::GameData<CRivalGameData>();
    // Music -1 and the charts -1 and 5 lie just outside their ranges. Those three rivals stay,
    // without results; the fourth has a result in range but finds no place. The read reports
    // false, yet what it took remains.
    EXPECT_FALSE(rivals.ReadLoadRivalReply(Reply(Rival(1, "-1 0 9 0 0 0") + Rival(2, "87 -1 9 0 0 0") +
                                                 Rival(3, "87 5 9 0 0 0") + Rival(4, "87 0 9 0 0 0"))));
    ASSERT_EQ(rivals.GetRivalCount(), 3);
    for (const RivalData& rival : rivals.GetRivals())
        EXPECT_TRUE(rival.records.empty());
}

TEST_F(PlayerRecords, MixesOutlastThePlayerAndTheirResultsDoNot) {
    // Refuses mix 8, so that one track of the reply cannot be taken.
    struct Generator : gamedata::RecordsPlayContext {
        bool CanGenerateTrack(const AutomaMusicData& track) const override { return track.mix_id != 8; }
    } generator;
    gamedata::SetPlayContext(&generator);
    const auto result = [](const char* param) { return Xml("record", {{"param", param}}); };
    // A record names its mix by its first number, not by the node around it: the one for mix 9
    // stands inside mix 7. Values left out of it are 0, and the empty record is passed over.
    const platform::PropertyNode reply =
        Reply(Xml({{"automation",
                    Xml({{"mix_id", 7}, {"tag_bit", 6}}) + result("7 1 2 3 4 5 6") + result("9 4") + "<record/>"}}) +
              Xml("automation", {{"mix_id", 8}, {"tag_bit", 2}}) + Xml("automation", {{"mix_id", 9}, {"tag_bit", 1}}));
    auto& tracks = gamedata::GameData<CAutomationTrackGameData>();
    auto& records = gamedata::GameData<CAutomationRecordGameData>();
    // The read reports false, yet mixes 7 and 9 are taken. Mix 9, with a tag_bit of 1, is kept but
    // is not listed among the tagged ones.
    EXPECT_FALSE(tracks.ReadTracks(reply));
    EXPECT_THAT(tracks.GetTaggedMixIds(), ElementsAre(7));
    records.ReadRecords(reply);
    EXPECT_THAT(records.GetRecord(9)->values, ElementsAre(4, 0, 0, 0, 0, 0));

    ResetAllGameData();
    EXPECT_TRUE(tracks.HasTrack(9));
    // The record itself is still there after the reset, with its values back at 0.
    EXPECT_EQ(records.GetRecord(7)->values[0], 0);
    // The generator is local to this test, so the context must let go of it before the test ends.
    gamedata::SetPlayContext(nullptr);
}

TEST_F(PlayerRecords, AGuestInheritsNothingFromAMember) {
    // One reply with something in it for each record that reads it below.
    const platform::PropertyNode reply = Reply(
        Xml({{"result", 0}, {"name", "MEMBER"}, {"item", Item(6, 3, 10)}, {"present", Item(1, 5001, 1)}}) +
        Xml("halgene_ticket", {{"ticket_num", 2}, {"limit_date", 1767225600000}}) + Xml("festival", {{"fes_id", 4}}) +
        Xml({{"param", Xml("info", {{"type", 8}, {"id", 1}, {"param", 5}})}}) + Rival(1, "87 0 900 0 0 0"));
    auto& params = gamedata::GameData<CPlayerParamGameData>();
    gamedata::GameData<CPlayerInfoGameData>().ReadLoadReply(reply);
    gamedata::GetPlayerItems().ReadLoadReply(reply);
    params.ReadLoadReply(reply);
    params.TakeOverLoadedParams();
    // Read a second time after the take-over, so that one set of values is in use and another is
    // waiting. The reset has to drop both; a waiting set left behind would be handed to the guest
    // at the next take-over.
    params.ReadLoadReply(reply);
    gamedata::GameData<CRivalGameData>().ReadLoadRivalReply(reply);

    ResetAllGameData();
    EXPECT_EQ(gamedata::GetPlayerInfo().name, "");
    EXPECT_EQ(gamedata::GetPlayerInfo().festivalId, 0);
    EXPECT_EQ(gamedata::GetPlayerInfo().halgeneTicketCount, 0);
    // Full-width dashes stand in the date's place when there is no limit.
    EXPECT_EQ(gamedata::GetPlayerInfo().halgeneTicketLimitText, "－－－－/－－/－－"_sjis);
    EXPECT_FALSE(gamedata::GetPlayerItems().IsItemOwned(gamedata::ItemType::Ticket, 3));
    EXPECT_TRUE(gamedata::GetPlayerItems().presents.empty());
    EXPECT_FALSE(params.TakeOverLoadedParams());
    EXPECT_EQ(params.GetParam(gamedata::ParamRecord::RecentMusics).CountNonZero(), 0);
    EXPECT_EQ(gamedata::GameData<CRivalGameData>().GetRivalCount(), 0);
}

}  // namespace
