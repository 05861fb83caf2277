/*
 * Sends the game's requests to a test service that keeps its records in a database file, and
 * checks both ends: the game data after a reply and the rows in the tables. Most tests enter a
 * card, add tracks with Play and send them with SaveMusic or Save. A Restart followed by Enter
 * shows what was really stored, since the data must then come from the service. The operator's
 * files are put into the sandbox, service.xml always before a Restart and the files of the common
 * answer before an update.
 */
#include <algorithm>
#include <filesystem>
#include <limits>

#include "gamedata/events/food_bonus.h"
#include "gamedata/events/prism_break_game_data.h"
#include "gamedata/events/xrg_campaign_data.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/hit_chart_game_data.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_param_game_data.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/player/rival_game_data.h"
#include "gamedata/progress/extend_commands.h"
#include "gamedata/report_sources.h"
#include "gamedata/rules/player_options.h"
#include "gamedata/rules/player_queries.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/stage/grades.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/switches/event_params.h"
#include "host/service/database.h"
#include "host/service/line.h"
#include "network/peer/discovery.h"
#include "network/reports/cabinet_status.h"
#include "network/reports/hardware_line.h"
#include "network/reports/play_reports.h"
#include "network/service/cabinet_requests.h"
#include "network/service/event_replies.h"
#include "network/service/event_requests.h"
#include "network/service/library_calls.h"
#include "network/service/trade_requests.h"
#include "tests/support/service_client_fixture.h"

namespace {

using namespace std::chrono_literals;
using test::ServiceRig;

// The fixture is itself a source of battle reports, so a test can register it and find the match
// type 3 in the report that is built.
class Requests : public test::ServiceClientTest, protected gamedata::IBattleReportSource {
protected:
    // The report sources are global pointers to objects of a test, so they are emptied before the
    // next test can read them.
    ~Requests() override { gamedata::GetReportSources() = {}; }

    int GetMatchType() const override { return 3; }
    bool IsSelectedArenaStage(int) const override { return false; }
    gamedata::MegamixSummary GetMegamixSummary() const override { return {}; }

    // Adds a finished track to the results without sending anything; SaveMusic or a later request
    // does that. The track number is the count before the track is added, so tracks number
    // themselves from 0. A partner is present only when a code is given.
    static void Play(std::uint32_t score, const std::string& partnerCode = "",
                     gamedata::ClearType clear = gamedata::ClearType::Complete) {
        StageRecord stage;
        stage.trackNumber = gamedata::GetStageResults().GetStageCount();
        stage.musicId = 87;
        stage.difficulty = 0;
        stage.score = score;
        stage.clearType = clear;
        stage.endsCredit = true;
        stage.partners[0].display.present = !partnerCode.empty();
        stage.partners[0].display.code = partnerCode;
        gamedata::GetStageResults().AddStage(stage);
    }

    bool SaveMusic() { return Succeeds<COrbServGameSaveMusic>(OrbinetSetRequestGameSaveMusic()); }
    bool Save() { return Succeeds<COrbServGameSave>(OrbinetSetRequestGameSave()); }
    // A refusal comes in a reply that succeeded, so the call is expected to succeed and the answer
    // is read from the result: 0 for a card frozen or released, kRefused when another cabinet
    // holds it.
    int Freeze(std::uint32_t seconds) {
        EXPECT_TRUE(Succeeds<COrbServGameFrozen>(OrbinetSetRequestGameFrozen(seconds)));
        return network::GetServiceRequest<COrbServGameFrozen>().reply.result;
    }

    /// The service acts on the first send, whose reply never comes.
    template <class Request>
    bool SucceedsOnResend(bool queued) {
        // Ten frames let the first send go out, on the third update, but end well before the pause
        // of 300 refreshes that precedes a retry. The fault is then cleared, so the second send
        // gets its reply.
        cabinet::SetFault(cabinet::Fault::ServiceLostReply, true);
        for (int frame = 0; frame < 10; ++frame)
            Frame();
        cabinet::ClearFaults();
        return Succeeds<Request>(queued);
    }
};

// Two tracks on one chart, 9500000 and then 9000000, must leave the higher score and a play count
// of 2. The second track is not sent by SaveMusic, so its count shows that a later request carries
// it.
TEST_F(Requests, KeepACardsNameScoresAndOptionsOverARestart) {
    Enter();
    const std::uint32_t startingPackets = gamedata::GetPlayerInfo().gamecoinPacket;
    const std::uint32_t startingBlocks = gamedata::GetPlayerInfo().gamecoinBlock;
    EXPECT_EQ(Freeze(network::kFreezeSeconds), 0);
    EXPECT_EQ(gamedata::GetPlayerSettings().sortType, PlayerSettings().sortType);
    gamedata::GetPlayerSettings().hiSpeed = 35;
    gamedata::GetPlayerSettings().drawAdjust = -4;
    gamedata::GetPlayerInfo().earnedGamecoinPacket = 120;
    gamedata::GetPlayerInfo().earnedGamecoinBlock = 30;
    Play(9500000);
    ASSERT_TRUE(SaveMusic());
    Play(9000000);
    ASSERT_TRUE(Succeeds<COrbServGameSaveEvent>(OrbinetSetRequestGameSaveEvent({})));
    // Three saves of the same credit reach the service: one whose reply is lost, its resend and
    // one more. The totals after the restart must still hold the earned 120 packets and 30 blocks
    // once, and one play.
    ASSERT_TRUE(SucceedsOnResend<COrbServGameSave>(OrbinetSetRequestGameSave()));
    ASSERT_TRUE(Save());
    ASSERT_TRUE(Succeeds<COrbServGamePlayEnd>(SendPlayEndReport()));
    EXPECT_EQ(Freeze(0), 0);
    // The card's reference must appear neither in the log nor in the stored report of the play.
    EXPECT_FALSE(log.Contains(network::GetCardIdentity().cardRefId));
    EXPECT_EQ(rig.Ask("SELECT report FROM plays WHERE report IS NOT NULL").find(network::GetCardIdentity().cardRefId),
              std::string::npos);

    Restart();
    Enter();
    const ChartRecord& record = *gamedata::GameData<CMusicRecordGameData>().GetChartRecord(87, 0);
    EXPECT_EQ(gamedata::GetPlayerInfo().name, "QUILL");
    EXPECT_EQ(record.score1, 9500000u);
    EXPECT_EQ(record.playCount1, 2u);
    EXPECT_EQ(gamedata::GetPlayerSettings().hiSpeed, 35);
    EXPECT_EQ(gamedata::GetPlayerSettings().drawAdjust, -4);
    EXPECT_EQ(gamedata::GetPlayerInfo().gamecoinPacket, startingPackets + 120u);
    // The blocks that the game gave before the first play are kept, once, beside what the credit earned.
    EXPECT_EQ(gamedata::GetPlayerInfo().gamecoinBlock, startingBlocks + 10000u + 30u);
    EXPECT_EQ(gamedata::GetPlayerInfo().playCount, 1u);
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::ExtraStages), 2);
}

// A member's records that the service's file holds damaged, each value at an end of its column's range, a chart of
// no music and parameter records cut in half: the load reads the choices within their ranges and keeps the name.
TEST_F(Requests, ReadAMembersDamagedRecordsWithinTheirRanges) {
    Enter();
    Play(9500000);
    ASSERT_TRUE(SaveMusic());
    ASSERT_TRUE(Save());
    service::Database database(rig.GetPath());
    // The values are the largest unsigned and the smallest signed number of 32 bits, and 255.
    // Every round damages the records anew, then restarts and loads, so a value that the load
    // cannot take in shows at its own number.
    for (const std::int64_t extreme : {std::int64_t{4294967295}, std::int64_t{-2147483648}, std::int64_t{255}}) {
        database.Run("UPDATE profile_values SET value = ?", {extreme});
        // The update above reaches only values that are already stored; these choices are inserted
        // as well, so that each is present with the extreme value.
        for (const char* name : {"hispeed", "lanespeed", "draw_adjust", "narrow_down", "headphone", "gauge_option",
                                 "notes_option", "last_music_type", "early_late_disp", "eff_c_left", "sort_type"})
            database.Run("INSERT OR REPLACE INTO profile_values SELECT player, ?, ? FROM profiles", {name, extreme});
        database.Run("UPDATE items SET param = ?, id = id + 100000", {extreme});
        database.Run("INSERT OR REPLACE INTO items SELECT player, 255, ?, ? FROM profiles", {extreme, extreme});
        database.Run(
            "UPDATE charts SET score = ?, ex_score = ?, clear = ?, grade = ?, max_chain = ?, plays = ?, "
            "button_rate = ?, long_rate = ?, knob_rate = ?",
            {extreme, extreme, extreme, extreme, extreme, extreme, extreme, extreme, extreme});
        database.Run("INSERT OR REPLACE INTO charts SELECT player, ?, ?, 1, 1, ?, ?, 1, 1, 1, 1, 1, 1 FROM profiles",
                     {extreme, extreme, extreme, extreme});
        // Cuts the stored XML in the middle, so it no longer parses as a whole document.
        database.Run("UPDATE profile_nodes SET xml = substr(xml, 1, length(xml) / 2)");
        Restart();
        Enter();
        const PlayerSettings& settings = gamedata::GetPlayerSettings();
        EXPECT_EQ(gamedata::GetPlayerInfo().name, "QUILL") << extreme;
        EXPECT_LE(settings.gaugeOption, 1u) << extreme;
        EXPECT_LE(settings.sortType, 7u) << extreme;
        EXPECT_LE(settings.headphone, PlayerSettings::kMaxHeadphoneVolume) << extreme;
        EXPECT_TRUE(gamedata::IsTableMusicId(settings.lastMusicId)) << extreme;
    }
}

// A load shows the counts as the last save left them. Two visits on the first day add one day to
// the chain, so the next day loads 1 and the day after 2. That day's save makes 3, which stays as
// the maximum when a skipped day sets the chain back to 0.
TEST_F(Requests, CountDaysAndBreakTheirChain) {
    const struct {
        int daysLater;
        std::uint32_t today, chain;
    } visits[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 0, 2}, {2, 0, 0}};
    for (const auto& visit : visits) {
        zel::SleepFor(visit.daysLater * 24h);
        Enter();
        EXPECT_EQ(gamedata::GetPlayerInfo().todayCount, visit.today);
        EXPECT_EQ(gamedata::GetPlayerInfo().playChain, visit.chain);
        ASSERT_TRUE(Save());
    }
    EXPECT_EQ(gamedata::GetPlayerInfo().maxPlayChain, 3u);
}

TEST_F(Requests, GiveANewPlayerTheFirstChatStampsAndKeepTheirChoice) {
    Enter();
    for (int slot = 0; slot < gamedata::kChatStampSlotCount; ++slot)
        EXPECT_EQ(GetSelectedChatStamp(slot), slot + 1) << slot;
    // Only slot 0 is changed, so slot 1 must still show its first stamp, 2, after the restart.
    gamedata::SetPlayerParam(gamedata::Param::ChatStampSlot[0], 9);
    ASSERT_TRUE(Save());
    Restart();
    Enter();
    EXPECT_EQ(GetSelectedChatStamp(0), 9);
    EXPECT_EQ(GetSelectedChatStamp(1), 2);
}

// An operator may give new players records to start with; a chart out of range is left out, and the player's own
// plays keep counting from there.
TEST_F(Requests, GiveANewPlayerTheChartsOfTheNewProfile) {
    const auto chart = [](int music, int type, int score) {
        return "<chart><music_id>" + std::to_string(music) + "</music_id><music_type>" + std::to_string(type) +
               "</music_type><score>" + std::to_string(score) +
               "</score><clear_type>5</clear_type><score_grade>10</score_grade></chart>";
    };
    // Of the three charts only the first is whole: the second has the type 5 and the third a score
    // one above 10000000, both out of range. One row remains.
    sandbox.Put("/data/service/service.xml",
                "<service><registration><location><id>HERE</id></location></registration><new_profile>" +
                    chart(87, 2, 9800000) + chart(90, 5, 9000000) + chart(90, 1, 10000001) +
                    "</new_profile></service>");
    Restart();
    Enter();
    auto& records = gamedata::GameData<CMusicRecordGameData>();
    EXPECT_EQ(records.GetChartRecord(87, 2)->score1, 9800000u);
    EXPECT_EQ(rig.Ask("SELECT count(*) FROM charts"), "1");
    // Play uses difficulty 0 of music 87, while the given chart is of difficulty 2, so the save
    // adds a row and leaves the given one.
    Play(9500000);
    ASSERT_TRUE(SaveMusic());
    EXPECT_EQ(rig.Ask("SELECT count(*) FROM charts"), "2");
}

// An item to start with that lacks its type or its id names nothing, and is not stored as item (0, 0).
TEST_F(Requests, GiveANewPlayerOnlyTheWholeItemsOfTheNewProfile) {
    sandbox.Put("/data/service/service.xml",
                "<service><registration><location><id>HERE</id></location></registration><new_profile>"
                "<item type=\"6\" id=\"501\" param=\"2\"/><item id=\"502\" param=\"3\"/>"
                "<item type=\"6\" param=\"4\"/></new_profile></service>");
    Restart();
    Enter();
    // The item 502 has no type and the last has no id, so one of the three is stored.
    EXPECT_EQ(rig.Ask("SELECT count(*) FROM items"), "1");
    EXPECT_EQ(rig.Ask("SELECT param FROM items WHERE type = 6 AND id = 501"), "2");
}

// Each <param> of the new profile holds records; a later record of the same key replaces an earlier one.
TEST_F(Requests, GiveANewPlayerTheRecordsOfEveryParamOfTheNewProfile) {
    const auto record = [](int id, const std::string& values) {
        return "<info><type __type=\"s32\">2</type><id __type=\"s32\">" + std::to_string(id) +
               "</id><param __type=\"s32\" __count=\"3\">" + values + "</param></info>";
    };
    sandbox.Put("/data/service/service.xml",
                "<service><registration><location><id>HERE</id></location></registration><new_profile><param>" +
                    record(2, "1 2 3") + record(3, "4 5 6") + "</param><param>" + record(4, "7 8 9") +
                    record(2, "3 2 1") + "</param></new_profile></service>");
    Restart();
    Enter();
    auto& params = gamedata::GameData<CPlayerParamGameData>();
    // Record 2 occurs in both params, as 1 2 3 and later as 3 2 1, so its first value is expected
    // to be 3 and its last 1. Records 3 and 4 show that both params are read.
    const struct {
        int id;
        std::uint32_t first, last;
    } expected[] = {{2, 3, 1}, {3, 4, 6}, {4, 7, 9}};
    for (const auto& e : expected) {
        EXPECT_EQ(params.GetParam({2, e.id}).values[0], e.first) << e.id;
        EXPECT_EQ(params.GetParam({2, e.id}).values[2], e.last) << e.id;
    }
}

// As shipped, a member takes part in the championship under their code and walks the adventure in full; a member
// whose own value asks for the short walk gets it at every load.
TEST_F(Requests, GiveAMemberTheChampionshipEntryAndTheirOwnShortWalkSetting) {
    Enter();
    EXPECT_EQ(gamedata::GetPlayerInfo().ztcId, gamedata::GetPlayerInfo().code);
    EXPECT_FALSE(gamedata::GetPlayerInfo().adventureShortWalk);
    // This changes the members that are stored at this moment. The other card is entered for the
    // first time afterwards, so it starts with the full walk.
    service::Database(rig.GetPath()).Run("UPDATE profile_values SET value = 1 WHERE name = 'pawadv_short_walk'");
    Restart();
    Enter();
    EXPECT_TRUE(gamedata::GetPlayerInfo().adventureShortWalk);
    Restart();
    Enter(ServiceRig::kOtherCard, "OTHER");
    EXPECT_FALSE(gamedata::GetPlayerInfo().adventureShortWalk);
}

TEST_F(Requests, KeepCardsApart) {
    // No card is entered yet, so the save fails and the freeze is not even queued.
    EXPECT_FALSE(Save());
    EXPECT_FALSE(OrbinetSetRequestGameFrozen(network::kFreezeSeconds));
    Enter(ServiceRig::kOtherCard, "OTHER");
    Enter();
    // The other card is known to the service, but it is not the one entered last, and its load
    // fails.
    EXPECT_FALSE(Succeeds<COrbServGameLoad>(OrbinetSetRequestGameLoad("", ServiceRig::kOtherCard)));
    EXPECT_EQ(Freeze(network::kFreezeSeconds), 0);
    ServiceRig::BecomeCabinet("second");
    EXPECT_EQ(Freeze(network::kFreezeSeconds), network::FrozenReply::kRefused);
    // The release that a refused login sends on its way back to the title leaves the card with its holder.
    EXPECT_EQ(Freeze(0), network::FrozenReply::kRefused);
    EXPECT_EQ(Freeze(network::kFreezeSeconds), network::FrozenReply::kRefused);
    // Neither the second cabinet's refused attempts nor its refused release change how long the
    // first one's hold lasts: after one freeze's time the second gets the card.
    zel::SleepFor(std::chrono::seconds(network::kFreezeSeconds));
    EXPECT_EQ(Freeze(network::kFreezeSeconds), 0);
    // A reference made of SQL text names no card and must be handled as a plain value, so the save
    // fails.
    network::GetCardIdentity().cardRefId = "' OR 1 --";
    EXPECT_FALSE(Save());
}

// Each cabinet that shares the database keeps its own clock: here the one that freezes or releases the card is an
// hour ahead of the one that asks next.
TEST_F(Requests, HoldACardInPlayElsewhereForOneFreezeWhateverTheOtherCabinetsClock) {
    constexpr std::int64_t kHourAhead = 3600;
    Enter();
    EXPECT_EQ(Freeze(network::kFreezeSeconds), 0);
    // Moving the stored end an hour on gives the row that a cabinet with a fast clock would have
    // written. Taken at its word, it would hold the card an hour too long; instead the hold ends
    // after kFreezeSeconds, to the second.
    service::Database(rig.GetPath()).Run("UPDATE cards SET frozen_until = frozen_until + ?", {kHourAhead});
    ServiceRig::BecomeCabinet("second");
    EXPECT_EQ(Freeze(network::kFreezeSeconds), network::FrozenReply::kRefused);
    zel::SleepFor(std::chrono::seconds(network::kFreezeSeconds - 1));
    EXPECT_EQ(Freeze(network::kFreezeSeconds), network::FrozenReply::kRefused);
    zel::SleepFor(std::chrono::seconds(1));
    EXPECT_EQ(Freeze(network::kFreezeSeconds), 0);

    // A release, here from a clock an hour ahead, frees the card for every other clock at once.
    EXPECT_EQ(Freeze(0), 0);
    // The same shift on a released card must not turn the release into a hold.
    service::Database(rig.GetPath()).Run("UPDATE cards SET frozen_until = frozen_until + ?", {kHourAhead});
    ServiceRig::BecomeCabinet("third");
    EXPECT_EQ(Freeze(network::kFreezeSeconds), 0);
}

TEST_F(Requests, MakeRivalsAndHighScoresOfSavedTracks) {
    Enter(ServiceRig::kOtherCard, "OTHER");
    const std::string code = gamedata::GetPlayerInfo().code;
    Play(9900000);
    ASSERT_TRUE(SaveMusic());
    Enter();
    // The track names the other member as partner, which makes them a rival. The list is filled by
    // a load, so the card is entered again before it is read.
    Play(9100000, code, gamedata::ClearType::Crash);
    ASSERT_TRUE(SaveMusic());
    Enter();
    ASSERT_EQ(gamedata::GameData<CRivalGameData>().GetRivalCount(), 1);
    EXPECT_EQ(gamedata::GameData<CRivalGameData>().GetRivals()[0].GetRecord(87, 0).score, 9900000u);

    // The page is asked for by a call made by hand, so that it can come from another location than
    // the one where the scores were made. The holder is named then, but the place is left out.
    service::Call page(
        "game.qm6_hiscore",
        service::Message().With("k@", ServiceRig::kClientKey).With("limit", 88).With("locid", "ELSEWHERE"));
    ServiceRig::Await([&] { return page.Poll().has_value(); }, false);
    const platform::PropertyNode chart = platform::PropertyNode(page.GetReply()).Find("sc/d");
    EXPECT_EQ(chart.GetText("a_nm"), "OTHER");
    EXPECT_FALSE(chart.Has("l_nm"));
    // The mean of 9900000 and 9100000. The rate below counts in hundredths of a percent, so one of
    // two is 5000.
    EXPECT_EQ(chart.Get("avg_sc"), 9500000);
    EXPECT_EQ(chart.Get("cr"), 5000);  // one of the two players cleared it
}

TEST_F(Requests, CountEveryPlayerInTheHitChart) {
    Enter(ServiceRig::kOtherCard, "OTHER");
    Play(9900000);
    ASSERT_TRUE(SaveMusic());
    Enter();
    Play(9100000);
    ASSERT_TRUE(SaveMusic());
    // The update is requested once, as the loop starts, and the frames then run until its answers
    // are in. The other tests of the common answer use the same loop.
    for (updater.RequestUpdate(); !updater.IsUpdateDone();)
        Frame();

    const HitChartList& overall = gamedata::GameData<CHitChartGameData>().GetList(CHitChartGameData::kOverallList);
    ASSERT_EQ(overall.size(), 1u);
    EXPECT_EQ(overall[0].musicId, 87);
    // One play from each of the two members. The rank counts from 0, so the most played music has
    // rank 0.
    EXPECT_EQ(overall[0].playCount, 2u);
    EXPECT_EQ(overall[0].rank, 0);
}

TEST_F(Requests, ChargeAResentPurchaseOnce) {
    Enter();
    // The first purchase spends what a new member starts with, so that the third finds too little left.
    const std::uint32_t startingPackets = gamedata::GetPlayerInfo().gamecoinPacket;
    const auto& reply = network::GetServiceRequest<COrbServGameBuy>().reply;
    // The price is 100 above the starting packets and the credit earned 250, so 150 are left. Both
    // sends reach the service; charging the second as well would leave another balance.
    PurchaseRecord purchase{.earnedPackets = 250, .items = {{1, 5001, 1, startingPackets + 100}}};
    ASSERT_TRUE(SucceedsOnResend<COrbServGameBuy>(OrbinetSetRequestGameBuy(purchase)));
    EXPECT_EQ(Sends("buy"), 2);
    EXPECT_EQ(reply.packets, 150u);
    // Nothing more is earned and the price is now 100. The first of these purchases leaves 150 -
    // 100 = 50; the second finds 50 against 100, answers 1 and takes nothing.
    purchase.earnedPackets = 0;
    purchase.items[0].price = 100;
    for (const int result : {0, 1}) {
        ASSERT_TRUE(Succeeds<COrbServGameBuy>(OrbinetSetRequestGameBuy(purchase)));
        EXPECT_EQ(reply.result, result);
        EXPECT_EQ(reply.packets, 50u);
    }
    // Three purchases were asked for and two went through, each adding 1 to the item.
    EXPECT_EQ(rig.Ask("SELECT param FROM items WHERE id = 5001"), "2");

    // A reply that holds a result but none of the balances is not accepted, and a purchase of more
    // than kMaxItems is turned down before it is queued.
    EXPECT_FALSE(network::GetServiceRequest(network::ServiceMethod::Buy).ReadNodes(Reply("<result>0</result>")));
    purchase.items.resize(PurchaseRecord::kMaxItems + 1);
    EXPECT_FALSE(OrbinetSetRequestGameBuy(purchase));
}

TEST_F(Requests, ReadATicketCountBelowZeroAsNoTicket) {
    // The item generator shows the count that the service answers after a draw.
    COrbServBase& request = network::GetServiceRequest(network::ServiceMethod::SaveHalgene);
    for (const auto& [sent, kept] : {std::pair{-1, 0}, std::pair{4, 4}}) {
        // The request is taken through its steps by hand, so the reply can hold a count that the
        // test service would not send. Only the -1 is logged; 4 passes as it is.
        request.SetRequest();
        ASSERT_TRUE(
            request.ReadNodes(Reply("<result>1</result><ticket_num>" + std::to_string(sent) + "</ticket_num>")));
        request.GetResponse(true);
        EXPECT_EQ(network::GetServiceRequest<COrbServGameSaveHalgene>().reply.ticketCount, kept) << sent;
    }
    EXPECT_EQ(log.Count("qm6_save_halgene: ticket_num is -1, below 0; read as 0"), 1);
}

TEST_F(Requests, CapUnlockEnergyAtItsRequirement) {
    sandbox.Put("/data/others/zevuzov_izod.xml", R"(<zevuzov_izod><entry id="1" energy="2700"/></zevuzov_izod>)");
    Enter();
    // 2750 is 50 more than the entry in the file requires, and the load after the save gives 2700.
    ASSERT_TRUE(gamedata::GetPlayerItems().GrantItem(gamedata::ItemType::BlasterEnergy, 1, 2750));
    ASSERT_TRUE(Save());
    Enter();
    EXPECT_EQ(gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::BlasterEnergy, 1), 2700u);
}

TEST_F(Requests, MatchCabinetsThatWaitOnOneMusic) {
    const auto matching = network::MakeMatchingService();
    // Enters a cabinet for one music and gives its answer. The cabinet stays switched afterwards,
    // so whoever acts next has to be set again. The matching service is shared by all of them, and
    // each answer is therefore returned by value.
    const auto enter = [&](const std::string& cabinet, std::uint32_t music, std::uint16_t port) {
        ServiceRig::BecomeCabinet(cabinet);
        EXPECT_TRUE(Succeeds<COrbServGameEntryStart>(
            matching->StartEntry({.p_num = 1, .p_rest = 3, .mid = music, .lip = {127, 0, 0, 2}, .port = port})));
        return matching->GetAnswer();
    };
    const network::MatchAnswer host = enter("a", 87, 1);
    EXPECT_TRUE(host.hosts.empty());
    EXPECT_TRUE(enter("b", 90, 2).hosts.empty());
    // Cabinet c waits on the same music as a and is given a's address and port; b waits on 90 and
    // is not offered.
    const network::MatchAnswer guest = enter("c", 87, 3);
    ASSERT_EQ(guest.hosts.size(), 1u);
    EXPECT_EQ(guest.hosts[0].port, 1);
    EXPECT_EQ(guest.hosts[0].lip, (ZelAddress{127, 0, 0, 2}));

    ServiceRig::BecomeCabinet("a");
    // With a's entry ended the lounge lists 90 alone, so c, which found a host, does not count as
    // waiting for 87. When c enters again there is no host left for it.
    matching->EndEntry(host.entryId);
    ASSERT_TRUE(Succeeds<COrbServGameLounge>(OrbinetSetRequestGameLounge(0)));
    EXPECT_EQ(network::GetServiceRequest<COrbServGameLounge>().reply.musicIds, std::vector<std::uint32_t>{90});
    EXPECT_TRUE(enter("c", 87, 3).hosts.empty());
}

TEST_F(Requests, SaveEventsCoursesAndMixes) {
    sandbox.Put("/data/service/service.xml",
                "<service><registration><location><id>HERE</id></location></registration><pb>"
                "<energy_per_play>70</energy_per_play><info><id>4</id><target_id>2</target_id>"
                "<end_date>9000000000000</end_date><music><point>50</point></music></info></pb></service>");
    Restart();
    Enter();
    // A value beyond 32 bits, which must come back whole. The replies are cleared before the
    // request, so what is read afterwards belongs to this answer.
    gamedata::GetPlayerInfo().rankingValues[7] = 1LL << 40;
    gamedata::GetPlayerInfo().weeklyMusics = {{.weekId = 2924, .musicId = 87, .exScore = 900, .playCount = 1}};
    network::GetEventReplies() = {};
    ASSERT_TRUE(Succeeds<COrbServGameSaveEvent>(OrbinetSetRequestGameSaveEvent({})));
    EXPECT_EQ(network::GetEventReplies().rankings.at(0).value, 1LL << 40);
    EXPECT_EQ(network::GetEventReplies().weeklyMusic.entries.at(0).rank, 1);

    auto& energy = network::GetServiceRequest<COrbServGameSavePrismBreak>();
    // The music needs 50, so that is where the 70 sent bring it. The remaining 20 are what the
    // last load of this test finds for target 2.
    ASSERT_TRUE(Succeeds<COrbServGameSavePrismBreak>(energy.Enqueue({4, 70})));
    EXPECT_EQ(energy.reply.after, 50);

    CourseRecord course;
    course.playId = CurrentPlayId();
    // Both results belong to one play id, so the course counts one play, and the medal 2 is kept
    // although 1 was sent after it.
    for (const int medal : {2, 1}) {
        course.medal = medal;
        ASSERT_TRUE(Succeeds<COrbServGameSaveCourse>(OrbinetSetRequestGameSaveCourse(course)));
    }
    EXPECT_EQ(rig.Ask("SELECT plays || ' ' || medal FROM courses"), "1 2");

    ASSERT_TRUE(Succeeds<COrbServGameSaveAutomation>(OrbinetSetRequestGameSaveAutomation({"mix", "{}"})));
    EXPECT_EQ(network::GetServiceRequest<COrbServGameSaveAutomation>().reply.mixId, 1);
    ASSERT_TRUE(
        Succeeds<COrbServGameLoadAutomation>(OrbinetSetRequestGameLoadAutomation(rig.Ask("SELECT code FROM mixes"))));
    EXPECT_NE(network::GetServiceRequest<COrbServGameLoadAutomation>().reply.result, 1);
    ASSERT_TRUE(Succeeds<COrbServGameSaveRuvoLink>(OrbinetSetRequestGameSaveRuvoLink(4321)));
    EXPECT_EQ(network::GetServiceRequest<COrbServGameSaveRuvoLink>().reply.size(), 12u);
    ASSERT_TRUE(Succeeds<COrbServGameSaveHalgene>(OrbinetSetRequestGameSaveHalgene({.useTicket = true})));
    // The member holds no ticket: the draw is refused.
    EXPECT_EQ(network::GetServiceRequest<COrbServGameSaveHalgene>().reply.result, 0);
    EXPECT_TRUE(Succeeds<COrbServGameSaveMegamix>(OrbinetSetRequestGameSaveMegamix({})));
    EXPECT_TRUE(
        Succeeds<COrbServGameSaveCampaign>(OrbinetSetRequestGameSaveCampaign({.id = 1, .goods = {{{1, 2, 3}}}})));
    EXPECT_TRUE(Succeeds<COrbServGamePlayStart>(network::GetServiceRequest<COrbServGamePlayStart>().Enqueue()));
    // Starting a play opens a new one, whose id is higher than the one that the course was saved
    // under.
    EXPECT_GT(CurrentPlayId(), course.playId);

    Enter();
    EXPECT_EQ(gamedata::GameData<CPrismBreakGameData>().FindTarget(2)->energy, 20);
}

TEST_F(Requests, GiveTheProLeagueTicketsOfEachPlayOnceWhileTheCampaignRuns) {
    const auto saveEvent = [this] {
        // Cleared before the request, so that the values returned can only come from this answer.
        // Without a campaign there are none.
        GetXrgCampaignData().Clear();
        EXPECT_TRUE(Succeeds<COrbServGameSaveEvent>(OrbinetSetRequestGameSaveEvent({})));
        return GetXrgCampaignData().GetValues();
    };
    Enter();
    EXPECT_TRUE(saveEvent().empty());

    sandbox.Put("/data/service/service.xml",
                "<service><registration><location><id>HERE</id></location></registration><xrg_campaign>"
                "<tickets_per_play>2</tickets_per_play></xrg_campaign></service>");
    Restart();
    Enter();
    const XrgCampaignData::Values first = {{"get_ticket", "2"}, {"total_ticket", "2"}};
    EXPECT_EQ(saveEvent(), first);
    GetXrgCampaignData().Clear();
    // The service acts on the send whose reply is lost and then sees the request again. The total
    // goes from 2 to 4 and not to 6.
    EXPECT_TRUE(SucceedsOnResend<COrbServGameSaveEvent>(OrbinetSetRequestGameSaveEvent({})));
    EXPECT_EQ(GetXrgCampaignData().GetValues(), (XrgCampaignData::Values{{"get_ticket", "2"}, {"total_ticket", "4"}}));
}

TEST_F(Requests, KeepTheResultsOfAMixApartFromItsSongs) {
    Enter();
    ASSERT_TRUE(Succeeds<COrbServGameSaveAutomation>(OrbinetSetRequestGameSaveAutomation({"mix", "{}"})));
    const std::int32_t mixId = network::GetServiceRequest<COrbServGameSaveAutomation>().reply.mixId;
    StageRecord stage;
    stage.trackNumber = gamedata::GetStageResults().GetStageCount();
    // The mix is named by mixId, under which its results are kept, and the charts of ordinary
    // songs must stay without a row for it.
    stage.musicId = gamedata::kGeneratedMusicId;
    stage.difficulty = 2;
    stage.mixId = mixId;
    stage.score = 9850000;
    stage.grade = gamedata::ScoreGrade::AAA;
    stage.clearType = gamedata::ClearType::ExcessiveComplete;
    stage.endsCredit = true;
    gamedata::GetStageResults().AddStage(stage);
    ASSERT_TRUE(SaveMusic());
    EXPECT_EQ(rig.Ask("SELECT count(*) FROM charts WHERE music = 1259"), "0");

    Enter();
    using Value = AutomaRecordData::Value;
    const std::array<std::int32_t, 6> values = gamedata::GameData<CAutomationRecordGameData>().GetRecord(mixId)->values;
    EXPECT_EQ(values[Value::kPlayCount], 1);
    EXPECT_EQ(values[Value::kScore], 9850000);
    // The clear mark and the grade are stored as the service's codes, so the game's own values are
    // converted before they are compared.
    EXPECT_EQ(values[Value::kClearMark],
              static_cast<std::int32_t>(ClearTypeToServiceCode(gamedata::ClearType::ExcessiveComplete)));
    EXPECT_EQ(values[Value::kGrade], static_cast<std::int32_t>(GradeToServiceCode(gamedata::ScoreGrade::AAA)));
}

TEST_F(Requests, GiveEachPrintOneIdAndListIt) {
    // Stands in for the queue of cards to print. It writes the status that the test sets and keeps
    // the ids and the card that the replies bring.
    struct Queue : gamedata::IPrintReportSource {
        std::vector<int> GetUnprintedCardIds() const override { return {}; }
        void WritePrintRequest(platform::PropertyNode request) const override {
            request.Append("zedizoz_card").Put("index", 3).Put("card_id", 12).Put("status", status);
        }
        void ReadPrintReply(platform::PropertyNode reply) override {
            ids.push_back(reply.Require("zedizoz_card/print_id"));
        }
        void ReadPrintHistory(platform::PropertyNode reply) override {
            card = reply.Get("zedizoz_card/history/card_id");
        }
        int status = 1;
        int card = 0;
        std::vector<int> ids;
    } queue;
    gamedata::GetReportSources().prints = &queue;
    Enter();
    // The first request gets id 1. Status 3 is answered with the id already given, and the next
    // status 1 starts another print with id 2, which gives 1, 1, 2.
    for (const int status : {1, 3, 1}) {
        queue.status = status;
        ASSERT_TRUE(Succeeds<COrbServGamePrint>(OrbinetSetRequestGamePrint()));
    }
    EXPECT_EQ(queue.ids, (std::vector{1, 1, 2}));
    ASSERT_TRUE(Succeeds<COrbServGamePrintHistory>(OrbinetSetRequestGamePrintHistory()));
    EXPECT_EQ(queue.card, 12);
}

TEST_F(Requests, ApplyTheCommandsOfEachCommonAnswer) {
    const auto announce = [&](const std::string& entries) {
        sandbox.Put("/data/service/extend.xml", "<extend>" + entries + "</extend>");
        for (updater.RequestUpdate(); !updater.IsUpdateDone();)
            Frame();
    };
    // The matching version is kept outside the values that an answer sets back, so it is put back
    // by hand at the end.
    const std::uint8_t version = network::GetMatchingVersion();
    announce(
        test::Xml("info", {{"extend_type", 12},
                           {"param_str_1", ":createrbonus:1,5"},
                           {"param_str_2", "staffbonus:1,2 [x]"},
                           {"param_str_3", "blasterenergy:7"},
                           {"param_str_4", "blasterstr:2," + std::string(600, 'a')},
                           {"param_str_5", "ztcbonus:1, 2,3,4"}}) +
        test::Xml("info", {{"extend_type", 6}, {"param_str_1", "ztc:7,101,102"}, {"param_str_2", "matchingver:300"}}));
    EXPECT_EQ(gamedata::GetExtendValues().creatorValue, 5);
    EXPECT_EQ(gamedata::GetExtendValues().staffValueA, 57);
    EXPECT_EQ(gamedata::GetExtendValues().blasterEnergyRate, 10);
    EXPECT_EQ(gamedata::GetExtendValues().finalistValue, 4);
    // The command carries 600 characters and the slot keeps 510 of them.
    EXPECT_EQ(gamedata::GetEventTextSlot(2).size(), 510u);
    EXPECT_EQ(GetMaxChampionshipCourseId(), 102);
    // An answer without commands puts the values back: the creator value returns to 20 and no
    // championship course remains.
    announce("");
    EXPECT_EQ(gamedata::GetExtendValues().creatorValue, 20);
    EXPECT_EQ(GetMaxChampionshipCourseId(), 0);
    // The version has eight bits, so 300 becomes 300 - 256 = 44. It stays in force after the empty
    // answer, unlike the values above.
    EXPECT_EQ(network::GetMatchingVersion(), 44);
    network::SetMatchingVersion(version);
}

TEST_F(Requests, GiveARegionItsOwnEventsInTheCommonAnswer) {
    sandbox.Put("/data/service/events.xml",
                "<event>" + test::Xml("info", {{"event_id", "DEMOLOOP_INFORMATION demoloop/common.png"}}) +
                    test::Xml("info", {{"event_id", "ARENA_ENABLE"}}) + "<region_J>" +
                    test::Xml("info", {{"event_id", "DEMOLOOP_INFORMATION demoloop/japan.png"}}) +
                    "</region_J><region_A>" + test::Xml("info", {{"event_id", "MEGAMIX_ENABLE"}}) +
                    "</region_A></event>");
    const auto texts = [&](char region) {
        SetRegion(region);
        for (updater.RequestUpdate(); !updater.IsUpdateDone();)
            Frame();
        return gamedata::GameData<CCommonGameData>().eventTexts;
    };
    // The region's own entry takes the place of the common one for the same event and follows the
    // common entries that remain. The entry of region A appears for neither J nor K.
    EXPECT_EQ(texts('J'), (std::vector<std::string>{"ARENA_ENABLE", "DEMOLOOP_INFORMATION demoloop/japan.png"}));
    EXPECT_EQ(texts('K'), (std::vector<std::string>{"DEMOLOOP_INFORMATION demoloop/common.png", "ARENA_ENABLE"}))
        << "another region keeps the common entries and none of a region's own";
    SetRegion('J');
}

// The operator's own file of a kind that the service already serves adds to its records, and replaces none.
TEST_F(Requests, AddTheRecordsOfEveryFileOfAKindToTheCommonAnswer) {
    SetRegion('J');
    sandbox.Put("/data/service/events.xml", "<event>" + test::Xml("info", {{"event_id", "ARENA_ENABLE"}}) + "</event>");
    sandbox.Put("/data/service/store_events.xml",
                "<event>" + test::Xml("info", {{"event_id", "MEGAMIX_ENABLE"}}) + "<region_J>" +
                    test::Xml("info", {{"event_id", "DEMOLOOP_INFORMATION demoloop/japan.png"}}) +
                    "</region_J></event>");
    for (updater.RequestUpdate(); !updater.IsUpdateDone();)
        Frame();
    std::vector<std::string> texts = gamedata::GameData<CCommonGameData>().eventTexts;
    // Sorted, so the test does not depend on the order in which the folder's files are read.
    std::ranges::sort(texts);
    EXPECT_EQ(texts,
              (std::vector<std::string>{"ARENA_ENABLE", "DEMOLOOP_INFORMATION demoloop/japan.png", "MEGAMIX_ENABLE"}));
}

// Each common answer reads the files again: a damaged one is named when it is found and once more when it changes.
TEST_F(Requests, NameADamagedFileOfTheCommonAnswerOncePerChange) {
    const auto ask = [&](const std::string& file) {
        sandbox.Put("/data/service/events.xml", file);
        for (updater.RequestUpdate(); !updater.IsUpdateDone();)
            Frame();
    };
    const std::string good = "<event>" + test::Xml("info", {{"event_id", "ARENA_ENABLE"}}) + "</event>";
    const char* const logged = "/data/service/events.xml: line 1";
    // The same damaged text is put and asked for three times but is logged once.
    for (const char* file : {"<event><info>", "<event><info>", "<event><info>"})
        ask(file);
    EXPECT_EQ(log.Count(logged), 1);
    ask("\x8e\x01<\xff");
    ask("\x8e\x01<\xff");
    EXPECT_EQ(log.Count(logged), 2);
    ask(good);
    EXPECT_EQ(gamedata::GameData<CCommonGameData>().eventTexts, std::vector<std::string>{"ARENA_ENABLE"});
    // This text was already named at the start, but a good file has been read since, so it counts
    // as a change and is named again.
    ask("<event><info>");
    EXPECT_EQ(log.Count(logged), 3);
    // Whole, this one would not fit in memory: it is not read, and the others are still announced.
    sandbox.Put("/data/service/extend.xml", "<extend></extend>");
    const char* const tooLarge = "/data/service/extend.xml: is 68719476736 bytes, more than the 67108864";
    // The file is stretched by its size alone, without writing that much: 68719476736 bytes are 64
    // GiB, against a limit of 64 MiB.
    std::filesystem::resize_file(sandbox.HostPath("/data/service/extend.xml"), test::kLargerThanMemory);
    ask(good);
    ask(good);
    EXPECT_EQ(log.Count(tooLarge), 1);
    EXPECT_EQ(gamedata::GameData<CCommonGameData>().eventTexts, std::vector<std::string>{"ARENA_ENABLE"});
}

// Only the folder's documents other than the service's settings are announced: a file of another kind is left alone.
TEST_F(Requests, AnnounceOnlyTheFolderDocuments) {
    const auto event = [](const char* id) { return "<event>" + test::Xml("info", {{"event_id", id}}) + "</event>"; };
    sandbox.Put("/data/service/events.xml", event("ARENA_ENABLE"));
    sandbox.Put("/data/service/events.txt", event("ARENA_DISABLE"));
    for (updater.RequestUpdate(); !updater.IsUpdateDone();)
        Frame();
    EXPECT_EQ(gamedata::GameData<CCommonGameData>().eventTexts, std::vector<std::string>{"ARENA_ENABLE"});
}

TEST_F(Requests, ReportWhatAPlayWasAndCost) {
    CoinSettings& coin = gamedata::GameData<CCabinetSettingGameData>().coin;
    coin.coinRate = 2;
    coin.lightStart = 2;
    ApplyCoinSettings(coin);
    gamedata::GetReportSources().battle = this;
    gamedata::GetCreditState().gameMode = gamedata::GameMode::ArenaBattle;
    gamedata::GetCreditState().finishedPlayCount = 4;
    // 312.5 seconds ago, which the report gives as 312 whole seconds. The 4 comes from the
    // finished plays and the 3 from the fixture's match type, which is why the fixture is
    // registered above.
    gamedata::GetPlayerInfo().playStart = zel_time_now_msec() - 312500;
    EXPECT_EQ(network::BuildPlayEndRecord().etc, "play_t:312,play_c:4,arena:3");
    EXPECT_EQ(network::BuildPlayEndRecord().coinAmount, 99);
    EXPECT_FALSE(CanConsumeCreditPlayType(UlmPlayType::kLightStart));
    EXPECT_EQ(GetCreditPlayTypePrice(UlmPlayType::kPremiumOption), network::kNoCreditOption);

    // With the free first play active the same credit reports no coins, and the light start that
    // was refused above is allowed.
    gamedata::GetCreditState().freeFirstPlayActive = true;
    EXPECT_EQ(network::BuildPlayEndRecord().coinAmount, 0);
    EXPECT_TRUE(CanConsumeCreditPlayType(UlmPlayType::kLightStart));

    CountPlayStart(gamedata::StartType::SingleLight, gamedata::GameMode::SingleBattle);
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::Counter(106)), 2);
}

// A card's load opens a play that the cabinet goes by until the credit is paid for: the paid play ends it, as the next
// card's load does when nobody paid, and the paid play stands open until its end is reported.
TEST_F(Requests, EndTheLoadsPlayOnceThePaidPlayOrTheNextLoadTakesOver) {
    // Lists the ids of all plays not yet ended. Equality with one id therefore also shows that no
    // other play is open, and with none open the text is empty.
    const auto open = [&] { return rig.Ask("SELECT group_concat(id) FROM plays WHERE ended IS NULL"); };
    Enter();
    const std::string firstLoad = open();
    EXPECT_EQ(firstLoad, std::to_string(gamedata::GetCreditState().playId));
    Enter();
    EXPECT_EQ(open(), std::to_string(gamedata::GetCreditState().playId));
    EXPECT_NE(open(), firstLoad);
    const std::string secondLoad = open();
    ASSERT_TRUE(Succeeds<COrbServGamePlayStart>(network::GetServiceRequest<COrbServGamePlayStart>().Enqueue()));
    EXPECT_EQ(open(), std::to_string(gamedata::GetCreditState().playId));
    EXPECT_NE(open(), secondLoad);
    ASSERT_TRUE(Succeeds<COrbServGamePlayEnd>(SendPlayEndReport()));
    EXPECT_EQ(open(), "");
    // Three plays were opened, two by loads and one by the paid start, and only the paid one has a
    // report.
    EXPECT_EQ(rig.Ask("SELECT count(*) FROM plays WHERE report IS NOT NULL"), "1");
}

TEST_F(Requests, ReportTheAdventuresFoodWithItsMapOrWithoutOne) {
    AddEventParam(EventSwitchId::PAWADV_ENABLE, "");
    gamedata::GetPlayerInfo().hasCard = true;
    PawletAdventure::FoodBonus& food = PawletAdventure::GetFoodBonus();
    ASSERT_TRUE(food.AddTrack(0, 1.0f));
    food.Finalize(gamedata::StartType::Standard, false, 0, 0);
    int total = 0;
    for (const PawletAdventure::FoodBonusEntry& entry : food.GetTotalEntries())
        total += entry.value;
    ASSERT_GT(total, 0);
    const std::string paw = ",paw:" + std::to_string(total) + "@";
    // Without a stored map the report ends in -1. Map 0 is a real map, so it has to be told from
    // having none.
    gamedata::GameData<CPlayerParamGameData>().Clear();
    EXPECT_NE(network::BuildPlayEndRecord().etc.find(paw + "-1"), std::string::npos);
    gamedata::SetPlayerParam(gamedata::Param::AdventureCurrentMap, 0);
    EXPECT_NE(network::BuildPlayEndRecord().etc.find(paw + "0"), std::string::npos);
    // The food bonus is global and would otherwise show up in the reports of later tests.
    food.Clear();
}

TEST_F(Requests, ReportTheCabinetWhenItIsDue) {
    // The report is offered in every frame but goes out once, as the next is not yet due within
    // 100 frames.
    for (int frame = 0; frame < 100; ++frame) {
        ReportCabinetStatus();
        Frame();
    }
    EXPECT_EQ(Sends("shop"), 1);
    const auto report = CZelProperty::Parse(rig.Ask("SELECT report FROM cabinets"));
    EXPECT_TRUE(report.GetText("message/etc").starts_with("Moni:"));
    EXPECT_EQ(report.GetText("message/setting/service_time"), "07:00-11:00,07:00-11:00,07:00-11:00");
    EXPECT_EQ(GetGpuKind(std::vector<std::string>{"x", "PCI\\VEN_10DE&DEV_1F82&SUBSYS_3FCA1458"}),
              network::GpuKind::Gtx1650G);
    // A difference of 60 seconds is passed over and one of 61 is reported with the second clock's
    // time, so the joined text holds only the second.
    EXPECT_EQ(GetClockSkewText(100, 160) + GetClockSkewText(100, 161), ",Time:161");
}

TEST_F(Requests, PutTheNextReportNoLaterThanTheClocksLastSecond) {
    COrbServBase& request = network::GetServiceRequest(network::ServiceMethod::Shop);
    const std::uint32_t now = gamedata::GetWallClockTime();
    constexpr std::uint32_t kLast = std::numeric_limits<std::uint32_t>::max();
    const struct {
        const char* sent;
        // Without a time the next report is due in 1800 seconds. Added to the present, 4294967295
        // would pass the end of 32 bits and wrap to an early time, so the last second is taken and
        // this is logged once.
        std::uint32_t due;
    } cases[] = {{"", now + 1800}, {"<nxt_time>60</nxt_time>", now + 60}, {"<nxt_time>4294967295</nxt_time>", kLast}};
    for (const auto& c : cases) {
        request.SetRequest();
        ASSERT_TRUE(request.ReadNodes(Reply(c.sent)));
        request.GetResponse(true);
        EXPECT_EQ(network::GetServiceRequest<COrbServGameShop>().reply, c.due) << c.sent;
    }
    EXPECT_EQ(log.Count("qm6_shop: nxt_time 4294967295 s passes the clock's last second"), 1);
}

TEST_F(Requests, NameTheLastRomCheckByItsResultAndTimeAndNoneFromADamagedRecord) {
    const auto record = [](const char* date, const char* result) {
        return std::string("<romcheck><date __type=\"u32\">") + date + "</date><result __type=\"u8\">" + result +
               "</result></romcheck>";
    };
    const struct {
        const char* name;
        std::string file;
        std::string named;
        bool damaged;
    } cases[] = {
        {"sound", record("1781012730", "1"), ",RomCheck:1(2026/06/09 13:45)", false},
        {"aborted", record("1767225600", "3"), ",RomCheck:3(2026/01/01 00:00)", false},
        {"never checked", record("1767225600", "0"), "", false},
        {"an unknown result", record("1767225600", "4"), "", true},
        {"banana", record("banana", "1"), "", true},
        {"cut short", "<romcheck><date __type=\"u32\">17672", "", true},
    };
    for (const auto& c : cases) {
        sandbox.Put("/dev/nvram/qm_rc.xml", c.file);
        // The log grows from case to case, so damage is seen as a rise above the count taken
        // before the line is built.
        const int logged = log.Count("qm_rc.xml is damaged");
        const std::string line = network::BuildHardwareLine();
        const std::size_t start = line.find(",RomCheck:");
        // Further parts may follow in the line, so only as many characters as are expected are
        // compared. A line without the part counts as an empty text.
        EXPECT_EQ(start == std::string::npos ? "" : line.substr(start, c.named.size()), c.named) << c.name;
        EXPECT_EQ(log.Count("qm_rc.xml is damaged") > logged, c.damaged) << c.name;
    }
}

TEST(MegamixReport, GivesStarsByScoreAndGear) {
    gamedata::MegamixSummary battle;
    // The stars follow the order of the turns. The level turn, with 500 and 3 on both sides, gives
    // 8, the one with (600, 1) and (500, 3) gives 2, and the last gives none.
    battle.turns = {{87, 1, {{{500, 3}, {500, 3}}}}, {90, 2, {{{600, 1}, {500, 3}}}}, {90, 2, {{{0, 2}, {1, 0}}}}};
    const MegamixRecord record = network::BuildMegamixRecord(battle, 4, 0, 1);
    EXPECT_EQ(std::vector(record.star.begin(), record.star.begin() + 3), (std::vector<std::uint8_t>{8, 2, 0}));
    EXPECT_EQ(record.result, MegamixRecord::Result::Won);
    EXPECT_EQ(record.etc, "matchtype:4,playorder:-1");
    // Exchanging the last two arguments turns the same battle from won to lost.
    EXPECT_EQ(network::BuildMegamixRecord(battle, 4, 1, 0).result, MegamixRecord::Result::Lost);
}

}  // namespace
