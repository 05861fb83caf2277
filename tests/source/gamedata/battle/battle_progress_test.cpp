#include <random>
#include <span>

#include "gamedata/battle/arena_player_data.h"
#include "gamedata/battle/arena_ranks.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/battle/random_arena_chart.h"
#include "gamedata/battle/rate_calculators.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/music/music_record_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/report_sources.h"
#include "tests/support/game_data_fixture.h"

namespace {

using namespace Arena;
using enum ArenaMatchingMode;
using Ints = std::vector<int>;

class Battle : public test::GameDataTest {
protected:
    Battle() {
        BootWithMusics(Musics());
        GetArenaPlayerData().SetLastPlaySeason(11);
    }

    static std::string Musics() {
        using test::ChartXml, test::MusicXml;
        return MusicXml(1, "", ChartXml("novice", 2) + ChartXml("exhaust", 18)) +
               MusicXml(2, "", ChartXml("novice", 17) + ChartXml("exhaust", 18, 2, 100)) +
               MusicXml(gamedata::kTutorialMusicId, "", ChartXml("novice", 17));
    }
    ~Battle() override { GetBattleProgressData()->Reset(); }

    /// Each player brings musics 10 * slot + 1 and + 2.
    static ArenaProgress MakeSet(ArenaMatchingMode mode, const Ints& slots, std::optional<MusicPick> fixedPick = {}) {
        ArenaProgress arena(mode, slots, 0);
        gamedata::PicksBySlot picks;
        for (const int slot : slots)
            picks[slot] = {{10 * slot + 1, 0}, {10 * slot + 2, 0}};
        arena.SetStageCandidates(picks, fixedPick);
        return arena;
    }

    static Ints Column(const ArenaProgress& arena, int StageResult::*field) {
        Ints values;
        for (const StageResult& result : arena.GetLastStageResults())
            values.push_back(result.*field);
        return values;
    }

    static gamedata::BattleMatching Ranked(const Ints& ranks) {
        gamedata::BattleMatching matching;
        for (std::size_t slot = 0; slot < ranks.size(); ++slot)
            matching.members[slot] = {{.arenaRank = static_cast<std::uint8_t>(ranks[slot])}, true};
        return matching;
    }
};

TEST_F(Battle, RankPointsPromoteAndDemoteOneStep) {
    const struct {
        int season, point, delta, newPoint;
        std::uint32_t rank;
        int inRank;
    } cases[] = {
        {11, 23000, 700, 24100, 22, 500},
        {5, 23000, 700, 24100, 22, 500},
        {1, 23000, 700, 23600, 21, 0},
        {11, 1700, -150, 1050, 2, -50},
        {11, 28300, 5000, 29200, 25, 900},
        {11, 29200, 100, 29200, 25, 900},
        {11, 23700, -300, 23600, 22, 0},
        {11, 150, -300, 100, 1, 0},
        {11, 650, -300, 100, 1, 0},
        {2, 28300, 5000, 29200, 25, 900},
        // Exactly on a bound: 500 in rank 2 promotes to rank 3's entry, -500 in rank 3 demotes.
        {11, 1000, 600, 2100, 3, 0},
        {11, 1700, -100, 1100, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.point);
        CArenaPlayerData& player = GetArenaPlayerData();
        player.SetLastPlaySeason(c.season);
        player.SetRankPoint(c.point);
        EXPECT_EQ(player.AddRankPoint(c.delta), c.rank);
        EXPECT_EQ(player.GetRankId(), c.rank);
        EXPECT_EQ(player.GetRankPoint(), c.newPoint);
        EXPECT_EQ(player.GetRankPointInRank(), c.inRank);
        EXPECT_EQ(gamedata::GetPlayerInfo().earnedRankPoint, c.newPoint);
    }
}

// Each rank covers its range of rank points, places a player of its Kelvance, and stands for its reference Kelvance;
// a promotion into it lands on its entry point, 500 above the start of a rank that can be demoted from.
TEST_F(Battle, EachRankCoversItsPointsAndItsKelvance) {
    struct Rank {
        std::uint32_t id;
        int first, last;  ///< Of the rank points; -1 for no end.
        int kelvance;     ///< The threshold, or 0 for none, and the reference Kelvance.
    };
    const Rank common[] = {
        {0, 0, 99, 0},
        {1, 100, 599, 0},
        {2, 600, 1599, 14500},
        {3, 1600, 2599, 15000},
        {4, 2600, 3599, 15500},
        {5, 3600, 4699, 16000},
        {6, 4700, 5799, 16250},
        {7, 5800, 6899, 16500},
        {8, 6900, 7999, 16750},
        {9, 8000, 9199, 17000},
        {10, 9200, 10399, 17250},
        {11, 10400, 11599, 17500},
        {12, 11600, 12799, 17750},
        {13, 12800, 14099, 18000},
        {14, 14100, 15399, 18250},
        {15, 15400, 16699, 18500},
        {16, 16700, 17999, 18750},
        {17, 18000, 19399, 19000},
        {18, 19400, 20799, 19250},
        {19, 20800, 22199, 19500},
        {20, 22200, 23599, 19750},
    };
    const Rank later[] = {
        {22, 23600, 24999, 20000}, {23, 25000, 26399, 20500}, {24, 26400, 27799, 21000}, {25, 27800, -1, 21500}};
    const auto check = [](int season, const Rank& rank, bool placed) {
        SCOPED_TRACE(testing::Message() << "season " << season << ", rank " << rank.id);
        CArenaPlayerData& player = GetArenaPlayerData();
        player.SetLastPlaySeason(season);
        for (const int point : {rank.first, rank.last == -1 ? rank.first + 100000 : rank.last}) {
            player.SetRankPoint(point);
            EXPECT_EQ(player.GetRankId(), rank.id) << point;
        }
        EXPECT_EQ(GetRankRow(season, rank.id).referenceKelvance, rank.kelvance);
        const bool demotes = rank.id >= 2 && rank.id != 21 && rank.id != 22;
        EXPECT_EQ(GetRankStartPoint(season, rank.id), rank.first + (demotes || rank.id == 22 ? 500 : 0));
        if (placed && rank.kelvance > 0) {
            EXPECT_EQ(GetRankIdByKelvance(season, rank.kelvance), rank.id);
            // The seasons whose top ranks begin with rank 22 have no rank 21.
            const std::uint32_t below = rank.id == 22 ? 20 : rank.id - 1;
            EXPECT_EQ(GetRankIdByKelvance(season, rank.kelvance - 1), below);
        }
    };
    for (const int season : {1, 2, 11}) {
        for (const Rank& rank : common)
            check(season, rank, true);
    }
    check(1, {21, 23600, -1, 21000}, false);
    for (const Rank& rank : later) {
        check(2, rank, false);
        check(11, rank, true);
    }
    EXPECT_EQ(GetRankIdByKelvance(2, 30000), 20u) << "the top ranks of season 2 place nobody";
    EXPECT_EQ(GetRankIdByKelvance(11, 0), 1u);
    // A rank that the season does not have starts where its table ends.
    EXPECT_EQ(GetRankStartPoint(1, 22), 23600);
    EXPECT_EQ(GetRankStartPoint(2, 26), 28300);
    EXPECT_EQ(GetRankStartPoint(11, 21), 28300);
}

TEST_F(Battle, StandingKeepsItsLimits) {
    CArenaPlayerData& player = GetArenaPlayerData();
    gamedata::GetPlayerInfo().ultimateRate = 30;
    EXPECT_EQ(player.AddUltimateRate(-70), 0);
    EXPECT_EQ(gamedata::GetPlayerInfo().earnedUltimateRate, -30);

    player.SetRankPoint(-10);
    EXPECT_EQ(gamedata::GetPlayerInfo().rankPoint, 0);
    EXPECT_EQ(gamedata::GetPlayerInfo().earnedRankPoint, 0);
    gamedata::GetPlayerInfo().rankPlayCount = 4;
    player.SetLastPlaySeason(11);
    EXPECT_EQ(gamedata::GetPlayerInfo().rankPlayCount, 4) << "the same season keeps its rank plays";
    player.SetLastPlaySeason(12);
    EXPECT_EQ(gamedata::GetPlayerInfo().rankPlayCount, 0);
    player.SetLastPlaySeason(11);

    gamedata::SetPlayerParam(gamedata::Param::WinStreak, 0);
    EXPECT_EQ(player.UpdateWinStreak(true), 1u);
    EXPECT_EQ(player.UpdateWinStreak(true), 2u);
    gamedata::SetPlayerParam(gamedata::Param::WinStreak, 9999);
    EXPECT_EQ(player.UpdateWinStreak(true), 9999u);
    EXPECT_EQ(player.UpdateWinStreak(false), 0u);

    gamedata::GetPlayerInfo().kelvanceTotal = 16300;
    gamedata::GetPlayerInfo().kelvanceClass = 7;
    // Rank 22 by its points, the 22nd row of season 11, which has no rank 21; the Kelvance of 16,300 places at
    // rank 6, below it.
    player.SetRankPoint(23600);
    const struct {
        int level;
        std::vector<int> kinds;
    } levels[] = {
        {21, {17, 18, 19, 34, 35, 38, 39}},                     // the rank's place in the table
        {22, {20, 21, 31, 32, 36}},                             // the rank, or the Kelvance's if higher
        {7, {25}},                                              // the Kelvance class
        {0, {16, 22, 23, 24, 26, 27, 28, 29, 30, 33, 37, 40}},  // nothing
    };
    for (const auto& [level, kinds] : levels) {
        for (const int kind : kinds)
            EXPECT_EQ(GetArenaMatchingLevel(kind), level) << kind;
    }
    player.SetRankPoint(0);
    EXPECT_EQ(GetArenaMatchingLevel(20), 6);
    EXPECT_EQ(GetArenaMatchingLevel(22), 0);
    EXPECT_EQ(GetRankIdByKelvance(2, 22000), 20u);
    EXPECT_EQ(gamedata::GetArenaRankIcon(21), "arenaicon_21_ult");
    EXPECT_EQ(gamedata::FindArenaRankIcon(0), "arenaicon_00_none") << "a player of no rank yet";
    EXPECT_FALSE(gamedata::FindArenaRankIcon(-1));
    EXPECT_FALSE(gamedata::FindArenaRankIcon(26));
}

TEST_F(Battle, AWinIsWorthLessTheFurtherTheWinnerWasAhead) {
    using Standard = StandardRankMatchFluctuationCalculator;
    using Ultimate = UltimateMatchFluctuationCalculator;
    constexpr PickOwner kAny = PickOwner::Neither;
    EXPECT_EQ(Standard(10, 8, false).CalcWinFluctuation(3, kAny), 62);
    EXPECT_EQ(Standard(10, 8, true).CalcWinFluctuation(3, kAny), 31);
    EXPECT_EQ(Standard(10, 12, false).CalcLoseFluctuation(kAny), 25);
    EXPECT_EQ(Standard(22, 20, false).CalcWinFluctuation(0, kAny), 50);
    EXPECT_EQ(Standard(21, 20, false).CalcWinFluctuation(0, kAny), 0);
    EXPECT_EQ(Ultimate(15000, 12000, false).CalcWinFluctuation(0, kAny), 70);
    EXPECT_EQ(Ultimate(15000, 12000, true).CalcWinFluctuation(0, kAny), 14);
    EXPECT_EQ(Ultimate(10000, 25000, false).CalcLoseFluctuation(kAny), 10);
    EXPECT_EQ(Ultimate(15000, 15000, false).CalcWinFluctuation(0, kAny), 100) << "no lead";
    EXPECT_EQ(Ultimate(15001, 15000, false).CalcWinFluctuation(0, kAny), 99);
    // Against a higher rank nothing is halved: the base of the streak, which stops growing at four.
    const std::pair<int, int> streaks[] = {{-1, 100}, {0, 100}, {1, 150}, {2, 200}, {3, 250}, {4, 300}, {5, 300}};
    for (const auto& [streak, points] : streaks)
        EXPECT_EQ(Standard(8, 10, false).CalcWinFluctuation(streak, kAny), points) << streak;
    // A rank that the season does not have is worth nothing either way.
    EXPECT_EQ(Standard(99, 10, false).CalcWinFluctuation(0, kAny), 0);
    EXPECT_EQ(Standard(10, 99, false).CalcLoseFluctuation(kAny), 0);

    gamedata::BattleMatching matching = Ranked({10, 10, 10, 10});
    matching.members[0].record.arenaPointInRank = 400;
    EXPECT_TRUE(IsRankUpPossible(matching, 0, ArenaRank));
    EXPECT_FALSE(IsRankUpPossible(matching, 0, SingleRank));
    EXPECT_FALSE(IsRankUpPossible(matching, 0, ArenaFree));
    matching.members[0].record.arenaPointInRank = -200;
    EXPECT_TRUE(IsRankDownPossible(matching, 0, ArenaRank));
    EXPECT_FALSE(IsRankDownPossible(matching, 0, SingleRank));
}

TEST_F(Battle, StagesGivePointsAndSharedPlaces) {
    ArenaProgress arena = MakeSet(ArenaRank, {0, 1, 2, 3});
    arena.AddStageResult({{0, {70}}, {1, {90}}, {2, {80}}, {3, {60}}});
    EXPECT_EQ(Column(arena, &StageResult::slot), (Ints{1, 2, 0, 3}));
    EXPECT_EQ(Column(arena, &StageResult::points), (Ints{2, 1, 0, 0}));

    // The cabinet of slot 3 has left.
    arena.AddStageResult({{0, {30}}, {1, {10}}, {2, {10}}});
    EXPECT_EQ(Column(arena, &StageResult::slot), (Ints{1, 0, 2, 3}));
    EXPECT_EQ(Column(arena, &StageResult::place), (Ints{1, 1, 3, 4}));
    EXPECT_EQ(Column(arena, &StageResult::previousPlace), (Ints{1, 3, 2, 4}));
    EXPECT_EQ(Column(arena, &StageResult::totalPoints), (Ints{3, 2, 2, 0}));
    EXPECT_EQ(arena.CalcRankPointFluctuation(Ranked({10, 10, 10, 8}), 0), 100 + 25);
    EXPECT_EQ(arena.CalcRankPointFluctuation(Ranked({10, 12, 10, 10}), 2), -25 - 100 + 100);

    ArenaProgress ultimate = MakeSet(ArenaUltimate, {0, 1});
    ultimate.AddStageResult({{0, {90, 5}}, {1, {80, 6}}});
    EXPECT_EQ(Column(ultimate, &StageResult::slot), (Ints{1, 0}));
}

TEST_F(Battle, TwoPlayersPlayAThirdStage) {
    const std::map<int, gamedata::StageScores> scores = {{0, {90}}, {1, {80}}};
    ArenaProgress single = MakeSet(SingleRank, {0, 1}, MusicPick{77, 2});
    for (int stage = 0; stage < 4; ++stage)
        single.AddStageResult(scores);
    ASSERT_EQ(single.GetFinishedStages().size(), 3u);
    EXPECT_EQ(single.GetFinishedStages()[2].chooser, 5);
    EXPECT_EQ(single.GetFinishedStages()[2].pick, (MusicPick{77, 2}));
    EXPECT_EQ(single.CalcSingleRankPointFluctuation(Ranked({10, 10}), 0), 50 + 100 + 50);
    EXPECT_EQ(single.CalcSingleRankPointFluctuation(Ranked({10, 10}), 1), -25 - 50 - 25);

    ArenaProgress open = MakeSet(ArenaFree, {0, 1});
    open.AddStageResult(scores);
    open.AddStageResult(scores);
    EXPECT_EQ(open.GetCurrentStageKey(), 1);
    EXPECT_EQ(open.GetCurrentStageMusic(), (MusicPick{12, 0}));

    // The lowest-placed player has no pick left, so the one above chooses.
    ArenaProgress spent(ArenaFree, Ints{0, 1}, 0);
    spent.SetStageCandidates({{0, {{1, 0}, {2, 0}}}, {1, {{11, 0}}}}, {});
    spent.AddStageResult(scores);
    spent.AddStageResult(scores);
    EXPECT_EQ(spent.GetCurrentStageKey(), 0);
    EXPECT_EQ(spent.GetCurrentStageMusic(), (MusicPick{2, 0}));
}

// Bit 0 keeps each stage's chart as its picker chose it; bit 1 lets the EX score decide.
TEST_F(Battle, EachModeHasItsMatchFlags) {
    const std::map<ArenaMatchingMode, std::uint32_t> flags = {
        {ArenaLocal, 1},         {ArenaFree, 0},    {ArenaRank, 1},  {ArenaUltimate, 3},
        {ArenaLocalUltimate, 3}, {SingleFree, 1},   {SingleRank, 1}, {SingleUltimate, 3},
        {MegamixLocal, 1},       {MegamixEnjoy, 0}, {MegamixRank, 1}};
    for (const auto& [mode, expected] : flags) {
        const ArenaProgress arena = MakeSet(mode, {0, 1});
        EXPECT_EQ(arena.GetMatchFlags(), expected) << static_cast<int>(mode);
        EXPECT_EQ(arena.IsDecidedByExScore(), expected == 3) << static_cast<int>(mode);
    }
}

// Slot 0 takes its own pick and the final track and drops slot 1's pick; only the set's winner keeps its streak.
TEST_F(Battle, ASingleSetWeighsEachStageByWhoseTrackItWas) {
    ArenaProgress single = MakeSet(SingleRank, {0, 1}, MusicPick{77, 2});
    gamedata::BattleMatching matching = Ranked({10, 10});
    EXPECT_EQ(single.CalcSingleRankPointFluctuation(matching, 0), 0) << "no stage played yet";
    EXPECT_EQ(MakeSet(ArenaRank, {0, 1}).CalcRankPointFluctuation(matching, 0), 0);
    matching.members[0].record.winStreak = 2;
    matching.members[1].record.winStreak = 3;
    for (const int winner : {0, 1, 0})
        single.AddStageResult({{winner, {90}}, {1 - winner, {80}}});
    ASSERT_EQ(single.GetFinishedStages().size(), 3u);
    EXPECT_EQ(single.GetFinishedStages()[0].chooser, 0);
    EXPECT_EQ(single.GetFinishedStages()[1].chooser, 1);
    // A win of streak 2 is 200, halved but on the opponent's pick; a loss of 100 halved on the own pick, else
    // quartered.
    EXPECT_EQ(single.CalcSingleRankPointFluctuation(matching, 0), 100 - 25 + 100);
    EXPECT_EQ(single.CalcSingleRankPointFluctuation(matching, 1), -25 + 50 - 25) << "the loser's streak counts 0";
}

TEST_F(Battle, AMegamixRateMovesByTheTotalsAndTheRanks) {
    const struct {
        int ownSlot, ownPoints, rivalPoints, streak, rivalRank, change;
    } cases[] = {
        {0, 13, 5, 2, 10, 200 * 13 / 10},         // a win counts the streak and the own total
        {0, 13, 13, 2, 10, 100 * (13 / 4) / 10},  // a tie a quarter of it, without the streak
        {0, 5, 13, 2, 10, -100 * 8 / 10},         // a loss the points behind
        {0, 5, 13, 0, 12, -25 * 8 / 10},          // losing to two ranks above costs a quarter
        {1, 13, 5, 0, 10, 100 * 13 / 10},         // the own player second of the slots
        {2, 13, 5, 0, 10, 0},                     // a player who is not in the battle
    };
    for (const auto& c : cases) {
        const int rivalSlot = c.ownSlot == 0 ? 1 : 0;
        gamedata::BattleMatching matching = Ranked({10, 10, 10});
        matching.members[rivalSlot].record.arenaRank = static_cast<std::uint8_t>(c.rivalRank);
        matching.members[c.ownSlot].record.winStreak = static_cast<std::uint16_t>(c.streak);
        MegamixProgress megamix(MegamixRank, c.ownSlot, Ints{0, 1}, 0);
        TurnRecord turn;
        turn.players[c.ownSlot == 2 ? 0 : c.ownSlot].battlePoints = c.ownPoints;
        turn.players[rivalSlot].battlePoints = c.rivalPoints;
        megamix.SetTurnResults({turn});
        EXPECT_EQ(megamix.CalcMegamixRateFluctuation(matching), c.change) << c.ownSlot << " " << c.ownPoints;
    }
    EXPECT_EQ(MegamixProgress().CalcMegamixRateFluctuation(Ranked({10, 10})), 0) << "no result yet";
}

// Before a battle: the arena forecast runs over every other slot, the single one over the first other slot's three
// stages.
TEST_F(Battle, TheForecastCountsTheRightOpponents) {
    const gamedata::BattleMatching arena = Ranked({8, 10, 10, 12});
    // Streak 1 is 150: a quarter against rank 8, whole against 10 and 12. A loss is 100, a quarter to rank 12.
    EXPECT_EQ(CalcRankMatchFluctuationForAll(arena, 1, 1), 37 + 150 + 150);
    EXPECT_EQ(CalcRankMatchFluctuationForAll(arena, 1, std::nullopt), 100 + 100 + 25);
    // Rank 10 against rank 8: 37 halved on the own pick and the final; 100 halved on the own pick, else quartered.
    EXPECT_EQ(CalcSingleMatchFluctuationForAll(Ranked({8, 10}), 1, 1), 18 + 37 + 18);
    EXPECT_EQ(CalcSingleMatchFluctuationForAll(Ranked({10, 8, 12}), 0, 1), 18 + 37 + 18);
    EXPECT_EQ(CalcSingleMatchFluctuationForAll(Ranked({10, 8, 12}), 0, std::nullopt), 50 + 25 + 25);
    EXPECT_FALSE(IsRankUpPossible(arena, 1, std::nullopt));
    EXPECT_FALSE(IsRankDownPossible(arena, 1, std::nullopt));

    // Nothing promotes from the top rank nor demotes from rank 1, however far past their ends the points lie.
    gamedata::BattleMatching ends = Ranked({25, 10});
    ends.members[0].record.arenaPointInRank = 5000;
    EXPECT_FALSE(IsRankUpPossible(ends, 0, ArenaRank));
    ends.members[0].record.arenaRank = 1;
    ends.members[0].record.arenaPointInRank = static_cast<std::uint32_t>(-5000);
    EXPECT_FALSE(IsRankDownPossible(ends, 0, ArenaRank));
    ends.members[0].record.arenaRank = 10;
    EXPECT_TRUE(IsRankDownPossible(ends, 0, ArenaRank));
    EXPECT_FALSE(IsRankDownPossible(ends, 0, ArenaFree)) << "a free match moves no rank points";
}

TEST_F(Battle, TheSeedFixesStageAndTurnOrder) {
    // MT19937 with seed 0 begins 2357136044, 2546248239, 3071714933: swaps with positions 0, 0 and 1.
    ArenaProgress arena = MakeSet(ArenaFree, {3, 2, 1, 0});
    arena.ShuffleStageOrder();
    Ints order;
    for (; arena.GetCurrentStageKey(); arena.AddStageResult({}))
        order.push_back(*arena.GetCurrentStageKey());
    EXPECT_EQ(order, (Ints{2, 3, 1, 0}));

    for (const std::uint32_t lot : {4999, 5000}) {
        std::uint32_t seed = 0;
        while (std::mt19937(seed)() % 10000 != lot)
            ++seed;
        EXPECT_EQ(MegamixProgress(MegamixLocal, 0, Ints{1, 0}, seed).GetOwnTurnOrder(), lot == 4999 ? 0 : 1);
    }
}

TEST_F(Battle, AMegamixBattleRunsFromItsStartToItsReport) {
    const auto battle = GetBattleProgressData();
    EXPECT_FALSE(battle->Start(1, 0, {0, 1}, 7));
    battle->requestedKind = MegamixRank;
    ASSERT_TRUE(battle->Start(1, 0, {0, 1}, 7));
    EXPECT_TRUE(gamedata::GetPlayContext().IsOnlineBattle());

    const auto megamix = battle->GetMegamixProgress();
    megamix->SetCandidates(42, {{0, std::vector<MusicPick>(5)}, {1, std::vector<MusicPick>(4)}}, {});
    EXPECT_FALSE(megamix->GetGameMusicData());
    megamix->SetCandidates(42, {{1, std::vector<MusicPick>(5)}}, {});
    EXPECT_EQ(megamix->GetGameMusicData().value().seed, 7u);
    EXPECT_FALSE(megamix->GetGameMusicData()->megamixStartCards);
    // The cards chosen of each other's deck go with the stage.
    megamix->SetStartCards({{87, 1}, {90, 2}});
    EXPECT_EQ(megamix->GetGameMusicData()->megamixStartCards, (std::pair<MusicPick, MusicPick>{{87, 1}, {90, 2}}));

    megamix->SetTurnResults({{{1, 2}, {{{900, 2, 1}, {950, 5, 2}}}}, {{2, 0}, {{{0, 1, 0}, {0, 8, 0}}}}});
    EXPECT_EQ(megamix->GetFinalResults().front().slot, 1);
    EXPECT_EQ(megamix->CalcMegamixRateFluctuation(Ranked({10, 10})), 100 * 13 / 10);
    const gamedata::MegamixSummary summary = gamedata::GetBattleReportSource().GetMegamixSummary();
    EXPECT_EQ(summary.megamixId, 42u);
    ASSERT_EQ(summary.turns.size(), 2u);
    EXPECT_EQ(summary.turns[0].musicId, 1u);
    EXPECT_EQ(summary.turns[0].musicType, 2u);
    EXPECT_EQ(summary.turns[0].columns[0].score, 900u);
    EXPECT_EQ(summary.turns[0].columns[0].gearLevel, 1u);
    EXPECT_EQ(summary.turns[0].columns[1].score, 950u);
    EXPECT_EQ(summary.turns[0].columns[1].gearLevel, 2u);

    battle->Reset();
    EXPECT_EQ(megamix->GetTurnRecords().size(), 2u);
    EXPECT_TRUE(gamedata::GetBattleReportSource().GetMegamixSummary().turns.empty());
}

// A battle whose decks are short still goes as a full one would: with the battle's seed, turn order and start cards
// and the player's lane option, the decks as they are; once the decks are full, with the progress's own record.
TEST_F(Battle, AMegamixStageOfShortDecksKeepsTheBattlesSeedOrderAndLaneOption) {
    gamedata::GetPlayerSettings().laneOption = LaneOption::RandomMirror;
    MegamixProgress megamix(MegamixLocal, 0, Ints{0, 1}, 1259);
    const gamedata::PicksBySlot shortDecks{{0, {{87, 1}, {90, 1}}}, {1, {{566, 1}}}};
    megamix.SetCandidates(0, shortDecks, std::nullopt);
    megamix.SetStartCards({{87, 1}, {566, 1}});
    ASSERT_FALSE(megamix.GetGameMusicData());

    const GameMusicData stage = megamix.GetStageMusicData(shortDecks);
    EXPECT_EQ(stage.seed, 1259u);
    EXPECT_EQ(stage.turnOrder, megamix.GetTurnOrder());
    EXPECT_EQ(stage.turnOrder.size(), 2u);
    EXPECT_EQ(stage.candidates, shortDecks);
    EXPECT_EQ(stage.megamixStartCards, (std::pair<MusicPick, MusicPick>{{87, 1}, {566, 1}}));
    EXPECT_TRUE(stage.random && stage.mirror && !stage.sRandom);

    gamedata::GetPlayerSettings().laneOption = LaneOption::SRandom;
    const gamedata::PicksBySlot fullDecks{{0, std::vector<MusicPick>(5, {87, 1})}, {1, std::vector<MusicPick>(5)}};
    megamix.SetCandidates(0, fullDecks, std::nullopt);
    const GameMusicData full = megamix.GetStageMusicData({});
    EXPECT_EQ(full.candidates, fullDecks);
    EXPECT_EQ(full.seed, 1259u);
    EXPECT_TRUE(full.sRandom && !full.random && !full.mirror);
}

// The play report's arena record goes with the stage of the player's own pick: only that stage is the selected one.
TEST_F(Battle, TheSelectedArenaStageIsTheOneOfThePlayersOwnPick) {
    const auto battle = GetBattleProgressData();
    battle->requestedKind = ArenaFree;
    ASSERT_TRUE(battle->Start(1, 0, {0, 1}, 7));
    const auto arena = battle->GetArenaProgress();
    arena->SetStageCandidates({{0, {{1, 0}, {2, 0}}}, {1, {{2, 0}, {1, 0}}}}, {});
    for (int stage = 0; stage < 2; ++stage)
        arena->AddStageResult({{0, {90}}, {1, {80}}});
    const std::span<const FinishedStage> stages = arena->GetFinishedStages();
    ASSERT_EQ(stages.size(), 2u);
    ASSERT_NE(stages[0].chooser, stages[1].chooser);
    for (int stage = 0; stage < 2; ++stage)
        EXPECT_EQ(gamedata::GetBattleReportSource().IsSelectedArenaStage(stage), stages[stage].chooser == 1) << stage;
}

TEST_F(Battle, StagesAreBuiltAndDrawnOnlyFromKnownCharts) {
    gamedata::GetPlayerSettings().laneOption = LaneOption::Mirror;
    gamedata::GetPlayerSettings().gaugeOption = 1;
    const GameMusicData stage = MakeSet(ArenaFree, {0}).GetCurrentStageMusicData().value();
    EXPECT_TRUE(stage.filled && stage.mirror && !stage.random && !stage.sRandom);
    EXPECT_EQ(stage.gaugeKind, GameMusicData::kHardGauge);
    EXPECT_FALSE(MakeSet(ArenaFree, {3}).GetCurrentStageMusicData());

    gamedata::GameData<CMusicRecordGameData>().UpdateAllLockFlags();
    const std::vector<MusicPick> picks = {{1, 2}, {1, 9}, {999, 0}};
    const gamedata::ArenaLevelRange levels = GetArenaPickLevelRange(picks);
    EXPECT_EQ(levels, (gamedata::ArenaLevelRange{15, 17}));
    for (int draw = 0; draw < 20; ++draw)
        EXPECT_EQ(PickRandomArenaChart(picks, levels), (MusicPick{2, 0}));
    EXPECT_FALSE(PickRandomArenaChart(picks, {3, 5}));
    // A chart at the very level of the range is drawn, but not from a music that a player picked, even once.
    const std::vector<MusicPick> unknown = {{999, 0}};
    EXPECT_EQ(PickRandomArenaChart(unknown, {levels.high, levels.high}), (MusicPick{1, 2}));
    const std::vector<MusicPick> once = {{1, 0}};
    EXPECT_FALSE(PickRandomArenaChart(once, {levels.high, levels.high}));
}

// The charts that the player won in events, which the others need not have, are never drawn: here music 2's open
// novice chart, whose music stands on the first music panel.
TEST_F(Battle, AChartOfAnEventIsNeverDrawn) {
    const std::vector<MusicPick> unknown = {{999, 0}};
    const auto novice = [] { return gamedata::GetChartLevel(*FindMusic(2), gamedata::kChartNovice); };
    gamedata::GameData<CMusicRecordGameData>().UpdateAllLockFlags();
    EXPECT_EQ(PickRandomArenaChart(unknown, {novice(), novice()}), (MusicPick{2, 0}));

    sandbox.Put("/data/others/music_panel.xml", R"(<music_panel><panel index="1" group="2" music="2"/></music_panel>)");
    BootWithMusics(Musics());
    gamedata::GameData<CMusicRecordGameData>().UpdateAllLockFlags();
    EXPECT_FALSE(PickRandomArenaChart(unknown, {novice(), novice()}));
}

}  // namespace
