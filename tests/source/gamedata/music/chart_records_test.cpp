/*
 * Tests how results, lock states, hiscores, hit charts and bonus expressions come out of service
 * replies and sandbox files. Most tests boot the game data with a small music database, feed in a
 * reply or change the player's state, and read the result back. Lock flags are stored values, so
 * Flags has them recomputed before it reads them. The card, the stages played and the level caps
 * reach that calculation through the play context that the fixture sets.
 */
#include <gmock/gmock.h>

#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/hit_chart_game_data.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/music/music_panel_table.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/progress/bonus_expression.h"
#include "gamedata/records/records_play_context.h"
#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "tests/support/fake_service_link.h"
#include "tests/support/game_data_fixture.h"

namespace {

using namespace LockFlag;
using test::ChartXml;
using test::MusicXml;
using test::Xml;
using testing::ElementsAre;

// A play context with answers plain enough to trace in an expected value. The two calculations
// hand the score back unchanged, so a rating or radar value shows which score went into it.
struct Player final : gamedata::RecordsPlayContext {
    bool HasCard() const override { return hasCard; }
    bool IsProfileLoaded() const override { return hasCard; }
    std::string GetPlayerCode() const override { return code; }
    std::string GetPlayerName() const override { return "WREN"; }
    bool IsExScoreDisplayEnabled() const override { return showsExScore; }
    std::vector<int> GetStageMusicIds() const override { return stages; }
    // The cap rises by two a stage: 10, 12, 14. It is compared with stored levels, which are one
    // below those in the XML, so an XML level of 13 first fits at stage index 1.
    int GetLevelCap(int, int stageIndex) const override { return 10 + 2 * stageIndex; }
    std::uint32_t CalcTrackKelvance(int, int, std::uint32_t score, gamedata::ScoreGrade,
                                    gamedata::ClearType) const override {
        return score;
    }
    gamedata::RadarMap CalcChartRadarPoints(int, int, std::uint32_t score, std::uint32_t) const override {
        return {{RadarAxis::Peak, score}};
    }
    // Collects the calls in order, so a test can see that an unlock was reported once and for the
    // right chart.
    void StoreChartUnlock(int musicId, int chart) override { unlocks.emplace_back(musicId, chart); }

    std::string code = "1234-5678";
    bool hasCard = false;
    bool showsExScore = false;
    // The number of entries decides which level cap applies, and the bonus expressions count the
    // entries themselves, repeats included.
    std::vector<int> stages;
    std::vector<std::pair<int, int>> unlocks;
};

class ChartRecords : public test::GameDataTest {
protected:
    ChartRecords() { gamedata::SetPlayContext(&player); }

    static CMusicRecordGameData& Records() { return gamedata::GameData<CMusicRecordGameData>(); }

    /// Of all five charts, after a recomputation.
    static std::vector<std::uint32_t> Flags(int musicId) {
        // Takes in whatever the test changed since the last call; without it, flags from before
        // the change would be compared.
        Records().UpdateAllLockFlags();
        std::vector<std::uint32_t> flags;
        // The music needs a record, since the pointer is used unchecked. Music 2 has one even when
        // the database does not list it; 9001 has none.
        for (int chart = 0; chart < gamedata::kChartCount; ++chart)
            flags.push_back(Records().GetChartRecord(musicId, chart)->lockFlags);
        return flags;
    }

    Player player;
};

TEST_F(ChartRecords, TakeTheServicesResults) {
    BootWithMusics(MusicXml(1, "", ChartXml("novice", 5) + ChartXml("advanced", 9) + ChartXml("exhaust", 15)));
    const auto info = [](const char* values) { return Xml("info", {{"param", values}}); };
    // The third param has 20 numbers, one too few, and is dropped whole, so its 700 never arrives.
    // The fourth names chart 9, outside the five. The second has a 22nd number, 60, which becomes
    // exScore3; the first ends before it and keeps 0.
    Records().ReadLoadMusicReply(Reply(Xml({{"music", info("1 0 900 40 7 10 0 1 0 0 0 950 3 11 0 2 0 990 5 9 4") +
                                                          info("1 1 800 40 1 5 0 1 0 0 0 0 0 0 0 0 0 0 5 0 0 60") +
                                                          info("1 2 700 0 5 5 0 1 0 0 0 0 0 0 0 0 0 0 0 0") +
                                                          info("1 9 700 0 5 5 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0")}})));

    const ChartRecord& novice = *Records().GetChartRecord(1, 0);
    // The 7 is out of range and reads as Invalid, which leaves the second set's clear to decide
    // the best of two.
    EXPECT_EQ(novice.clear1, gamedata::ClearType::Invalid);
    EXPECT_EQ(GetRecordBestClear(novice, gamedata::RecordKind::BestOfTwo), gamedata::ClearType::ExcessiveComplete);
    EXPECT_EQ(GetRecordBestValue(novice, gamedata::RecordKind::BestOfAll), gamedata::ScoreGrade::S);
    EXPECT_EQ(GetRecordBestScore(novice, gamedata::RecordKind::BestOfAll), 990u);
    // The play counts of the three sets are added: 1 + 2 + 4.
    EXPECT_EQ(GetRecordPlayCount(novice, gamedata::RecordKind::BestOfAll), 7u);
    // Rating and radar are calculated from 950, the better of the first two scores (900 and 950);
    // the third set's 990 stays out.
    EXPECT_EQ(std::tuple(novice.rating, novice.radarPoints[1], novice.exScore3), std::tuple(950u, 950u, 0u));
    EXPECT_EQ(GetRecordBestExScore(*Records().GetChartRecord(1, 1), gamedata::RecordKind::BestOfAll), 60u);
    EXPECT_EQ(Records().GetChartRecord(1, 2)->score1, 0u);
    // Level 5 in the XML is stored as 4. The advanced chart would give 8, but its clear of 1 does
    // not count, nor does the 5 further along in its param.
    EXPECT_EQ(Records().GetHighestClearedLevel(), 4);
    EXPECT_EQ(Records().GetChartRecord(9001, 0), nullptr);

    ResetAllGameData();
    // The reference from before the reset still holds: the record is cleared in place, not
    // replaced.
    EXPECT_EQ(novice.score1, 0u);
    EXPECT_EQ(novice.unlockState, gamedata::UnlockState::Opened);
    EXPECT_EQ(novice.lockFlags, 0u);
}

// A chart counts towards the highest level cleared from a COMPLETE up.
TEST_F(ChartRecords, TheHighestLevelClearedCountsFromAComplete) {
    BootWithMusics(MusicXml(1, "", ChartXml("novice", 5) + ChartXml("advanced", 9)));
    const auto info = [](int chart, int clear) {
        const std::string values = "1 " + std::to_string(chart) + " 900 40 " + std::to_string(clear);
        return Xml("info", {{"param", values + " 10 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0"}});
    };
    Records().ReadLoadMusicReply(Reply(Xml({{"music", info(0, 2) + info(1, 1)}})));
    const int novice = FindMusic(1)->level[0];
    // With equal levels the last check would pass whichever chart had counted.
    ASSERT_NE(novice, FindMusic(1)->level[1]);
    EXPECT_EQ(Records().GetHighestClearedLevel(), novice) << "a COMPLETE counts, a CRASH does not";
}

TEST_F(ChartRecords, LevelCapsAndRangesLockTheHarderCharts) {
    const std::string charts =
        ChartXml("novice", 11, 4) + ChartXml("advanced", 13) + ChartXml("exhaust", 15) + ChartXml("maximum", 16);
    // The stored levels are 10, 12, 14 and 15, and the fourth chart is absent, hence kLocked at
    // index 3 below. Without a card the caps do not apply, but the novice, offered to card players
    // only, asks for one.
    BootWithMusics(MusicXml(1, "", charts) + MusicXml(840, "", charts) + MusicXml(3, "", ChartXml("novice", 0)));
    EXPECT_THAT(Flags(1), ElementsAre(kNeedsCard, 0, 0, kLocked, 0));
    EXPECT_FALSE(IsChartUnlocked(1, 0));

    player.hasCard = true;
    Records().SetRulesSkillLevel(0);
    // With no stage played the cap is 10: level 12 waits for stage index 1, level 14 for index 2,
    // and 15 exceeds even the last cap of 14. Music 840 has the same charts but is not held to the
    // caps.
    EXPECT_THAT(Flags(1), ElementsAre(0, kOpensAtStage1, kOpensAtStage2, kLocked, kLocked));
    EXPECT_THAT(Flags(840), ElementsAre(0, 0, 0, kLocked, 0));
    // One stage played moves the cap to 12, which opens the advanced chart.
    player.stages = {1};
    EXPECT_THAT(Flags(1), ElementsAre(0, 0, kOpensAtStage2, kLocked, kLocked));
    // The range shuts out the exhaust chart, and a plain kLocked takes the place of the flag for a
    // later stage.
    Records().SetLevelRange(1);
    EXPECT_THAT(Flags(1), ElementsAre(0, 0, kLocked, kLocked, kLocked));
    EXPECT_THAT(Flags(2), testing::Each(kLocked));
    EXPECT_EQ(Flags(3)[0], kLocked) << "an open chart without a level lies outside every range";
}

TEST_F(ChartRecords, ALockedChartFollowsItsCatalogueEntry) {
    sandbox.Put("/data/others/unlock_catalog.xml",
                R"(<unlock_catalog><entry type="4" id="1"><item chart="2"/></entry></unlock_catalog>)");
    sandbox.Put("/data/others/music_panel.xml", R"(<music_panel><panel index="1" group="2" music="1"/></music_panel>)");
    // Limited 2 asks for an unlock, and each chart has a different way to it: none for the novice,
    // a price of 300 for the advanced, the catalogue entry for the exhaust.
    BootWithMusics(
        MusicXml(1, "", ChartXml("novice", 1, 2) + ChartXml("advanced", 2, 2, 300) + ChartXml("exhaust", 3, 2)));
    CCatalogInfoGameData& catalog = gamedata::GameData<CCatalogInfoGameData>();
    catalog.UpdateUnlocks();
    EXPECT_THAT(Flags(1), ElementsAre(kLocked, kForSale, kConditionPending, kLocked, kLocked));
    EXPECT_TRUE(IsPanelChartOpen(1, 2));

    // The next recomputation turns the met condition into an unlock and reports it through
    // StoreChartUnlock. Raising the novice directly reports nothing, so unlocks holds the exhaust
    // chart alone.
    catalog.FindEntry(4, 1)->state = gamedata::CatalogState::ConditionMet;
    RaiseChartUnlockState(1, 0, gamedata::UnlockState::Opened);
    EXPECT_THAT(Flags(1), ElementsAre(0, kForSale, 0, kLocked, kLocked));
    EXPECT_EQ(GetChartUnlockState(1, 2), gamedata::UnlockState::Unlocked);
    EXPECT_THAT(player.unlocks, ElementsAre(std::pair(1, 2)));
    // The panel counts the chart as open while its condition is pending, and no longer once it is
    // unlocked.
    EXPECT_FALSE(IsPanelChartOpen(1, 2));

    // The next player inherits nothing.
    ResetAllGameData();
    catalog.UpdateUnlocks();
    EXPECT_THAT(Flags(1), ElementsAre(kLocked, kForSale, kConditionPending, kLocked, kLocked));
}

TEST_F(ChartRecords, AResetWaitsForTheCommonAnswerButNotForEver) {
    BootWithMusics(MusicXml(1, "", ChartXml("novice", 1, 1)));
    test::FakeServiceLink service;
    gamedata::SetServiceLink(&service);
    CCommonGameData& common = gamedata::GameData<CCommonGameData>();
    // Starts the request that the reset then waits for. The fake service does not answer, so the
    // wait runs to its limit, give or take one step of 16 ms.
    common.UpdateRequest();
    Records().Reset();
    EXPECT_NEAR(zel_time_tick_msec(), 30000, 16);

    // The wait itself drives the service, so the reply arrives from within the reset. The data is
    // read before the status changes, because the status ends the wait and the lock state is then
    // worked out from the common data. Limited 3 opens a chart that the XML holds at 1.
    service.onUpdate = [&] {
        common.ReadCommon(Reply(Xml({{"music_limited", Xml("info", {{"music_id", 1}, {"limited", 3}})}})));
        service.status = gamedata::ServiceRequestStatus::Succeeded;
    };
    Records().Reset();
    EXPECT_TRUE(IsChartUnlocked(1, 0));
}

// Begun ahead and stepped once a frame, a reset's wait lets the frames go on, and ends with the same records as the
// whole wait of a reset: at a reply, at a failure, or at 30 s of silence; the reset then waits no more.
TEST_F(ChartRecords, AResetsWaitSteppedInFramesEndsAsTheWholeWaitDoes) {
    using Status = gamedata::ServiceRequestStatus;
    constexpr std::int64_t kAnswerMs = 1000;
    constexpr auto kSlowFrame = std::chrono::milliseconds(116);
    BootWithMusics(MusicXml(1, "", ChartXml("novice", 1, 1)));
    test::FakeServiceLink service;
    gamedata::SetServiceLink(&service);
    CCommonGameData& common = gamedata::GameData<CCommonGameData>();
    const struct {
        const char* what;
        // Empty for a service that never answers.
        std::optional<Status> answer;
        std::int64_t waitedMs;
        bool unlocked;
    } cases[] = {
        {"a reply", Status::Succeeded, kAnswerMs, true},
        {"a failure", Status::Failed, kAnswerMs, false},
        {"silence", std::nullopt, 30000, false},
    };
    for (const auto& c : cases) {
        for (const bool inFrames : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (inFrames ? " in frames" : " in one"));
            // Puts the request back to its start, since the case before left it either finished or
            // still waiting.
            common.Reset();
            common.RestartRequest();
            common.UpdateRequest();
            const std::int64_t start = zel_time_tick_msec();
            int steps = 0;
            service.onUpdate = [&] {
                ++steps;
                if (!c.answer || zel_time_tick_msec() - start < kAnswerMs)
                    return;
                if (*c.answer == Status::Succeeded)
                    common.ReadCommon(Reply(Xml({{"music_limited", Xml("info", {{"music_id", 1}, {"limited", 3}})}})));
                service.status = *c.answer;
            };
            int frames = 0;
            if (inFrames) {
                // Through the registry, as the frames between plays step it; the silence's frames and a few more.
                constexpr int kMostFrames = 300;
                BeginGameDataResetWait();
                // The step comes before the sleep, so frames counts the sleeps. A reply due at
                // 1000 ms is seen after the ninth (9 x 116 = 1044), while 1000 / 116 gives 8;
                // hence the tolerance of one. The bound of 300 lies above the 259 frames of
                // silence and stops a wait that would not end.
                for (; !StepGameDataResetWait() && frames < kMostFrames; ++frames)
                    zel::SleepFor(kSlowFrame);
                EXPECT_NEAR(frames, c.waitedMs / kSlowFrame.count(), 1);
            }
            const std::int64_t beforeReset = zel_time_tick_msec();
            Records().Reset();
            if (inFrames) {
                EXPECT_EQ(zel_time_tick_msec(), beforeReset) << "the reset waits no more";
            }
            const std::int64_t waited = zel_time_tick_msec() - start;
            EXPECT_NEAR(static_cast<double>(waited), static_cast<double>(c.waitedMs),
                        inFrames ? kSlowFrame.count() : 16);
            EXPECT_LE(steps, waited / 16) << "a step each 16 ms at most";
            EXPECT_EQ(IsChartUnlocked(1, 0), c.unlocked);
            // Silence ends the wait but not the request, which is still under way.
            EXPECT_EQ(common.IsRequestUnderWay(), !c.answer);
        }
    }
}

TEST_F(ChartRecords, TheEventOpensThePanelsGroups) {
    EXPECT_EQ(GetPanelEventStage(), 0);
    // A number opens the stage one above it: 6 gives 7, and 8 gives 9, the highest and so the
    // current one. Stage 8 stays closed, while stage 1 is open although no number names it.
    AddEventParam(EventSwitchId::SIGMA_ENABLE, "6,8");
    EXPECT_EQ(GetPanelEventStage(), 9);
    EXPECT_TRUE(HasPanelEventStage(1) && HasPanelEventStage(7) && HasPanelEventStage(9));
    EXPECT_FALSE(HasPanelEventStage(0) || HasPanelEventStage(8));
    EXPECT_EQ(GetPanelGroupOfFolder(125), 9);
}

TEST_F(ChartRecords, HiscoresTakeThePlayersOwnScoreAtOnce) {
    Boot();
    CMusicHiscoreGameData& hiscores = gamedata::GameData<CMusicHiscoreGameData>();
    EXPECT_FALSE(hiscores.IsLoaded());
    // Id 3072 and type 5 are out of range and are skipped without failing the read. The code is
    // cut to 16 characters and the name to 8.
    EXPECT_TRUE(hiscores.ReadHiscore(
        Reply(Xml({{"sc", Xml("d", {{"id", 7},
                                    {"ty", 4},
                                    {"a_sq", "0123456789abcdefg"},
                                    {"a_nm", "ABCDEFGHIJ"},
                                    {"a_sc", 900},
                                    {"l_sc", 800},
                                    {"ax_sc", 10},
                                    {"avg_sc_lv", "1 2 3 4 5 6 7 8 9 10 11 12 13"}}) +
                              Xml("d", {{"id", 3072}, {"ty", 4}}) + Xml("d", {{"id", 7}, {"ty", 5}}) +
                              Xml("d", {{"id", 7}, {"ty", 3}, {"a_sc", 300}}) +
                              Xml("d", {{"id", 0}, {"ty", 0}, {"a_sc", 100}})}}))));
    EXPECT_TRUE(hiscores.IsLoaded());
    // Held across the merges below, which change the entry in place.
    const HiscoreEntry& entry = *hiscores.GetEntry(7, 4);
    EXPECT_EQ(entry.area.score, 900u);
    EXPECT_EQ(hiscores.GetEntry(7, 3)->area.score, 300u);
    EXPECT_EQ(hiscores.GetEntry(0, 0)->area.score, 100u);
    EXPECT_EQ(entry.area.code, "0123456789abcdef");
    EXPECT_EQ(entry.area.name, "ABCDEFGH");
    EXPECT_EQ(entry.averageScoreByLevel[12], 13u);

    // 800 equals the local top, which came without a name, so the player takes it. The EX score of
    // 50 is ignored while the EX display is off, and areaEx keeps its 10.
    hiscores.MergeOwnHiscore(7, 4, 800, 50);
    EXPECT_EQ(entry.local.name, "WREN");
    EXPECT_EQ(entry.areaEx.score, 10u);
    EXPECT_FALSE(IsOwnTopScore(entry, gamedata::HiscoreScope::Local));
    player.hasCard = player.showsExScore = true;
    hiscores.MergeOwnHiscore(7, 4, 0, 50);
    EXPECT_EQ(entry.areaEx.score, 50u);
    EXPECT_TRUE(IsOwnTopScore(entry, gamedata::HiscoreScope::Local));
    EXPECT_FALSE(IsOwnTopScore(entry, gamedata::HiscoreScope::Area));
    // The player's top is the one under their name: a top that nobody holds is nobody's, even for a card without a
    // code, and one under another code but the player's name is the player's.
    player.code.clear();
    EXPECT_FALSE(IsOwnTopScore(*hiscores.GetEntry(0, 0), gamedata::HiscoreScope::Local));
    EXPECT_TRUE(IsOwnTopScore(entry, gamedata::HiscoreScope::Local));
    // An EX score of 1 is a score: it takes an EX top that nobody holds.
    hiscores.MergeOwnHiscore(7, 3, 0, 1);
    EXPECT_EQ(hiscores.GetEntry(7, 3)->localEx.score, 1u);
    EXPECT_EQ(hiscores.GetEntry(7, 3)->localEx.name, "WREN");

    hiscores.Reset();
    EXPECT_FALSE(hiscores.IsLoaded());
    EXPECT_EQ(hiscores.GetEntry(0, 0)->area.score, 0u);
    EXPECT_EQ(hiscores.GetEntry(7, 4)->area.score, 0u);
    // The reset clears the scores, but the entry still knows its music.
    EXPECT_EQ(hiscores.GetEntry(7, 4)->musicId, 7);
}

TEST_F(ChartRecords, TheHitChartRanksWithinEachGenre) {
    BootWithMusics(MusicXml(1, "") + MusicXml(2, Xml({{"genre", 129}})) + MusicXml(3, Xml({{"genre", 64}})));
    // Music 99 is not in the database and is skipped, so music 1 comes first. With sixty entries
    // of music 3 that makes 61, of which the list keeps 60; repeats are not merged.
    std::string items = Xml("d", {{"id", 99}}) + Xml("d", {{"id", 1}, {"cnt", 8}});
    for (int count = 0; count < 60; ++count)
        items += Xml("d", {{"id", 3}});
    CHitChartGameData& hits = gamedata::GameData<CHitChartGameData>();
    hits.ReadHitChart(Reply(Xml({{"hit", items}, {"hit", Xml("d", {{"id", 2}})}})));
    std::vector<std::size_t> lengths;
    for (int list = 0; list < CHitChartGameData::kListCount; ++list)
        lengths.push_back(hits.GetList(list).size());
    EXPECT_THAT(lengths, ElementsAre(60, 1, 0, 0, 0, 0, 1, 0, 1));
    EXPECT_THAT(hits.GetList(0)[0], testing::FieldsAre(1, 8, 0));
    EXPECT_THAT(hits.GetList(6)[0], testing::FieldsAre(2, 0, 0));
}

TEST_F(ChartRecords, BonusExpressionsCountTheStagesPlayed) {
    BootWithMusics(MusicXml(12, Xml({{"genre", 12}})) + MusicXml(40, ""));
    // Music 12 is played twice and has both genre bits, 4 and 8, yet each play counts once for
    // PlayGenre:4,8. Music 40 has no genre, which is what -1 counts; 99 is not in the database and
    // is left out there.
    player.stages = {12, 12, 40, 99};
    // Terms are added up. An unknown term such as Other ends the sum, while a known one without a
    // usable number adds 0. A number is read up to the first other character, so 7x is 7. In a
    // list, an x ends the list: of 12,x,40 only the two plays of 12 count.
    const std::pair<const char*, int> cases[] = {
        {"Constant:2 Constant:3", 5},
        {"Constant:10", 10},
        {"Constant:2 Other:1 Constant:3", 2},
        {"Constant None:4\tConstant:7x Constant:x", 7},
        {"PlayMusic:12,40", 3},
        {"PlayMusic:12,x,40", 2},
        {"PlayGenre:-1", 1},
        {"PlayGenre:4,8", 2},
        {"Constant:1\x81"
         "2 Constant:4",
         5},
        {" ", 0},
    };
    // The literal with \x81 is split because a 2 straight after it would be read as part of the
    // escape. The number stops at that byte and the 2 behind it is not counted: 1 + 4 is 5.
    for (const auto& [text, value] : cases)
        EXPECT_EQ(EvaluateBonusExpression(text), value) << text;
}

}  // namespace
