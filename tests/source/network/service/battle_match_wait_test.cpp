/*
 * Drives the checker that asks the lounge, kind by kind, whether somebody waits for a match, and
 * compares what it concludes with answers that the tests choose. The rounds fixture takes the
 * service's place: it updates the checker until a lounge request is pending, reads the kind out of
 * it, lays a reply and a status into that same request object, updates the checker once more and
 * then ends the requests. The two plain tests need no service at all. Time comes from a local
 * variable or from SetTime, so intervals pass without a wait.
 */
#include "network/service/battle_match_wait.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

#include "gamedata/battle/arena_player_data.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/player/player_info.h"
#include "gamedata/registry.h"
#include "network/service/request_core.h"
#include "tests/support/game_data_fixture.h"

namespace {

// A level is compared in two parts, the low four bits, which must be equal, and the steps above
// them, which may differ by the tolerance. 0x33 is one step from 0x23, 0x31 two from 0x51, and
// 0x11 four from 0x51, too far for a tolerance of 2.
TEST(BattleMatchWait, ANearLevelSharesTheLowBitsAndLiesWithinTheTolerance) {
    const network::LoungeReply reply{.interval = 10, .musicIds = {0x23, 0x51}};
    EXPECT_TRUE(network::IsLevelNear(reply, 0x23, 0));
    EXPECT_FALSE(network::IsLevelNear(reply, 0x33, 0));
    EXPECT_TRUE(network::IsLevelNear(reply, 0x33, 1));
    EXPECT_TRUE(network::IsLevelNear(reply, 0x31, 2));
    EXPECT_FALSE(network::IsLevelNear(reply, 0x11, 2));
    EXPECT_FALSE(network::IsLevelNear(reply, 0x24, 5)) << "the low bits differ";
    // 0x22 and 0x23 differ in bit 0 alone, so this fails if the comparison leaves out that bit.
    EXPECT_FALSE(network::IsLevelNear(reply, 0x22, 5)) << "the lowest bit differs";
    EXPECT_FALSE(network::IsLevelNear({}, 0x23, 9));
}

// SetActive is not called here, so ten updates a second apart leave both kinds unanswered, and a
// kind without an answer reads as nobody waiting. Kind 21 counts for mode 8 and kind 31 for mode
// 9; neither counts for mode 5.
TEST(BattleMatchWait, KnowsNobodyUntilAnAnswerAndAsksNothingWhileInactive) {
    float now = 0;
    network::BattleMatchWaitChecker checker({{21, {}}, {31, {}}}, [&now] { return now; });
    for (int frame = 0; frame < 10; ++frame, now += 1)
        checker.Update();
    EXPECT_FALSE(checker.IsWaiting(21));
    EXPECT_FALSE(checker.IsWaitingForMode(8));
    EXPECT_FALSE(checker.IsWaitingForMode(9));
    EXPECT_FALSE(checker.IsWaitingForMode(5));
}

// The lounge's answers are laid in by the test. Each question is taken off the request queue once answered, so that
// the next one can be queued.
class BattleMatchWaitRounds : public test::GameDataTest {
protected:
    using Levels = std::vector<std::uint32_t>;
    using Answerer = std::function<Levels(int kind)>;
    // Long enough that a kind, once answered, does not fall due again within a test unless the
    // test gives a shorter interval.
    static constexpr std::uint32_t kLongInterval = 100000;
    // One step of a level is 1 << 4 = 16, as the bits below it hold the part that must be equal.
    static constexpr std::uint32_t kGroupBits = 4;

    BattleMatchWaitRounds() {
        Boot();
        SetTime(kStart);
    }
    // The lounge request is reached through a global getter and not owned by the fixture, so a
    // question still pending is ended here before the next test.
    ~BattleMatchWaitRounds() override { network::TermServiceRequests(); }

    /// Answers the checker's next question with what `answer` gives for its kind. Gives the kind, or 0 when none
    /// was asked within a round of the kinds.
    int Answer(network::IBattleMatchWaitChecker& checker, const Answerer& answer, bool succeeded = true,
               std::uint32_t interval = kLongInterval) {
        // The longest list has 13 kinds, 4 that are always open and 4, 3 and 2 of the rank
        // matches, so 16 updates are a full round even at one kind an update.
        constexpr int kMostKinds = 16;
        for (int update = 0; update < kMostKinds && !Lounge().IsPending(); ++update)
            checker.Update();
        if (!Lounge().IsPending())
            return 0;
        // The kind goes out as the request's filter.
        COrbServBase& request = Lounge();
        // The request is made to write itself into an empty tree, which shows the kind without a
        // service to receive it.
        request.SetRequest();
        platform::PropertyNode sent = Reply("");
        EXPECT_TRUE(request.WriteNodes(sent));
        const int kind = sent.Get<std::uint8_t>("filter");
        // The levels are laid in for a failed question too, so a test can show that the failure
        // outweighs a reply that would have matched.
        Lounge().reply = {interval, answer(kind)};
        Lounge().SetStatus(succeeded ? gamedata::ServiceRequestStatus::Succeeded
                                     : gamedata::ServiceRequestStatus::Failed);
        // The checker takes the answer in this update, so it has to come before the requests are
        // ended.
        checker.Update();
        network::TermServiceRequests();
        return kind;
    }

    /// Answers each kind once, in the order asked.
    std::vector<int> AnswerAll(network::IBattleMatchWaitChecker& checker, const Answerer& answer) {
        std::vector<int> asked;
        // Ends at the 0 that Answer gives when a whole round finds nothing due. It relies on the
        // default long interval: with a short one and a moving clock the kinds would come round
        // again.
        while (const int kind = Answer(checker, answer))
            asked.push_back(kind);
        return asked;
    }

    static void OpenRankMatches(std::set<int> events, bool hasCard = true) {
        auto& arena = gamedata::GameData<CArenaInfoGameData>();
        arena.rankMatchTargets = std::move(events);
        arena.isOpen = true;
        gamedata::GetPlayerInfo().hasCard = hasCard;
    }

    static Levels Anybody(int) { return {1}; }

    static constexpr std::int64_t kStart = 1000;

private:
    static COrbServGameLounge& Lounge() { return network::GetServiceRequest<COrbServGameLounge>(); }
};

// Comparing whole lists checks the order too, and that no kind is asked twice in a round. The last
// case opens all three rank matches and still expects the four constant kinds, since the card is
// missing.
TEST_F(BattleMatchWaitRounds, AsksTheKindsAlwaysOpenThenThoseOfEachRankMatchThatRuns) {
    const std::vector<int> always = {21, 31, 32, 25};
    const struct {
        std::set<int> events;
        bool hasCard;
        std::vector<int> more;
    } cases[] = {
        {{}, true, {}},                 // no rank match
        {{0}, true, {17, 18, 19, 20}},  // the arena's
        {{1}, true, {34, 35, 36}},      // the single battle's
        {{2}, true, {38, 39}},          // the megamix battle's
        {{0, 1, 2}, false, {}},         // all, for a player without a card
    };
    for (const auto& [events, hasCard, more] : cases) {
        OpenRankMatches(events, hasCard);
        const auto checker = network::CreateBattleMatchWaitChecker();
        checker->SetActive(true);
        std::vector<int> expected = always;
        expected.insert(expected.end(), more.begin(), more.end());
        EXPECT_EQ(AnswerAll(*checker, Anybody), expected) << events.size() << " " << hasCard;
    }
}

// Kinds 21 and 25 count anybody waiting; the others somebody at most so many steps from the own level.
TEST_F(BattleMatchWaitRounds, SomebodyWaitsForAKindOnlyWithinItsLevelTolerance) {
    // Larger than the three steps tried below, so the expectation holds at every distance.
    constexpr int kAnybody = 9;
    // Kinds 20 and 36 are asked in this round as well but are left out of the table: they depend
    // on the player's own rank and have the next test to themselves.
    const std::map<int, int> tolerances = {{21, kAnybody}, {25, kAnybody}, {31, 0}, {32, 1}, {17, 0}, {18, 1},
                                           {19, 2},        {34, 0},        {35, 1}, {38, 0}, {39, 1}};
    OpenRankMatches({0, 1, 2});
    // Rank 22 of season 11, its 22nd row: the kinds by the rank's place read 21, and those by the rank 22.
    Arena::GetArenaPlayerData().SetLastPlaySeason(11);
    Arena::GetArenaPlayerData().SetRankPoint(23600);
    for (const std::uint32_t steps : {0u, 1u, 2u, 3u}) {
        const auto checker = network::CreateBattleMatchWaitChecker();
        checker->SetActive(true);
        // Each kind is answered with the player's own level for it, moved up by whole steps. At
        // two steps that is the own level plus 32, which kind 19 still accepts and kind 18 does
        // not.
        AnswerAll(*checker, [steps](int kind) {
            return Levels{static_cast<std::uint32_t>(GetArenaMatchingLevel(kind)) + (steps << kGroupBits)};
        });
        for (const auto& [kind, tolerance] : tolerances)
            EXPECT_EQ(checker->IsWaiting(kind), static_cast<int>(steps) <= tolerance) << kind << " at " << steps;
    }
}

TEST_F(BattleMatchWaitRounds, TheUltimateKindsCountSomebodyWaitingOnlyForAnUltimateRank) {
    const struct {
        int season, point;
        bool ultimate;
    } cases[] = {{1, 23600, true}, {11, 27800, true}, {11, 22200, false}};
    OpenRankMatches({0, 1});
    for (const auto& [season, point, ultimate] : cases) {
        Arena::GetArenaPlayerData().SetLastPlaySeason(season);
        Arena::GetArenaPlayerData().SetRankPoint(point);
        // The first and the last ultimate rank, and the rank below them.
        ASSERT_EQ(Arena::GetArenaPlayerData().GetRankId() >= 21, ultimate) << season << " " << point;
        // Rank and answer are tried in every combination, as a kind counts only when both hold: an
        // ultimate rank with an empty reply is still nobody waiting.
        for (const bool anybody : {false, true}) {
            const auto checker = network::CreateBattleMatchWaitChecker();
            checker->SetActive(true);
            AnswerAll(*checker, [anybody](int) { return anybody ? Levels{1} : Levels{}; });
            for (const int kind : {20, 36})
                EXPECT_EQ(checker->IsWaiting(kind), anybody && ultimate)
                    << kind << ", rank " << Arena::GetArenaPlayerData().GetRankId() << ", anybody " << anybody;
        }
    }
}

TEST_F(BattleMatchWaitRounds, EachKindCountsForItsOwnMode) {
    // Not among the modes 7 to 9 asked below, so kind 16 is expected to count for none of them.
    constexpr int kNoMode = 0;
    const std::map<int, int> modes = {{17, 8}, {18, 8}, {19, 8}, {20, 8}, {21, 8}, {25, 7}, {38, 7},
                                      {39, 7}, {31, 9}, {32, 9}, {34, 9}, {35, 9}, {36, 9}, {16, kNoMode}};
    for (const auto& [kind, mode] : modes) {
        float now = 1;
        // The checker gets one kind without a predicate, so whatever a mode reports can only come
        // from that kind, and any level in the reply is enough.
        network::BattleMatchWaitChecker checker({{kind, {}}}, [&now] { return now; });
        checker.SetActive(true);
        ASSERT_EQ(Answer(checker, Anybody), kind);
        for (const int each : {7, 8, 9})
            EXPECT_EQ(checker.IsWaitingForMode(each), each == mode) << kind << " in mode " << each;
    }
}

// Each kind is asked again no sooner than the service's interval, or a few seconds after its question failed; a
// failure counts as nobody waiting.
TEST_F(BattleMatchWaitRounds, AKindIsAskedAgainAfterItsIntervalAndSoonAfterAFailure) {
    constexpr std::uint32_t kInterval = 10;
    constexpr std::uint32_t kMatching = 7;
    const Answerer matching = [](int) { return Levels{kMatching}; };
    // From second 1, kind 21 succeeds with an interval of 10 and rests until 11, while kind 31
    // fails and rests for kRetrySeconds only. The clock is then put half a second before and after
    // each of these ends.
    float now = 1;
    network::BattleMatchWaitChecker checker(
        {{21, {}}, {31, [](const network::LoungeReply& reply) { return reply.musicIds == Levels{kMatching}; }}},
        [&now] { return now; });
    checker.SetActive(true);
    EXPECT_EQ(Answer(checker, matching, true, kInterval), 21);
    EXPECT_TRUE(checker.IsWaiting(21));
    EXPECT_EQ(Answer(checker, matching, false), 31);
    EXPECT_FALSE(checker.IsWaiting(31));

    now = 1 + network::BattleMatchWaitChecker::kRetrySeconds - 0.5f;
    EXPECT_EQ(Answer(checker, matching), 0);
    now = 1 + network::BattleMatchWaitChecker::kRetrySeconds + 0.5f;
    // The question succeeds this time but its level is 8, which the predicate for 7 turns down.
    // Its long interval also keeps kind 31 out of the steps that follow.
    EXPECT_EQ(Answer(checker, [](int) { return Levels{kMatching + 1}; }), 31);
    EXPECT_FALSE(checker.IsWaiting(31)) << "nobody who matches";
    now = 1 + kInterval - 0.5f;
    EXPECT_EQ(Answer(checker, matching), 0);
    now = 1 + kInterval + 0.5f;
    // Kind 21 was known to be waiting until now; the failure takes that back, for its mode as
    // well.
    EXPECT_EQ(Answer(checker, matching, false), 21);
    EXPECT_FALSE(checker.IsWaiting(21));
    EXPECT_FALSE(checker.IsWaitingForMode(8));
}

// With no clock passed in, the interval runs on the time that SetTime sets: answered at 1000, kind
// 21 is not asked at 1009 and is asked again at 1011.
TEST_F(BattleMatchWaitRounds, WithoutAClockOfItsOwnTheHostsSecondsCount) {
    constexpr std::uint32_t kInterval = 10;
    network::BattleMatchWaitChecker checker({{21, network::LoungePredicate{}}});
    checker.SetActive(true);
    ASSERT_EQ(Answer(checker, Anybody, true, kInterval), 21);
    SetTime(kStart + kInterval - 1);
    EXPECT_EQ(Answer(checker, Anybody), 0);
    SetTime(kStart + kInterval + 1);
    EXPECT_EQ(Answer(checker, Anybody), 21);
}

}  // namespace
