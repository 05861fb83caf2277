/*
 * Checks how the stages of a credit are kept, written as track nodes of a save request, and used
 * to decide whether the credit goes on. The tests alter a small record from Stage, add it to the
 * shared results, and read back the nodes from SaveTracks or the answer of GoesOnAfter. A track
 * also draws on the credit state, the report sources and the recorded select timer. These are
 * globals, so a test that points one at a local object sets it back to null before that object
 * dies.
 */
#include <gmock/gmock.h>

#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/report_sources.h"
#include "gamedata/stage/countdown.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "gamedata/stage/statistics_game_data.h"
#include "tests/support/fake_service_link.h"
#include "tests/support/game_data_fixture.h"

namespace {

using namespace std::chrono_literals;
using testing::ElementsAre;

class StageResults : public test::GameDataTest {
protected:
    StageResults() { BootWithMusics(test::MusicXml(87, "", test::ChartXml("novice", 15))); }

    static StageRecord Stage(gamedata::ClearType clear, gamedata::GaugeType gauge = gamedata::GaugeType::Normal) {
        StageRecord stage;
        stage.musicId = 87;
        // The number is the count before this record is added, so the first stage gets 0. Build a
        // record just before adding it: two built ahead of time would share one number.
        stage.trackNumber = gamedata::GetStageResults().GetStageCount();
        stage.clearType = clear;
        stage.display.gaugeType = gauge;
        return stage;
    }

    // Judges one stage alone: the reset drops the stages of earlier calls, so a test can ask about
    // one record again after altering it.
    static bool GoesOnAfter(const StageRecord& stage) {
        gamedata::GetStageResults().Reset();
        gamedata::GetStageResults().AddStage(stage);
        return gamedata::GetStageResults().HasNextStage();
    }

    // Writing a request marks nothing as saved, which is left to MarkSent, so a second call holds
    // the same stages again. Without a play id the request holds the last stage alone.
    std::vector<platform::PropertyNode> SaveTracks() {
        const platform::PropertyNode request = Reply("");
        gamedata::GetStageResults().WriteSaveRequest(request);
        return request.All("track");
    }
};

TEST_F(StageResults, SavesEveryUnsavedStageWithAPlayIdAndOnlyTheLastWithout) {
    test::FakeServiceLink service;
    gamedata::SetServiceLink(&service);
    gamedata::GetStageResults().AddStage(Stage(gamedata::ClearType::Complete));
    gamedata::GetStageResults().MarkSent();
    gamedata::GetStageResults().AddStage(Stage(gamedata::ClearType::Complete));
    gamedata::GetStageResults().AddStage(Stage(gamedata::ClearType::Complete));

    std::vector<platform::PropertyNode> tracks = SaveTracks();
    ASSERT_EQ(tracks.size(), 1u);
    // The record's zero-based number goes out unchanged, so the third stage is 2.
    EXPECT_EQ(tracks[0].Get("track_no"), 2);

    gamedata::GetCreditState().playId = 77;
    tracks = SaveTracks();
    ASSERT_EQ(tracks.size(), 2u);
    EXPECT_EQ(tracks[0].Get("track_no"), 1);
    // Stage fills in no partner, and still three matching nodes are written for a track.
    for (platform::PropertyNode track : tracks)
        EXPECT_EQ(track.All("matching").size(), 3u);
    EXPECT_THAT(service.logLines, ElementsAre("debug: try to save multi data. play_id=77, data_num=2"));
    gamedata::SetServiceLink(nullptr);
}

TEST_F(StageResults, AStageStaysUnsavedUntilASaveThatHeldItIsTaken) {
    auto& stages = gamedata::GetStageResults();
    stages.AddStage(Stage(gamedata::ClearType::Complete));
    stages.AddStage(Stage(gamedata::ClearType::Complete));
    // The first stage's save failed; without a play id the second's holds only itself.
    ASSERT_EQ(SaveTracks().size(), 1u);
    // Marks what the last request held, here the second stage alone. Marking the first one too
    // would lose it, as no later save would send it.
    stages.MarkSent();
    EXPECT_FALSE(stages.GetStage(0)->saved);
    EXPECT_TRUE(stages.GetStage(1)->saved);
    EXPECT_TRUE(stages.HasUnsavedStage());

    gamedata::GetCreditState().playId = 77;
    ASSERT_EQ(SaveTracks().size(), 1u);
    stages.MarkSent();
    EXPECT_FALSE(stages.HasUnsavedStage());
}

TEST_F(StageResults, ATrackIsReportedInTheServicesTerms) {
    StageRecord stage = Stage(gamedata::ClearType::ExcessiveComplete, gamedata::GaugeType::SkillAnalyzer);
    stage.exScore = 900;
    // Reported in ten-thousandths: 0.73 becomes an effective_rate of 7300.
    stage.effectiveGauge = 0.73f;
    stage.display.mirror = true;
    stage.partnerCount = 3;
    // Of the three partners the excluded one counts for neither side, the local one gives
    // local_num 1 and the remaining one gives online_num 1.
    stage.partners[0].excluded = true;
    stage.partners[1].local = true;
    stage.partners[2].display = {.present = true, .code = "1111-2222"};
    gamedata::GameData<CStatisticsGameData>().RecordCurrentStage(gamedata::SelectTimerReading{60, 15, -30});
    gamedata::GetStageResults().AddStage(stage);

    const platform::PropertyNode track = SaveTracks().at(0);
    // The ex score of 900 is reported as 0 because the record's S-CRITICAL mode is not set.
    for (const auto& [name, value] : {std::pair{"clear_type", 1},
                                      {"exscore", 0},
                                      {"effective_rate", 7300},
                                      {"notes_option", 2},
                                      {"online_num", 1},
                                      {"local_num", 1}})
        EXPECT_EQ(track.Get(name, -1), value) << name;
    EXPECT_EQ(track.GetText("matching/code"), "1111-2222");
    EXPECT_EQ(track.GetText("etc"),
              "dfmt:0, scr:0, max_sound_delay:0.0000, max_sound_distance:0.0000, mstat: t60s15r15");

    // The matchings count once for the stage, however often its report is built, where the achievements read them.
    SaveTracks();
    EXPECT_EQ(std::pair(gamedata::GetPlayerParam(gamedata::Param::OnlineMatchings),
                        gamedata::GetPlayerParam(gamedata::Param::LocalMatchings)),
              std::pair(1, 1));
}

// Each field follows its stage as the service reads it: the S-CRITICALs apart only in their mode, a course's or an
// event's gauge survived without a clear mark, a gauge type past the last reported as 0, a slot past the charts as
// chart 0, mirror as 2 and random as 1, and a stage's own mode over the credit's.
TEST_F(StageResults, EachFieldOfATrackFollowsItsStage) {
    using enum gamedata::ClearType;
    using enum gamedata::GaugeType;
    using Change = void (*)(StageRecord&);
    // The counts of the first row without its mode: the 3 S-CRITICALs join the 10 criticals to
    // make 13, and just and exscore go out as 0.
    const auto counts = [](StageRecord& stage) {
        stage.sCriticalCount = 3;
        stage.criticalCount = 10;
        stage.exScore = 900;
    };
    // A row alters a fresh record that starts as a crash on the normal gauge, and names just the
    // nodes that matter to it. A course or rate gauge reports a Complete as 1 where the Excessive
    // gauge gives 2, while UltimateChain keeps its 4 on a course gauge. The raw gauge value 19 is
    // past the last one known and comes out as 0.
    const struct {
        Change change;
        std::vector<std::pair<const char*, int>> nodes;
    } cases[] = {
        {[](StageRecord& stage) {
             stage.sCriticalCount = 3;
             stage.criticalCount = 10;
             stage.exScore = 900;
             stage.sCriticalMode = true;
         },
         {{"just", 3}, {"critical", 10}, {"exscore", 900}}},
        {counts, {{"just", 0}, {"critical", 13}, {"exscore", 0}}},
        {[](StageRecord& stage) { stage.display.gaugeType = SkillAnalyzer, stage.clearType = Complete; },
         {{"clear_type", 1}, {"gauge_type", 1}}},
        {[](StageRecord& stage) { stage.display.gaugeType = ExSkillAnalyzer, stage.clearType = Complete; },
         {{"clear_type", 1}, {"gauge_type", 18}}},
        {[](StageRecord& stage) { stage.display.gaugeType = SurgingRateFirst, stage.clearType = ExcessiveComplete; },
         {{"clear_type", 1}, {"gauge_type", 3}}},
        {[](StageRecord& stage) { stage.display.gaugeType = HexadicRateLast, stage.clearType = Complete; },
         {{"clear_type", 1}, {"gauge_type", 17}}},
        {[](StageRecord& stage) { stage.display.gaugeType = SkillAnalyzer, stage.clearType = UltimateChain; },
         {{"clear_type", 4}}},
        {[](StageRecord& stage) { stage.clearType = ExcessiveComplete; }, {{"clear_type", 3}, {"gauge_type", 0}}},
        {[](StageRecord& stage) { stage.display.gaugeType = Excessive, stage.clearType = Complete; },
         {{"clear_type", 2}, {"gauge_type", 2}}},
        {[](StageRecord& stage) { stage.display.gaugeType = gamedata::GaugeType{19}, stage.clearType = Complete; },
         {{"clear_type", 2}, {"gauge_type", 0}}},
        {[](StageRecord& stage) { stage.display.random = true; }, {{"notes_option", 1}}},
        {[](StageRecord& stage) { stage.display.mirror = stage.display.random = true; }, {{"notes_option", 3}}},
        {[](StageRecord& stage) { stage.difficulty = gamedata::kChartMaximum; }, {{"music_type", 4}}},
        {[](StageRecord& stage) { stage.difficulty = gamedata::kChartMaximum + 1; }, {{"music_type", 0}}},
        {[](StageRecord& stage) { stage.display.gameMode = gamedata::GameMode::Blaster; }, {{"mode", 3}}},
    };
    // The stages pile up over the rows without a reset. As no play id is set, a save holds the
    // last stage alone, so the first track is this row's.
    for (std::size_t row = 0; row < std::size(cases); ++row) {
        SCOPED_TRACE(row);
        StageRecord stage = Stage(gamedata::ClearType::Crash);
        cases[row].change(stage);
        gamedata::GetStageResults().AddStage(stage);
        const platform::PropertyNode track = SaveTracks().at(0);
        // The fallback of -1 tells a missing node from one that holds 0, which several rows
        // expect.
        for (const auto& [name, value] : cases[row].nodes)
            EXPECT_EQ(track.Get(name, -1), value) << name;
    }
}

/// A battle of match type 5 whose player chose the music of one stage.
class ChosenStageBattle final : public gamedata::IBattleReportSource {
public:
    explicit ChosenStageBattle(int chosenStage) : m_chosenStage(chosenStage) {}
    int GetMatchType() const override { return 5; }
    bool IsSelectedArenaStage(int stageIndex) const override { return stageIndex == m_chosenStage; }
    gamedata::MegamixSummary GetMegamixSummary() const override { return {}; }

private:
    int m_chosenStage;
};

// The log names the S-CRITICAL mode, the match type of the three battles and no other mode's, and the time spent in
// music select only for the stages that a choice of the player's came before: a course's first, a battle's own.
TEST_F(StageResults, TheTrackLogTellsTheModeTheBattleAndTheTimeOfTheChoice) {
    ChosenStageBattle battle(1);
    gamedata::GetReportSources().battle = &battle;
    gamedata::GameData<CStatisticsGameData>().RecordCurrentStage(gamedata::SelectTimerReading{60, 15, -30});
    using enum gamedata::GameMode;
    // The stage has no mode of its own and takes the credit's.
    const auto logOf = [this](gamedata::GameMode mode, int stageIndex, bool sCritical = false) {
        gamedata::GetCreditState().gameMode = mode;
        StageRecord stage = Stage(gamedata::ClearType::Complete);
        stage.trackNumber = stageIndex;
        stage.display.gameMode = None;
        stage.sCriticalMode = sCritical;
        gamedata::GetStageResults().AddStage(stage);
        return SaveTracks().at(0).GetText("etc");
    };
    constexpr std::string_view kSound = "max_sound_delay:0.0000, max_sound_distance:0.0000";
    const std::string kChoice = ", mstat: t60s15r15";
    EXPECT_EQ(logOf(Normal, 0, true), "dfmt:0, scr:1, " + std::string(kSound) + kChoice);
    EXPECT_EQ(logOf(SkillAnalyzer, 0), "dfmt:0, scr:0, " + std::string(kSound) + kChoice);
    EXPECT_EQ(logOf(SkillAnalyzer, 1), "dfmt:0, scr:0, " + std::string(kSound));
    EXPECT_EQ(logOf(PremiumTime, 0), "dfmt:0, scr:0, " + std::string(kSound) + kChoice);
    // A megamix stage carries the time although the battle names stage 1 as chosen; for the arena
    // stage 0 below, that same answer drops it.
    EXPECT_EQ(logOf(MegamixBattle, 0), "dfmt:0, scr:0, arena:5, " + std::string(kSound) + kChoice);
    EXPECT_EQ(logOf(ArenaBattle, 0), "dfmt:0, scr:0, arena:5, " + std::string(kSound));
    EXPECT_EQ(logOf(SingleBattle, 1), "dfmt:0, scr:0, arena:5, " + std::string(kSound) + kChoice);
    gamedata::GetReportSources().battle = nullptr;
}

/// The generator as it is after a later stage's result: it holds another track, or none.
class LaterGeneratedMusic final : public gamedata::IGeneratedMusicSource {
public:
    std::int64_t GetSeed() const override { return 0; }
    // A music that differs from the record's charts: if the log took its sources from the
    // generator, 4312 would stand in it instead.
    std::vector<std::pair<int, int>> GetSourceMusics() const override { return {{431, 2}}; }
    int GetLevel() const override { return 0; }
};

TEST_F(StageResults, AGeneratedTrackIsLoggedWithItsOwnMixWhenItIsSentAgainLater) {
    StageRecord stage = Stage(gamedata::ClearType::Complete);
    stage.generatedTrack = true;
    stage.mixId = 12;
    stage.seed = 4242;
    // A source is logged as its music id followed at once by its difficulty: 1234 and 3 give
    // 12343, 567 and 4 give 5674.
    stage.sourceCharts = {{1234, 3}, {567, 4}};
    gamedata::GetStageResults().AddStage(stage);
    constexpr std::string_view kMix = ", mixid:12,seed:4242,12343,5674";

    // The record alone is not enough: with no generator set the log leaves the mix out, though the
    // mix it logs later comes from the record.
    EXPECT_EQ(SaveTracks().at(0).GetText("etc").find("mixid:"), std::string::npos) << "without a generator";
    LaterGeneratedMusic later;
    gamedata::GetReportSources().generatedMusic = &later;
    EXPECT_NE(SaveTracks().at(0).GetText("etc").find(kMix), std::string::npos) << SaveTracks().at(0).GetText("etc");

    // The mix's text is cut at 63 characters.
    gamedata::GetStageResults().GetLastStage()->sourceCharts.assign(10, {1234, 3});
    const std::string etc = SaveTracks().at(0).GetText("etc");
    const std::size_t from = etc.find("mixid:");
    std::string cut = "mixid:12,seed:4242";
    // The head takes 18 characters and a source with its comma 6, so seven sources reach 60 and
    // the last 3 characters are the start of the eighth.
    for (int source = 0; source < 7; ++source)
        cut += ",12343";
    EXPECT_EQ(etc.substr(from, etc.find(", mstat", from) - from), cut + ",12");
    gamedata::GetReportSources().generatedMusic = nullptr;
}

TEST_F(StageResults, KeepsAPartnerCountWithinItsEntries) {
    // Counts up to the three entries are kept and a negative one becomes 0, but 4 and 5 come out
    // as 2 rather than 3.
    for (const auto& [given, kept] : {std::pair{-1, 0}, {0, 0}, {3, 3}, {4, 2}, {5, 2}}) {
        StageRecord stage = Stage(gamedata::ClearType::Complete);
        stage.partnerCount = given;
        gamedata::GetStageResults().AddStage(stage);
        const CStageResultGameData& results = gamedata::GetStageResults();
        EXPECT_EQ(results.GetStage(results.GetStageCount() - 1)->partnerCount, kept) << given;
    }
}

TEST_F(StageResults, ACrashEndsTheCreditUnlessABonusOrAPartnerSavesIt) {
    StageRecord stage = Stage(gamedata::ClearType::Crash);
    stage.gauge = 0.62f;
    // A gauge of 62 percent and a bonus of 8 reach 70 and save the crash; with 7 they stop at 69.
    stage.display.saveBonus = 8;
    EXPECT_TRUE(GoesOnAfter(stage));
    stage.display.saveBonus = 7;
    EXPECT_FALSE(GoesOnAfter(stage));

    // The bonus of 7 stays in the record, so from here on the partner decides. A partner's
    // Complete saves a crash on the normal gauge; on the Excessive gauge it must be a local
    // partner, and on a course gauge not even that helps.
    stage.partnerCount = 1;
    stage.partners[0] = {.memberId = 1, .clearType = gamedata::ClearType::Complete};
    EXPECT_TRUE(GoesOnAfter(stage));
    stage.display.gaugeType = gamedata::GaugeType::Excessive;
    EXPECT_FALSE(GoesOnAfter(stage));
    stage.partners[0].local = true;
    EXPECT_TRUE(GoesOnAfter(stage));
    stage.display.gaugeType = gamedata::GaugeType::SkillAnalyzer;
    EXPECT_FALSE(GoesOnAfter(stage));
}

TEST_F(StageResults, AFullGaugeBuysOneExtraTrack) {
    gamedata::GetCreditState().startType = gamedata::StartType::Standard;
    gamedata::GetPlayerInfo().extrackEnergy = 100;
    // The gauge is full from the start, but no extra track may be granted before the third stage
    // is in.
    for (int stage = 0; stage < 3; ++stage) {
        EXPECT_FALSE(gamedata::GetStageResults().CanGrantExtraTrack());
        gamedata::GetStageResults().AddStage(Stage(gamedata::ClearType::Complete));
    }
    EXPECT_FALSE(gamedata::GetStageResults().HasNextStage());
    EXPECT_TRUE(gamedata::GetStageResults().CanGrantExtraTrack());
    gamedata::GetStageResults().GetLastStage()->endsCredit = true;
    EXPECT_FALSE(gamedata::GetStageResults().CanGrantExtraTrack());
}

TEST_F(StageResults, PremiumTimeGoesOnWhileItsClockHasTimeLeft) {
    gamedata::GetCreditState().gameMode = gamedata::GameMode::PremiumTime;
    Countdown& clock = GetSharedCountdown();
    // Arming sets the time without starting it. The 1000 seconds up to Resume cost nothing, and
    // the 600 after it use up the time exactly, which does not yet count as over; one more
    // millisecond does.
    clock.Arm(600s);
    zel::SleepFor(1000s);
    clock.Resume();
    zel::SleepFor(600s);
    // While time is left a crash does not end the credit, and once it is over not even a Perfect
    // prolongs it.
    EXPECT_TRUE(GoesOnAfter(Stage(gamedata::ClearType::Crash)));
    EXPECT_FALSE(clock.IsExpired());
    clock.PauseIfExpired();
    EXPECT_EQ(clock.GetState(), Countdown::State::Running) << "time is left";
    zel::SleepFor(1ms);
    EXPECT_FALSE(GoesOnAfter(Stage(gamedata::ClearType::Perfect)));
    EXPECT_TRUE(clock.IsExpired());
    clock.Pause();
    EXPECT_EQ(clock.GetState(), Countdown::State::Running) << "an ordinary pause keeps what is over running";
    clock.PauseIfExpired();
    EXPECT_EQ(clock.GetState(), Countdown::State::Paused);
    EXPECT_TRUE(clock.IsExpired()) << "still, while paused";
    // The countdown is shared, so this also leaves a stopped clock behind rather than a paused one
    // that has run out.
    clock = {};
    EXPECT_FALSE(clock.IsExpired()) << "a stopped clock never runs out";
}

}  // namespace
