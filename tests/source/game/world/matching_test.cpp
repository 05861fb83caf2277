/*
 * Runs whole cabinets against one another in a single process and checks what their matching
 * sequences report. A Cabinet ties a network system and a sequence to a clock, buttons and a play
 * that the test moves by hand; the sequence's events pass through the cabinet's pool into its log,
 * where the tests read them. The Matching fixture updates the cabinets in turn, a frame at a time,
 * under an address for each. A match goes through a fixed order: start, both FX buttons until the
 * members are settled, the play results, the sync, and last the clocks.
 */
#include <gmock/gmock.h>

#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <variant>

#include "chart/model/fumen_records.h"
#include "game/core/events/match_events.h"
#include "game/core/input/game_input.h"
#include "game/core/playback/bot_updater.h"
#include "game/core/scoring/play_result.h"
#include "game/core/time/game_timer.h"
#include "game/world/match/match_rules.h"
#include "game/world/match/online_matching_sequence.h"
#include "game/world/world_desc.h"
#include "gamedata/battle/matching_mode.h"
#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/rules/titles.h"
#include "host/zel/net_info.h"
#include "network/peer/network_system.h"
#include "tests/source/game/world/event_log.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/peer_lobby.h"
#include "tests/support/sandbox.h"

using namespace std::chrono_literals;

namespace Game {
namespace {

// A sixtieth of a second, rounded. Step sleeps this long after updating the cabinets, which is why
// the tests can give their time limits in frames.
constexpr auto kFrame = std::chrono::microseconds(16'667);
constexpr int kFramesPerSecond = 60;
constexpr std::uint32_t kRecruitSeconds = 45;

// Holds two kinds of input apart: `held` stays until the test changes it, while `presses` lasts
// for a single update of its cabinet.
class HeldButtons final : public IGameInput {
public:
    // Cabinet::Update calls this last, after the sequence has read the presses. Clearing them any
    // earlier in the frame would lose them unseen.
    void Update() override { presses.clear(); }
    bool IsButtonActive(std::int32_t lane) const override { return held.contains(lane); }
    const std::vector<float>& GetPressTimes(std::int32_t lane) const override {
        // The result is a reference, so both answers are static and outlive the call. A pressed
        // lane reports one press at time 0.
        static const std::vector<float> none;
        static const std::vector<float> once = {0.0f};
        return presses.contains(lane) ? once : none;
    }

    std::set<std::int32_t> held;
    std::set<std::int32_t> presses;
};

/// A play that stands where the test puts it, at every moment of the chart alike.
class StandingPlay final : public IGameFumenPlayResult {
public:
    bool IsFinished() const override { return finished; }
    float GetProgress() const override { return finished ? 1.0f : 0.5f; }
    gamedata::ScoreGrade GetReachableGrade() const override { return gamedata::ScoreGrade::None; }
    gamedata::ScoreGrade GetGrade() const override { return gamedata::ScoreGrade::None; }
    std::int32_t GetScore() const override { return score; }
    // Cut to a whole number: a score of 1,234,567 gives 1,234.
    std::int32_t GetExScore() const override { return score / 1000; }
    std::int32_t GetExScoreRate() const override { return 0; }
    std::int32_t GetScoreUpdateCount() const override { return judged; }
    std::int32_t GetChain() const override { return judged; }
    std::int32_t GetMaxChain() const override { return judged; }
    // Answers for a past moment when the moment is a note index listed in scoreAfterNote, and with
    // the present score otherwise. With {99: 1,000,000} and a score of 2,000,000, note 99 gives
    // 1,000,000 and note 98 gives 2,000,000.
    std::int32_t GetScoreAt(ScoreSelector moment) const override {
        const auto* note = std::get_if<std::int32_t>(&moment);
        // A moment that is not a note index takes the same end iterator as a note without an
        // entry, so one test below covers both.
        const auto earlier = note ? scoreAfterNote.find(*note) : scoreAfterNote.end();
        return earlier != scoreAfterNote.end() ? earlier->second : score;
    }
    std::int32_t GetExScoreAt(ScoreSelector moment) const override { return GetScoreAt(moment) / 1000; }
    std::int32_t GetExScoreRateAt(ScoreSelector) const override { return 0; }
    float GetGaugeValue() const override { return gauge; }
    float GetBackupGaugeValue() const override { return backupGauge; }
    bool IsCleared() const override { return finished; }
    bool IsFailed() const override { return failed; }
    bool IsOnBackupGauge() const override { return onBackup; }
    bool IsCompletedWithoutMiss() const override { return false; }
    bool IsCompletedAllCritical() const override { return false; }
    bool IsCompletedAllSCritical() const override { return false; }
    bool IsNoMissSoFar() const override { return true; }
    bool IsAllCriticalSoFar() const override { return false; }
    bool IsAllSCriticalSoFar() const override { return false; }

    std::int32_t score = 0;
    // Read as the update count, the chain and the longest chain at once, so raising it moves the
    // three together. The tests use it as the number of notes judged so far, which decides how a
    // rival's record is compared with the own play.
    std::int32_t judged = 0;
    bool finished = false;
    bool failed = false;
    float gauge = 80.0f;
    float backupGauge = 0.0f;
    bool onBackup = false;
    /// The score as it stood at a judged note of index n, where the test gives one; else the score now.
    std::map<std::int32_t, std::int32_t> scoreAfterNote;
};

using fixture::EventLog;

/// One cabinet playing music 87 with its matching sequence. With computer seats, or with the slot that it holds in an
/// online session, it is a battle, whose members are fixed before the play.
struct Cabinet {
    /// A graded gauge falls back on the backup gauge. `adjust` changes the setup before the sequence takes it.
    Cabinet(std::unique_ptr<network::IMatchingService> service, std::string name, std::vector<int> computers = {},
            std::map<int, std::map<int, StampKey>> stamps = {}, GaugeKindLevel gauge = {},
            std::optional<int> battleSlot = {}, const std::function<void(MatchingSetup&)>& adjust = {})
        : network(std::move(service)),
          sequence(Adjusted(adjust,
                            MatchingSetup{.musicId = 87,
                                          .difficulty = 2,
                                          .level = 11,
                                          .levels = {3, 7, 11, 0, 0},
                                          .gauge = gauge,
                                          .backupGauge = gauge.kind != GaugeKind::Normal,
                                          .stampPalettes = std::move(stamps),
                                          .online = !computers.empty() || battleSlot,
                                          .ownOnlineHostId = battleSlot.value_or(0),
                                          .matchingKind = static_cast<int>(battleSlot ? ArenaMatchingMode::ArenaFree
                                                                                      : ArenaMatchingMode::ArenaLocal),
                                          .aiHostIds = std::move(computers),
                                          .ownRecord = [own = own] { return *own; }}),
                   {.timer = clock, .input = buttons, .events = pool, .network = &network}) {
        // The name arrives after the sequence has been built. That works because ownRecord shares
        // this object and copies it when called, so later changes by a test, such as a team or a
        // title, also count if made before the sequence starts.
        own->name = std::move(name);
        pool->AddHandler(log);
    }

    static MatchingSetup Adjusted(const std::function<void(MatchingSetup&)>& adjust, MatchingSetup setup) {
        // An empty function leaves the setup as the constructor filled it. One that is given runs
        // last, so it can override values derived there, such as the backup gauge or the matching
        // kind.
        if (adjust)
            adjust(setup);
        return setup;
    }

    /// What the HUD was last told of a player's score and rank.
    std::optional<int> LastScoreOf(int id) const {
        std::optional<int> score;
        // The log keeps its events for the cabinet's whole life, and an event of another player
        // leaves the value alone, so the latest one of this player wins. Without any such event
        // the result stays empty, which differs from a score of 0.
        for (const auto& event : log->All<Event::RivalScore>())
            score = event.playerId == id ? std::optional(event.score) : score;
        return score;
    }
    std::optional<MatchRank> LastRankOf(int id) const {
        std::optional<MatchRank> rank;
        // Rank and gap are taken from the same event, so a comparison never mixes the rank of one
        // moment with the gap of another.
        for (const auto& event : log->All<Event::Ranking>())
            rank = event.playerId == id ? std::optional(MatchRank{event.rank, event.gap}) : rank;
        return rank;
    }

    // The order matters. Messages come in first, and the clock moves before the sequence reads
    // either; the pool then hands this frame's events to the log, so a test sees them right after
    // the step. The buttons go last because their update drops the presses.
    void Update() {
        network.Update();
        clock->Update();
        sequence.Update();
        pool->Update();
        buttons->Update();
    }

    std::shared_ptr<IGameTimer> clock = MakeGameTimer();
    std::shared_ptr<HeldButtons> buttons = std::make_shared<HeldButtons>();
    std::shared_ptr<FumenEventPool> pool = std::make_shared<FumenEventPool>();
    std::shared_ptr<EventLog> log = std::make_shared<EventLog>();
    // The sequence learns of this play through SetPlayResult, not at construction, so changes to
    // it before that call go unseen.
    std::shared_ptr<StandingPlay> play = std::make_shared<StandingPlay>();
    /// The player's record, which the sequence reads as it starts.
    std::shared_ptr<gamedata::PlayerDisplayData> own =
        std::make_shared<gamedata::PlayerDisplayData>(gamedata::PlayerDisplayData{.present = true});
    // Declared after the clock, buttons, pool and record, and before the sequence, because members
    // are built in this order and the sequence is handed the address of the network. On
    // destruction the sequence goes first, while the network is still there.
    CNetworkSystem network;
    GameOnlineMatchingSequence sequence;
};

/// Remembers what each computer player was asked to reach.
class BotFactory final : public IGameFumenBotUpdater {
public:
    void Update() override {}
    // Keeps the requested target and share, and hands out a play that the test can move. The same
    // object stays in `players`, so setting its score there is how a test makes the bot score.
    std::shared_ptr<IGameFumenPlayResult> CreatePlayer(std::shared_ptr<const IFumenData>, std::int32_t targetScore,
                                                       float sCriticalShare, float) override {
        targets.push_back(targetScore);
        shares.push_back(sCriticalShare);
        return players.emplace_back(std::make_shared<StandingPlay>());
    }
    void ClearPlayers() override {}

    std::vector<std::int32_t> targets;
    std::vector<float> shares;
    std::vector<std::shared_ptr<StandingPlay>> players;
};

/// A service that is never reached.
class AbsentService final : public network::IMatchingService {
public:
    /// Counts the entries and, when given `seconds` or `claims`, keeps how long each asks to wait or what it claims.
    explicit AbsentService(int& entries, std::vector<std::uint32_t>* seconds = nullptr,
                           std::vector<network::MatchingRole>* claims = nullptr)
        : m_entries(entries), m_seconds(seconds), m_claims(claims) {}
    // Notes what the entry asked for and then refuses it. The entry is counted before the refusal,
    // so the count is of attempts and not of successes.
    bool StartEntry(const network::MatchEntry& entry) override {
        if (m_seconds)
            m_seconds->push_back(entry.sec);
        if (m_claims)
            m_claims->push_back(static_cast<network::MatchingRole>(entry.claim));
        return ++m_entries, false;
    }
    network::MatchAnswer GetAnswer() const override { return {network::MatchAnswer::Status::Failed}; }
    void EndEntry(std::uint32_t) override {}
    bool IsMatchingEnabled() const override { return false; }

private:
    // These refer to variables of the test, which must exist for as long as the sequence may post
    // entries.
    int& m_entries;
    std::vector<std::uint32_t>* m_seconds;
    std::vector<network::MatchingRole>* m_claims;
};

class Matching : public test::GameDataTest {
protected:
    // Boots the game data before a test body runs. A test that adds a data file afterwards has to
    // boot again, as the stamp test does.
    Matching() { Boot(); }
    // The own address is shared by the whole process, and the last Step leaves it set to the last
    // cabinet's. It is cleared here so that it does not carry over into the next test.
    ~Matching() override { zel::SetOwnAddress(std::nullopt); }

    Cabinet& Add(std::unique_ptr<network::IMatchingService> service, std::string name,
                 std::vector<int> computers = {}) {
        // Held by unique_ptr, so the returned reference stays good while further cabinets are
        // added and the vector moves its elements. It ends when `cabinets` is cleared or the
        // cabinet is popped.
        return *cabinets.emplace_back(std::make_unique<Cabinet>(std::move(service), std::move(name), computers));
    }

    /// A cabinet of a battle that holds `slot` of the online session that `FormOnlineSession` makes.
    Cabinet& AddBattler(std::string name, int slot, std::vector<int> computers = {}) {
        // Passing a slot makes the setup an online battle even without computer seats. Slot 0
        // counts too, as the constructor asks whether the optional holds a value and not whether
        // that value is nonzero.
        return *cabinets.emplace_back(std::make_unique<Cabinet>(
            std::make_unique<test::LobbyService>(lobby), std::move(name), std::move(computers),
            std::map<int, std::map<int, StampKey>>{}, GaugeKindLevel{}, slot));
    }

    /// Every cabinet enters the service's online matching, as the battle's match-making does before the play, until
    /// the session holds them all and is closed. The first cabinet hosts it.
    void FormOnlineSession() {
        for (std::size_t index = 0; index < cabinets.size(); ++index) {
            // The same address that Step gives this cabinet later, 10 plus its index. It has to be
            // set before matching starts, because the process has one own address at a time.
            zel::SetOwnAddress(zel::PrivateAddress(static_cast<std::uint8_t>(10 + index)));
            cabinets[index]->network.StartOnlineMatching(*cabinets[index]->own, 87, kRecruitSeconds, kMatchHostCount,
                                                         false, CNetworkSystem::kNoEntryKind);
        }
        const auto all = [&](const std::function<bool(Cabinet&)>& holds) {
            return std::ranges::all_of(cabinets, [&](auto& c) { return holds(*c); });
        };
        const auto count = static_cast<int>(cabinets.size());
        // Waits until every cabinet counts them all before recruitment is closed, so that none is
        // still on its way in when the first one closes it.
        ASSERT_GE(
            RunUntil([&] { return all([&](Cabinet& c) { return c.network.GetOnlineInfo().memberCount == count; }); }),
            0);
        for (auto& cabinet : cabinets)
            cabinet->network.CloseRecruitment();
        ASSERT_GE(RunUntil([&] {
                      return all([](Cabinet& c) {
                          return c.network.GetOnlineMatchingState() == network::MatchingState::Complete;
                      });
                  }),
                  0);
        // The tests use a cabinet's index, its battle slot and its peer id as one number. This
        // stops a test whose cabinets entered in some other order, where slot 0 would not be the
        // host.
        for (int index = 0; index < count; ++index)
            ASSERT_EQ(cabinets[index]->network.GetOnlineInfo().peerId, static_cast<network::PeerId>(index));
    }

    /// Both FX buttons until every cabinet has its members.
    void Match() {
        // Starts the sequences and then holds the buttons down for as long as the wait lasts. The
        // cabinets must have been added by now, since those in the list at this moment are the
        // ones started.
        StartAll();
        for (auto& cabinet : cabinets)
            cabinet->buttons->held = {kLaneFxL, kLaneFxR};
        ASSERT_GE(RunUntil([&] {
                      return std::ranges::all_of(cabinets, [](auto& c) { return c->sequence.IsMatchingFinished(); });
                  }),
                  0);
        // Released so that the buttons do not reach into the test that follows: a held FX button
        // also picks a stamp set.
        for (auto& cabinet : cabinets)
            cabinet->buttons->held.clear();
    }

    // One frame for the whole group. The cabinets run in the order in which they were added and
    // share a single sleep, so they stay in step however many there are.
    void Step() {
        for (std::size_t index = 0; index < cabinets.size(); ++index) {
            // Must come before the update: whatever this cabinet does in its frame is done under
            // the process's one own address.
            zel::SetOwnAddress(zel::PrivateAddress(static_cast<std::uint8_t>(10 + index)));
            cabinets[index]->Update();
        }
        zel::SleepFor(kFrame);
    }

    /// The frames that it took, or -1.
    int RunUntil(const std::function<bool()>& done, int limit = 120 * kFramesPerSecond) {
        // The condition is asked before a step, so one that already holds gives 0 without moving
        // time. It is not asked again after the last step: a limit of 10 asks at frames 0 to 9 and
        // returns -1 after the tenth step. Callers that look for success must therefore compare
        // with 0 and not treat the result as a flag.
        for (int frames = 0; frames < limit; ++frames) {
            if (done())
                return frames;
            Step();
        }
        return -1;
    }

    void StartAll() {
        for (auto& cabinet : cabinets)
            cabinet->sequence.Start();
    }

    /// Both FX buttons until the members are settled, then the play starts on each cabinet.
    void MatchAndStart() {
        // A fatal assertion inside Match leaves Match alone. Without this wrapper the play would
        // go on with members that were never settled.
        ASSERT_NO_FATAL_FAILURE(Match());
        StartPlay();
    }

    void StartPlay() {
        // Every cabinet gets its play before the first wait. Handing them out one at a time, with
        // a wait after each, would leave the first to sit out the sync limit, since its rival
        // would not be ready.
        for (auto& cabinet : cabinets)
            cabinet->sequence.SetPlayResult(cabinet->play);
        ASSERT_GE(RunUntil([&] {
                      return std::ranges::all_of(cabinets, [](auto& c) { return c->sequence.IsSyncStarted(); });
                  }),
                  0);
        // Chart time starts once the whole group is past the sync, so the cabinets' clocks start
        // together, within one frame.
        for (auto& cabinet : cabinets)
            cabinet->clock->Start();
    }

    // Declared before the cabinets and so destroyed after them, because their services are made
    // from it. Tests that begin again in a loop keep the same order: cabinets first, then the
    // lobby.
    test::Lobby lobby;
    std::vector<std::unique_ptr<Cabinet>> cabinets;
};

TEST(MatchRanks, EqualKeysShareARankAndTheNextCountsThemAll) {
    // Two players at 9000 share rank 1 with no gap, and the next rank is 3. A gap is measured to
    // the next higher key and not to the leader: 7000 - 8500 = -1500, not -2000.
    const std::map<int, MatchRank> expected = {{0, {1, 0}}, {2, {1, 0}}, {1, {3, -500}}, {3, {4, -1500}}};
    EXPECT_EQ(RankByKey({{0, 9000}, {1, 8500}, {2, 9000}, {3, 7000}}), expected);
    // The leader's gap is its lead over the next player, 1700 - 1000 = 700. A player alone has a
    // gap of 0.
    const std::map<int, MatchRank> lead = {{0, {1, 700}}, {1, {2, -700}}};
    EXPECT_EQ(RankByKey({{0, 1700}, {1, 1000}}), lead);
    EXPECT_EQ(RankByKey({{3, 5}}).at(3), (MatchRank{1, 0}));
}

TEST(MatchStamps, TheWaitOffersStampsOnlyWhenAPaletteHoldsOne) {
    Game::GameWorldDesc desc;
    // Naming a key is enough to create an empty palette in the map. The check below thus tells a
    // palette that exists from one that holds a stamp.
    desc.stampPalettes[0];
    desc.stampPalettes[1];
    EXPECT_FALSE(Game::HasChatStamps(desc)) << "both palettes are there, and empty";
    desc.stampPalettes[1][2] = 7;
    EXPECT_TRUE(Game::HasChatStamps(desc));
}

TEST(MatchBots, PlayByTheirRankAndTheirChart) {
    // Ranks 1 and 20 fit half a point a rank: 12 + 19 * 0.5 = 21.5. Ranks 21, 22, 24 and 25 do not
    // follow that step, and 22 even lies below 21, so they are listed singly; 26 falls back to 10.
    // Rank 0 goes by the chart instead, one below its level, 14 for level 15, but still 1 at level
    // 1.
    const struct {
        int rank;
        int level;
        float skill;
    } skills[] = {{1, 15, 12.0f},  {20, 15, 21.5f}, {21, 15, 23.0f}, {24, 15, 23.0f}, {22, 15, 22.0f},
                  {25, 15, 23.5f}, {26, 15, 10.0f}, {0, 15, 14.0f},  {0, 1, 1.0f}};
    for (const auto& c : skills)
        EXPECT_FLOAT_EQ(GetBotSkillOfArenaRank(c.rank, c.level), c.skill) << c.rank;

    // A chart well below the player's skill: accuracy near 100, targets between 9.5 and 10 million.
    const BotPlan easy = PlanBot(10.0f, 18.0f);
    // About 96.43. The tolerance allows for float rounding in the division.
    EXPECT_NEAR(easy.accuracy, 100.0f - 50.0f / 14.0f, 1e-4f);
    // The middle of level 10 and skill 18 is 14, four levels above the chart, which gains 400,000
    // over 9,500,000. The other end is taken from 20, ten levels above, and would reach
    // 10,500,000, so the upper bound cuts it to 10,000,000.
    EXPECT_EQ(easy.lowestTarget, 9'900'000);
    EXPECT_EQ(easy.highestTarget, 10'000'000);
    // A chart above it: 20 % accuracy at most, and never a target below 8,500,000.
    const BotPlan hard = PlanBot(19.0f, 12.0f);
    EXPECT_FLOAT_EQ(hard.accuracy, 20.0f);
    // Both ends meet at the lower bound. The middle of 19 and 12 is 15.5, and 3.5 levels at
    // 300,000 each would leave 8,450,000; from 14, five levels short, it would be 8,000,000.
    EXPECT_EQ(hard.lowestTarget, 8'500'000);
    EXPECT_EQ(hard.highestTarget, 8'500'000);
    // A chart a level above a comfortable one, where no bound is reached: 25 % accuracy; targets from the middle of
    // the level and the skill (half a level above it, 150,000 lost) to two levels over the skill (one level below
    // it, 100,000 gained).
    const BotPlan near = PlanBot(14.0f, 13.0f);
    EXPECT_FLOAT_EQ(near.accuracy, 25.0f);
    EXPECT_EQ(near.lowestTarget, 9'350'000);
    EXPECT_EQ(near.highestTarget, 9'600'000);
    // The bounds and the order of the two targets hold for plans cut at the top, cut at the bottom
    // and not cut, so a range drawn from lowest to highest is never reversed.
    for (const BotPlan& plan : {easy, hard, near}) {
        EXPECT_GE(plan.lowestTarget, 8'500'000);
        EXPECT_LE(plan.highestTarget, 10'000'000);
        EXPECT_LE(plan.lowestTarget, plan.highestTarget);
    }
}

TEST_F(Matching, AloneBothFxButtonsEndTheWait) {
    int entries = 0;
    Cabinet& alone = Add(std::make_unique<AbsentService>(entries), "ALBA");
    alone.sequence.Start();
    alone.buttons->held = {kLaneFxL, kLaneFxR};
    const int frames = RunUntil([&] { return alone.sequence.IsMatchingFinished(); });
    // The buttons are down from the first frame, yet the wait lasts past two seconds: a skip has a
    // least time to run. The lower bound also fails for -1, which RunUntil gives when the wait
    // does not end.
    EXPECT_GT(frames, 2 * kFramesPerSecond);
    EXPECT_LT(frames, 3 * kFramesPerSecond);
    // The buttons stay held over many frames but count as one request.
    EXPECT_EQ(alone.log->All<Event::SkipRequest>().size(), 1u);

    alone.sequence.SetPlayResult(alone.play);
    // With nobody else to wait for, the sync must pass within ten frames.
    ASSERT_GE(RunUntil([&] { return alone.sequence.IsSyncStarted(); }, 10), 0);
    EXPECT_EQ(alone.sequence.GetMemberCount(), 1);
    EXPECT_FALSE(alone.sequence.AreAllMembersFinished());
    alone.play->finished = true;
    // The finished play is noticed in the sequence's next update, so a frame has to pass before
    // the answer changes.
    Step();
    EXPECT_TRUE(alone.sequence.AreAllMembersFinished());
}

TEST_F(Matching, AComputerSeatPlaysThroughABotThatAimsHigh) {
    int entries = 0;
    Cabinet& alone = Add(std::make_unique<AbsentService>(entries), "ALBA", {2});
    alone.sequence.Start();
    alone.buttons->held = {kLaneFxL, kLaneFxR};
    ASSERT_GE(RunUntil([&] { return alone.sequence.IsMatchingFinished(); }), 0);
    // The player and the computer in seat 2. The computer takes no part in the network, and the
    // service here refuses every entry.
    ASSERT_EQ(alone.sequence.GetMemberCount(), 2);
    EXPECT_TRUE(alone.sequence.IsBotHost(2));
    const auto joined = alone.log->All<Event::RivalJoined>();
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_TRUE(joined[0].isComputer);

    ASSERT_TRUE(alone.sequence.ShouldRunBots());
    BotFactory factory;
    // Each round adds one target to the factory, which gives twenty of them to hold against the
    // bounds of a bot's plan.
    for (int play = 0; play < 20; ++play)
        alone.sequence.CreateBots(factory);
    ASSERT_EQ(factory.targets.size(), 20u);
    for (const std::int32_t target : factory.targets) {
        EXPECT_GE(target, 8'500'000);
        EXPECT_LE(target, 10'000'000);
    }
}

// The computer's score is shown as its bot plays.
TEST_F(Matching, AComputerSeatsScoreIsShownAsItsBotPlays) {
    int entries = 0;
    Cabinet& alone = Add(std::make_unique<AbsentService>(entries), "ALBA", {2});
    MatchAndStart();
    BotFactory factory;
    alone.sequence.CreateBots(factory);
    ASSERT_EQ(factory.players.size(), 1u);
    StandingPlay& bot = *factory.players[0];
    // Puts the own play ahead of the bot's 10 and 20 judged notes. A rival that is further into
    // the chart is held back, so without this the bot's scores would not be shown.
    alone.play->judged = 100;
    // Two rounds, so that a score which is shown once and then stays would fail on the second.
    for (const auto& [judged, score] : {std::pair{10, 123'456}, std::pair{20, 234'567}}) {
        bot.judged = judged;
        bot.score = score;
        for (int frame = 0; frame < 2; ++frame)
            Step();
        EXPECT_EQ(alone.LastScoreOf(2), score);
    }
}

TEST_F(Matching, AloneWithoutTheServiceEntriesArePostedEveryFiveSecondsForForty) {
    int entries = 0;
    std::vector<std::uint32_t> seconds;
    Cabinet& alone = Add(std::make_unique<AbsentService>(entries, &seconds), "ALBA");
    alone.sequence.Start();
    const int frames = RunUntil([&] { return alone.sequence.IsMatchingFinished(); });
    EXPECT_NEAR(frames, 40 * kFramesPerSecond, 20);
    // Entries at 0, 5, 10 and so on to 35 seconds make eight; at 40 the wait ends instead of
    // posting a ninth.
    EXPECT_EQ(entries, 8);
    // The first entry asks the service to hold it for the whole recruitment, each repost for the five seconds to the
    // next.
    EXPECT_THAT(seconds, testing::ElementsAre(45, 5, 5, 5, 5, 5, 5, 5));
}

// A cabinet hosts a match only on the normal gauge or with the backup gauge to fall back on, and with its addresses;
// else its entry claims only to join.
TEST_F(Matching, ACabinetThatCannotHostAMatchOnlyJoinsOne) {
    const struct {
        GaugeKind gauge;
        bool backupGauge;
        bool addressed;
        network::MatchingRole claim;
    } kCases[] = {
        {GaugeKind::Normal, false, true, network::MatchingRole::Undecided},
        {GaugeKind::Excessive, true, true, network::MatchingRole::Undecided},
        {GaugeKind::Excessive, false, true, network::MatchingRole::Guest},
        {GaugeKind::Normal, false, false, network::MatchingRole::Guest},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.gauge) << " " << c.backupGauge << " " << c.addressed);
        int entries = 0;
        std::vector<network::MatchingRole> claims;
        // Built outside `cabinets`, so Step would not update it and the loop below does so by
        // hand. The constructor turns the backup gauge on for a graded gauge, which is why the
        // case has to set its own value through the adjustment.
        Cabinet alone(std::make_unique<AbsentService>(entries, nullptr, &claims), "ALBA", {}, {},
                      GaugeKindLevel{c.gauge, 0}, {},
                      [&c](MatchingSetup& setup) { setup.backupGauge = c.backupGauge; });
        // Set before the start, so that the first entry already goes out with the address, or
        // without one, that the case asks for.
        zel::SetOwnAddress(c.addressed ? zel::PrivateAddress(10) : ZelAddress{});
        alone.sequence.Start();
        for (int frame = 0; frame < 3; ++frame)
            alone.Update();
        // Guards front(), which needs at least one entry to have been posted within the three
        // frames.
        ASSERT_FALSE(claims.empty());
        EXPECT_EQ(claims.front(), c.claim);
    }
}

// The computer seats of a battle play the chart of the session's first slot, on every cabinet.
TEST_F(Matching, ComputerSeatsPlayTheDifficultyOfTheSessionsFirstSlot) {
    // The two cabinets play different difficulties, 1 in slot 0 and 0 in slot 1. The computer in
    // seat 2 must show 1 on both, so BRAM cannot be giving it BRAM's own.
    for (const auto& [name, slot, difficulty] : {std::tuple{"ALBA", 0, 1}, std::tuple{"BRAM", 1, 0}}) {
        Cabinet& cabinet = *cabinets.emplace_back(
            std::make_unique<Cabinet>(std::make_unique<test::LobbyService>(lobby), name, std::vector<int>{2},
                                      std::map<int, std::map<int, StampKey>>{}, GaugeKindLevel{}, slot,
                                      [difficulty](MatchingSetup& setup) { setup.difficulty = difficulty; }));
        // The difficulty is set twice on purpose: the setup tells the cabinet what it plays, and
        // the record is what it brings into the session for the others to see.
        cabinet.own->difficulty = static_cast<std::uint8_t>(difficulty);
    }
    ASSERT_NO_FATAL_FAILURE(FormOnlineSession());
    ASSERT_NO_FATAL_FAILURE(Match());
    for (const auto& cabinet : cabinets) {
        const auto& members = cabinet->sequence.GetMembers();
        ASSERT_TRUE(members.contains(2));
        EXPECT_EQ(members.at(2).difficulty, 1);
        EXPECT_EQ(members.at(1).difficulty, 0);
    }
}

TEST_F(Matching, AloneRecruitmentClosesAtFortyFiveSeconds) {
    Cabinet& alone = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    alone.sequence.Start();
    const int frames = RunUntil([&] { return alone.sequence.IsMatchingFinished(); });
    // Here the service works but nobody comes. The wait lasts the full recruitment, unlike the 40
    // seconds without a service, and may run to 62 seconds. The lower bound also catches a -1.
    EXPECT_GE(frames, 45 * kFramesPerSecond);
    EXPECT_LE(frames, 60 * kFramesPerSecond + 2 * kFramesPerSecond);
}

TEST_F(Matching, TwoCabinetsSeeEachOthersNameScoreAndRank) {
    Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    Cabinet& bram = Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    // ALBA supports team 5 and wears a title of three parts; BRAM plays for team 7, which a supporter mark hides.
    auto& words = gamedata::GameData<CAkaNameGameData>();
    // The words go in before the match, so that the title's ids have something to stand for when
    // the rival's title is built.
    for (const auto& [id, word] : {std::pair{11, "Quick"}, {12, "Brown"}, {13, "Fox"}})
        words.SetWord(id, word);
    alba.own->supportTeamId = bram.own->supportTeamId = 5;
    alba.own->titleParts = {11, 12, 13};
    bram.own->proTeamId = 7;
    MatchAndStart();
    ASSERT_EQ(alba.sequence.GetMemberCount(), 2);
    ASSERT_EQ(bram.sequence.GetMemberCount(), 2);
    const int albaId = alba.sequence.GetOwnHostId();
    const int bramId = bram.sequence.GetOwnHostId();
    EXPECT_NE(albaId, bramId);

    const auto joined = [](const Cabinet& cabinet) { return cabinet.log->All<Event::RivalJoined>(); };
    ASSERT_EQ(joined(alba).size(), 1u);
    EXPECT_EQ(joined(alba)[0].name, "BRAM");
    EXPECT_EQ(joined(alba)[0].playerId, bramId);
    ASSERT_EQ(joined(bram).size(), 1u);
    EXPECT_EQ(joined(bram)[0].name, "ALBA");
    EXPECT_EQ(joined(bram)[0].appealTitle, BuildTitleMarkup({11, 12, 13}));
    // Shows that the middle part counts. If the markup ignored the words, the check above would
    // pass for a wrong title as well.
    EXPECT_NE(joined(bram)[0].appealTitle, BuildTitleMarkup({11, 13, 13}));
    EXPECT_TRUE(joined(bram)[0].isSupporter);
    EXPECT_EQ(joined(bram)[0].teamLogoId, 5);
    // BRAM has both a supported team, 5, and a team it plays for, 7. The team it plays for wins,
    // and the supporter mark is left off.
    EXPECT_FALSE(joined(alba)[0].isSupporter);
    EXPECT_EQ(joined(alba)[0].teamLogoId, 7);
    EXPECT_FALSE(joined(alba)[0].isComputer);
    EXPECT_FALSE(joined(bram)[0].isComputer);
    // Each asked to skip the wait, and saw the other ask.
    for (const auto& [cabinet, own, rival] : {std::tuple{&alba, albaId, bramId}, std::tuple{&bram, bramId, albaId}}) {
        // Compared as a whole map, so a request under an unknown id fails too, and so does one
        // whose own mark is on the wrong player.
        std::map<int, bool> skips;
        for (const auto& event : cabinet->log->All<Event::SkipRequest>())
            skips[event.playerId] = event.isOwn;
        EXPECT_EQ(skips, (std::map<int, bool>{{own, true}, {rival, false}}));
    }

    alba.play->score = 5'000'000;
    bram.play->score = 4'000'000;
    // Equal counts of judged notes, so neither side is ahead in the chart and the scores are
    // compared as they stand.
    alba.play->judged = bram.play->judged = 100;
    // Records go out about five times a second, so one second leaves room for several to arrive
    // after the change.
    for (int frame = 0; frame < kFramesPerSecond; ++frame)
        Step();

    EXPECT_EQ(alba.LastScoreOf(bramId), 4'000'000);
    EXPECT_EQ(bram.LastScoreOf(albaId), 5'000'000);
    // Both cabinets must come to the same table. The gaps mirror each other: 5,000,000 - 4,000,000
    // is 1,000,000 for the leader and -1,000,000 for the other.
    for (const Cabinet* cabinet : {&alba, &bram}) {
        EXPECT_EQ(cabinet->LastRankOf(albaId), (MatchRank{1, 1'000'000}));
        EXPECT_EQ(cabinet->LastRankOf(bramId), (MatchRank{2, -1'000'000}));
    }

    // Both end, and each learns that the other has.
    alba.play->finished = bram.play->finished = true;
    // Needs a few frames, since the end of a play has to travel to the other cabinet before it
    // counts there.
    EXPECT_GE(RunUntil([&] { return alba.sequence.AreAllMembersFinished() && bram.sequence.AreAllMembersFinished(); },
                       5 * kFramesPerSecond),
              0);
}

// A rival on the normal gauge shows it; one on a graded gauge shows that gauge, and its backup gauge once it has
// fallen back on it.
TEST_F(Matching, EachRivalShowsTheGaugeItPlaysOn) {
    Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    // Built by hand because Add takes no gauge. The graded gauge also switches the backup gauge
    // on, which the second half needs.
    Cabinet& bram = *cabinets.emplace_back(
        std::make_unique<Cabinet>(std::make_unique<test::LobbyService>(lobby), "BRAM", std::vector<int>{},
                                  std::map<int, std::map<int, StampKey>>{}, GaugeKindLevel{GaugeKind::Excessive, 0}));
    MatchAndStart();
    // Collects the gauge events of one rival in the order they were shown, so back() is what the
    // HUD shows now.
    const auto gaugesOf = [](const Cabinet& cabinet, int id) {
        std::vector<Event::RivalGauge> gauges;
        for (const auto& event : cabinet.log->All<Event::RivalGauge>()) {
            if (event.playerId == id)
                gauges.push_back(event);
        }
        return gauges;
    };
    // The same count on both sides keeps either rival from being held back as further into the
    // chart.
    alba.play->judged = bram.play->judged = 100;
    alba.play->gauge = 60.0f;
    bram.play->gauge = 70.0f;
    bram.play->backupGauge = 30.0f;
    for (int frame = 0; frame < kFramesPerSecond; ++frame)
        Step();
    ASSERT_FALSE(gaugesOf(bram, alba.sequence.GetOwnHostId()).empty());
    EXPECT_EQ(gaugesOf(bram, alba.sequence.GetOwnHostId()).back().value, 60.0f);
    const std::vector<Event::RivalGauge> graded = gaugesOf(alba, bram.sequence.GetOwnHostId());
    ASSERT_FALSE(graded.empty());
    // The graded gauge's 70 and not the backup's 30: the backup value is there from the start but
    // stays out of sight until the fall.
    EXPECT_EQ(graded.back().value, 70.0f);
    EXPECT_TRUE(std::ranges::none_of(graded, &Event::RivalGauge::switchedToBackup));

    bram.play->onBackup = true;
    // The count moves on with the fall and by the same amount on both cabinets, so BRAM's new
    // state is not held back as ahead of ALBA's play.
    bram.play->judged = 101;
    alba.play->judged = 101;
    for (int frame = 0; frame < kFramesPerSecond; ++frame)
        Step();
    const std::vector<Event::RivalGauge> fallen = gaugesOf(alba, bram.sequence.GetOwnHostId());
    EXPECT_EQ(fallen.back().value, 30.0f);
    // Counted over the whole log, after a second of frames in which the rival stays on the backup
    // gauge.
    EXPECT_EQ(std::ranges::count_if(fallen, &Event::RivalGauge::switchedToBackup), 1) << "said once, as it falls";
}

// Each record carries how far into the chart its player is, which the result gives the partners.
TEST_F(Matching, ARecordCarriesItsPlayersTimeIntoTheChart) {
    Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    Cabinet& bram = Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    MatchAndStart();
    for (int frame = 0; frame < 2 * kFramesPerSecond; ++frame)
        Step();
    const int albaId = alba.sequence.GetOwnHostId();
    const float albaMs = alba.clock->GetTime() * 1000.0f;
    ASSERT_GT(albaMs, 1000.0f);
    // The own entry follows the clock within a millisecond. The rival's copy may be as old as the
    // last record that arrived; 400 ms leaves room for two sending intervals of 200 ms.
    EXPECT_NEAR(alba.sequence.GetProgressTable()[albaId].chartTimeMs, albaMs, 1.0f);
    EXPECT_NEAR(bram.sequence.GetProgressTable()[albaId].chartTimeMs, albaMs, 400.0f) << "as last sent";
}

TEST_F(Matching, RecordsGoEveryFifthOfASecondAndEveryTenthOverTcp) {
    Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    MatchAndStart();
    struct Arrivals {
        int count = 0;
        std::set<std::size_t> sizes;
    };
    std::map<network::P2PMessage, Arrivals> arrivals;
    // Spells out the steps of Cabinet::Update, because the messages have to be counted between the
    // network's update, which fills the inbox, and the sequence's, which empties it.
    for (int frame = 0; frame < 4 * kFramesPerSecond; ++frame) {
        for (std::size_t index = 0; index < cabinets.size(); ++index) {
            zel::SetOwnAddress(zel::PrivateAddress(static_cast<std::uint8_t>(10 + index)));
            Cabinet& cabinet = *cabinets[index];
            cabinet.network.Update();
            // Counted on arrival, and left for the sequence to take.
            CRecvDataManager& inbox = cabinet.network.GetInbox();
            for (const network::P2PMessage type :
                 {network::P2PMessage::PlayRecord, network::P2PMessage::PlayRecordReliable,
                  network::P2PMessage::PlayTable, network::P2PMessage::PlayTableReliable}) {
                std::vector<RecvData> arrived;
                // The queue is emptied in full before anything is put back. Pushing inside this
                // loop would hand the same message to Pop again and it would not end.
                while (std::optional<RecvData> data = inbox.Pop(type))
                    arrived.push_back(*std::move(data));
                for (const RecvData& data : arrived) {
                    ++arrivals[type].count;
                    arrivals[type].sizes.insert(data.payload.size());
                    // Put back with the same sender and in the same order, so the sequence gets
                    // what it would have got without the count.
                    inbox.Push(type, data.sender, data.payload);
                }
            }
            cabinet.clock->Update();
            cabinet.sequence.Update();
            cabinet.pool->Update();
            cabinet.buttons->Update();
        }
        zel::SleepFor(kFrame);
    }
    // Four seconds at five a second give 20 messages of a kind, counted over both cabinets. With
    // 20 sent, the tolerance of 10 on ten times the reliable count allows one to three of them. A
    // table is as long as four records, 4 * 36 = 144.
    for (const auto& [plain, reliable, size] :
         {std::tuple{network::P2PMessage::PlayRecord, network::P2PMessage::PlayRecordReliable, 36u},
          std::tuple{network::P2PMessage::PlayTable, network::P2PMessage::PlayTableReliable, 144u}}) {
        const int sent = arrivals[plain].count + arrivals[reliable].count;
        EXPECT_NEAR(sent, 20, 1) << static_cast<int>(plain);
        EXPECT_NEAR(arrivals[reliable].count * 10, sent, 10) << static_cast<int>(plain);
        EXPECT_EQ(arrivals[plain].sizes, std::set<std::size_t>{size});
        EXPECT_EQ(arrivals[reliable].sizes, std::set<std::size_t>{size});
    }
}

TEST_F(Matching, ARivalNeverAppearsAheadOfTheLocalPlay) {
    Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    Cabinet& bram = Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    MatchAndStart();
    const int bramId = bram.sequence.GetOwnHostId();
    const auto scoresOfBram = [&] {
        std::vector<int> scores;
        for (const auto& event : alba.log->All<Event::RivalScore>()) {
            if (event.playerId == bramId)
                scores.push_back(event.score);
        }
        return scores;
    };
    // ALBA is at 100 notes and BRAM at 200, so BRAM's record describes a part of the chart that
    // ALBA has not reached.
    alba.play->judged = 100;
    alba.play->score = 1'000'000;
    bram.play->judged = 200;
    bram.play->score = 2'000'000;
    for (int frame = 0; frame < kFramesPerSecond; ++frame)
        Step();
    // Passes as well when no score of BRAM was shown at all; the test rules out showing the one
    // that lies ahead.
    for (const int score : scoresOfBram())
        EXPECT_LT(score, 2'000'000);

    alba.play->judged = 200;
    alba.play->score = 2'000'000;
    // Two frames suffice because the record came in during the second before. It was kept and is
    // shown as soon as the own play catches up.
    for (int frame = 0; frame < 2; ++frame)
        Step();
    ASSERT_FALSE(scoresOfBram().empty());
    EXPECT_EQ(scoresOfBram().back(), 2'000'000);
}

// A rival on the same chart is ranked by what it scored over the notes that both have played, measured at its last
// judged note; once the own play is over, by its score as it stands.
TEST_F(Matching, ARivalBehindOnTheChartIsRankedByItsScoreProjectedToTheOwnPoint) {
    Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    Cabinet& bram = Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    MatchAndStart();
    const int albaId = alba.sequence.GetOwnHostId();
    const int bramId = bram.sequence.GetOwnHostId();
    alba.play->judged = 200;
    alba.play->score = 2'000'000;
    // After 100 judged notes the last one has index 99, so this is ALBA's score at the point BRAM
    // has reached: 1,200,000 - 1,000,000 puts BRAM 200,000 ahead, although ALBA's present score is
    // higher.
    alba.play->scoreAfterNote = {{99, 1'000'000}};
    bram.play->judged = 100;
    bram.play->score = 1'200'000;
    for (int frame = 0; frame < kFramesPerSecond; ++frame)
        Step();
    EXPECT_EQ(alba.LastRankOf(bramId), (MatchRank{1, 200'000})) << "200,000 ahead over the first hundred notes";
    EXPECT_EQ(alba.LastRankOf(albaId), (MatchRank{2, -200'000}));

    // From here the scores count as they stand: 2,000,000 - 1,200,000 = 800,000, and the ranks
    // change places without a new note on either side.
    alba.play->finished = true;
    for (int frame = 0; frame < kFramesPerSecond; ++frame)
        Step();
    EXPECT_EQ(alba.LastRankOf(albaId), (MatchRank{1, 800'000}));
    EXPECT_EQ(alba.LastRankOf(bramId), (MatchRank{2, -800'000}));
}

// A rival's record whose count of judged notes passes what a position holds, taken while the members wait, is measured
// against the own score as it stands.
TEST_F(Matching, ARivalThatClaimsMoreJudgedNotesThanACountHoldsIsRankedByTheOwnScoreAsItStands) {
    Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    Cabinet& bram = Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    // Match and StartPlay are called apart, so that the record can be put in between them, while
    // the members still wait.
    ASSERT_NO_FATAL_FAILURE(Match());
    const int albaId = alba.sequence.GetOwnHostId();
    const int bramId = bram.sequence.GetOwnHostId();
    // Newer than any that the rival sends in play, so that it stays.
    const HostProgressRecord claimed{.time = 0xFFFF'FFF0,
                                     .score = 1'200'000,
                                     .judgedNotes = 0x8000'0000,
                                     .hostId = static_cast<std::int8_t>(bramId)};
    // Goes straight into ALBA's inbox in wire form, as if it had arrived from peer 1, because
    // BRAM's own sequence would not send such a count.
    alba.network.GetInbox().Push(network::P2PMessage::PlayRecordReliable, 1, platform::ToWire(claimed));
    Step();
    // Makes sure that the record was taken. Had it been dropped, the ranks below would be measured
    // from something else.
    ASSERT_EQ(alba.sequence.GetProgressTable()[bramId].judgedNotes, 0x8000'0000u);
    StartPlay();
    alba.play->judged = 200;
    alba.play->score = 2'000'000;
    // The score at note 99 is there to tell the two ways apart: measured against it, BRAM would
    // lead by 200,000, where the expected result has ALBA ahead by 800,000.
    alba.play->scoreAfterNote = {{99, 1'000'000}};
    for (int frame = 0; frame < kFramesPerSecond; ++frame)
        Step();
    EXPECT_EQ(alba.LastRankOf(albaId), (MatchRank{1, 800'000}));
    EXPECT_EQ(alba.LastRankOf(bramId), (MatchRank{2, -800'000}));
}

// Equal keys share the rank with no gap; the own rank is shown again when it changes, or when its gap moves by two.
TEST_F(Matching, ARankChangesWithAPointAndATieSharesIt) {
    Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    Cabinet& bram = Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    MatchAndStart();
    const int albaId = alba.sequence.GetOwnHostId();
    const int bramId = bram.sequence.GetOwnHostId();
    alba.play->judged = bram.play->judged = 100;
    bram.play->score = 1'000'001;
    // BRAM stays at 1,000,001 while ALBA passes it: one behind, level, then two ahead. In the last
    // step ALBA's rank stays at 1, and the gap's move from 0 to 2 is just enough for it to be
    // shown again.
    const struct {
        int albaScore;
        MatchRank alba, bram;
    } steps[] = {
        {1'000'000, {2, -1}, {1, 1}},
        {1'000'001, {1, 0}, {1, 0}},
        {1'000'003, {1, 2}, {2, -2}},
    };
    for (const auto& step : steps) {
        alba.play->score = step.albaScore;
        for (int frame = 0; frame < kFramesPerSecond; ++frame)
            Step();
        EXPECT_EQ(alba.LastRankOf(albaId), step.alba) << step.albaScore;
        EXPECT_EQ(alba.LastRankOf(bramId), step.bram) << step.albaScore;
    }
}

TEST_F(Matching, AnEmotionReachesTheRivalWhileTheyWait) {
    Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    Cabinet& bram = Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    StartAll();
    // Both must know each other first, as an emotion sent to an empty match would reach nobody. No
    // FX button is held, which makes a press an emotion rather than a stamp.
    ASSERT_GE(RunUntil([&] { return alba.sequence.GetMemberCount() == 2 && bram.sequence.GetMemberCount() == 2; }), 0);
    // Each of the four, the first and the last among them.
    for (const int index : {1, 0, 3, 2}) {
        // Lasts for one update of ALBA, so it has to be set again for each emotion.
        alba.buttons->presses = {kLaneBtA + index};
        // The log still holds the emotions of earlier rounds, so a new one is recognised by the
        // count going up.
        const std::size_t before = bram.log->All<Event::Emotion>().size();
        ASSERT_GE(RunUntil([&] { return bram.log->All<Event::Emotion>().size() > before; }, kFramesPerSecond), 0)
            << index;
        const Event::Emotion received = bram.log->All<Event::Emotion>().back();
        EXPECT_FALSE(received.isOwn);
        EXPECT_EQ(received.playerId, alba.sequence.GetOwnHostId());
        EXPECT_EQ(received.index, index);
        const Event::Emotion own = alba.log->All<Event::Emotion>().back();
        EXPECT_TRUE(own.isOwn);
        EXPECT_EQ(own.index, index);
    }
    // One for each press and none from BRAM, which sent nothing.
    EXPECT_EQ(alba.log->All<Event::Emotion>().size(), 4u);
}

TEST_F(Matching, AStampGoesFromTheFirstPressedLaneThatHoldsOne) {
    constexpr int kStamp = 7;
    sandbox.Put("/data/others/chat_stamp.xml",
                test::Xml("chat_stamp_data", {{"info", test::Xml({{"id", kStamp}, {"filename", "wave"}})}}));
    // The fixture booted before the stamp file existed. Booting again loads it, and this has to
    // happen before the cabinets are built.
    Boot();
    // Palette 0 belongs to FX-L and holds the stamp on BT-C; palette 1 belongs to FX-R and holds
    // it on BT-D. Their other lanes are empty.
    cabinets.push_back(std::make_unique<Cabinet>(
        std::make_unique<test::LobbyService>(lobby), "ALBA", std::vector<int>{},
        std::map<int, std::map<int, StampKey>>{{0, {{kLaneBtC, kStamp}}}, {1, {{kLaneBtD, kStamp}}}}));
    Cabinet& alba = *cabinets.back();
    Cabinet& bram = Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    StartAll();
    ASSERT_GE(RunUntil([&] { return alba.sequence.GetMemberCount() == 2 && bram.sequence.GetMemberCount() == 2; }), 0);
    // BT-A has no stamp in the FX-L set, so BT-C's is sent, and no emotion.
    alba.buttons->held = {kLaneFxL};
    // Two lanes go down in the same frame, so the choice between them is made by the palette and
    // not by which was pressed first.
    alba.buttons->presses = {kLaneBtA, kLaneBtC};
    ASSERT_GE(RunUntil([&] { return !alba.log->All<Event::ChatStamp>().empty(); }, kFramesPerSecond), 0);
    EXPECT_EQ(alba.log->All<Event::ChatStamp>()[0].key, kStamp);
    EXPECT_TRUE(alba.log->All<Event::ChatStamp>()[0].isOwn);
    EXPECT_TRUE(alba.log->All<Event::Emotion>().empty());
    ASSERT_GE(RunUntil([&] { return !bram.log->All<Event::ChatStamp>().empty(); }, kFramesPerSecond), 0);
    const Event::ChatStamp received = bram.log->All<Event::ChatStamp>()[0];
    EXPECT_FALSE(received.isOwn);
    EXPECT_EQ(received.playerId, alba.sequence.GetOwnHostId());
    EXPECT_EQ(received.key, kStamp);
    // Shown once, however many records carry it until it is sent over TCP.
    for (int frame = 0; frame < 3 * kFramesPerSecond; ++frame)
        Step();
    // The three seconds cover many records, and the rival must take the repeats for the same
    // stamp.
    EXPECT_EQ(bram.log->All<Event::ChatStamp>().size(), 1u);

    // The FX-R set, by its last lane.
    alba.buttons->held = {kLaneFxR};
    alba.buttons->presses = {kLaneBtD};
    ASSERT_GE(RunUntil([&] { return alba.log->All<Event::ChatStamp>().size() == 2; }, kFramesPerSecond), 0);
    EXPECT_EQ(alba.log->All<Event::ChatStamp>()[1].key, kStamp);
    EXPECT_TRUE(alba.log->All<Event::Emotion>().empty());
}

// Once the members are all in, the wait before the play goes on:
// - in a battle, whose members were fixed before the play, when every one of them has asked to skip it (from a second
//   in), and at 8 seconds otherwise, also alone against the computer;
// - in a match recruited as the stage starts, 2 seconds after they are settled, which both asking to skip brings to
//   4 seconds in.
TEST_F(Matching, TheWaitForTheMembersEndsWhenEveryOneSkipsItOrAtItsLimit) {
    enum class Kind { Battle, AgainstTheComputer, Recruited };
    int entries = 0;
    // Each case names the kind of match, the cabinets whose players hold both FX buttons, and the
    // first and last frame at which the wait may end. Against the computer, one player's request
    // is enough, since the computer has no say.
    for (const auto& [kind, skipping, lowest, highest] :
         {std::tuple{Kind::Battle, std::set<int>{}, 8 * kFramesPerSecond, 9 * kFramesPerSecond},
          std::tuple{Kind::Battle, std::set<int>{0}, 8 * kFramesPerSecond, 9 * kFramesPerSecond},
          std::tuple{Kind::Battle, std::set<int>{0, 1}, 1 * kFramesPerSecond, 2 * kFramesPerSecond},
          std::tuple{Kind::AgainstTheComputer, std::set<int>{}, 8 * kFramesPerSecond, 9 * kFramesPerSecond},
          std::tuple{Kind::AgainstTheComputer, std::set<int>{0}, 1 * kFramesPerSecond, 2 * kFramesPerSecond},
          std::tuple{Kind::Recruited, std::set<int>{0, 1}, 4 * kFramesPerSecond, 5 * kFramesPerSecond}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(kind) << " " << testing::PrintToString(skipping));
        // The cabinets of the last case go before the lobby that their services were made from.
        cabinets.clear();
        lobby = {};
        if (kind == Kind::Battle) {
            AddBattler("ALBA", 0);
            AddBattler("BRAM", 1);
            ASSERT_NO_FATAL_FAILURE(FormOnlineSession());
        } else if (kind == Kind::AgainstTheComputer) {
            Add(std::make_unique<AbsentService>(entries), "ALBA", {2});
        } else {
            Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
            Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
        }
        StartAll();
        for (const int slot : skipping)
            cabinets[slot]->buttons->held = {kLaneFxL, kLaneFxR};
        // The frame at which each cabinet's wait ended.
        std::map<int, int> ended;
        int frame = 0;
        // The result is not looked at: a wait that does not end leaves its slot out of `ended`,
        // and the check below names it. The limit of 12 seconds lies beyond the latest frame that
        // a case allows.
        RunUntil(
            [&] {
                for (int slot = 0; slot < static_cast<int>(cabinets.size()); ++slot) {
                    // Asked anew in each frame, but try_emplace keeps the first entry, so what
                    // remains is the frame at which the wait ended. A cabinet that ends early
                    // stays in the map while the other goes on.
                    if (cabinets[slot]->sequence.IsMatchingFinished())
                        ended.try_emplace(slot, frame);
                }
                // Counts in step with RunUntil, which asks the condition once before each step,
                // starting from frame 0.
                ++frame;
                return ended.size() == cabinets.size();
            },
            12 * kFramesPerSecond);
        for (int slot = 0; slot < static_cast<int>(cabinets.size()); ++slot) {
            ASSERT_TRUE(ended.contains(slot)) << slot;
            EXPECT_GE(ended[slot], lowest) << slot;
            EXPECT_LE(ended[slot], highest) << slot;
            EXPECT_EQ(cabinets[slot]->sequence.GetMemberCount(), 2);
            const auto joined = cabinets[slot]->log->All<Event::RivalJoined>();
            ASSERT_EQ(joined.size(), 1u);
            EXPECT_EQ(joined[0].isComputer, kind == Kind::AgainstTheComputer);
        }
    }
}

// The computer seats of a battle play on the cabinet that hosts its session only, which sends their records.
TEST_F(Matching, OnlyTheHostOfABattlePlaysItsComputerSeats) {
    // Both cabinets list the same computer seat, as members of one battle. What sets them apart is
    // who hosts: ALBA is added first and so gets peer id 0.
    Cabinet& alba = AddBattler("ALBA", 0, {2});
    Cabinet& bram = AddBattler("BRAM", 1, {2});
    ASSERT_NO_FATAL_FAILURE(FormOnlineSession());
    // Asked without starting the sequences: the session and the setup are enough to decide it.
    EXPECT_TRUE(alba.sequence.ShouldRunBots());
    EXPECT_FALSE(bram.sequence.ShouldRunBots());
}

// In a battle of cabinets side by side, a member of the shop's session is local as the flag that its cabinet
// brought to the session says, the member of the first slot as any other; a slot that nobody holds is not.
TEST_F(Matching, AMemberOfTheShopsSessionIsLocalAsItsFlagSays) {
    // The adjustment is needed because a cabinet with a slot is otherwise set up as an arena
    // battle over the network and not as a local one.
    for (const int slot : {0, 1})
        cabinets.emplace_back(std::make_unique<Cabinet>(
            std::make_unique<test::LobbyService>(lobby), slot == 0 ? "ALBA" : "BRAM", std::vector<int>{},
            std::map<int, std::map<int, StampKey>>{}, GaugeKindLevel{}, slot,
            [](MatchingSetup& setup) { setup.matchingKind = static_cast<int>(ArenaMatchingMode::ArenaLocal); }));
    // The lower address hosts the session.
    for (std::size_t index = 0; index < cabinets.size(); ++index) {
        zel::SetOwnAddress(zel::PrivateAddress(static_cast<std::uint8_t>(10 + index)));
        // ALBA brings the flag as true and BRAM as false. Both cabinets must then report seat 0 as
        // local and seat 1 as not, whichever of the two is asked.
        cabinets[index]->network.StartLocalMatching(*cabinets[index]->own, 0, 10, 2, index == 0,
                                                    CNetworkSystem::kNoEntryKind);
    }
    ASSERT_GE(
        RunUntil([&] { return std::ranges::all_of(cabinets, [](auto& c) { return c->network.IsLocalActive(); }); }), 0);
    StartAll();
    for (std::size_t index = 0; index < cabinets.size(); ++index) {
        SCOPED_TRACE(index);
        ASSERT_EQ(cabinets[index]->network.GetLocalInfo().peerId, static_cast<network::PeerId>(index));
        const GameOnlineMatchingSequence& sequence = cabinets[index]->sequence;
        EXPECT_TRUE(sequence.IsLocalMember(0));
        EXPECT_FALSE(sequence.IsLocalMember(1));
        // Seat 2 has no member, so there is no flag to read and the answer is false.
        EXPECT_FALSE(sequence.IsLocalMember(2));
    }
}

// A player who did not clear is cleared by a partner who stands above the border: on the normal gauge at 70 % or
// more, on a graded gauge as long as it has not failed.
TEST_F(Matching, APartnerAboveTheBorderClearsThePlay) {
    // 70 itself counts as above the border and 69 does not. On the graded gauge the value of 10
    // stays the same in both cases, so the failure alone changes the answer.
    for (const auto& [gauge, value, failed, above] :
         {std::tuple{GaugeKindLevel{}, 70.0f, false, true}, std::tuple{GaugeKindLevel{}, 69.0f, false, false},
          std::tuple{GaugeKindLevel{GaugeKind::Excessive, 0}, 10.0f, false, true},
          std::tuple{GaugeKindLevel{GaugeKind::Excessive, 0}, 10.0f, true, false}}) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(gauge.kind) << " " << value << " " << failed);
        cabinets.clear();
        lobby = {};
        Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
        Cabinet& bram = *cabinets.emplace_back(
            std::make_unique<Cabinet>(std::make_unique<test::LobbyService>(lobby), "BRAM", std::vector<int>{},
                                      std::map<int, std::map<int, StampKey>>{}, gauge));
        MatchAndStart();
        // Below the border, so that BRAM gets no help from ALBA in any of the cases.
        alba.play->gauge = 60.0f;
        // Both gauges get the same value, so the outcome does not hang on which of them the record
        // carries.
        bram.play->gauge = bram.play->backupGauge = value;
        bram.play->failed = failed;
        alba.play->judged = bram.play->judged = 100;
        for (int frame = 0; frame < kFramesPerSecond; ++frame)
            Step();
        EXPECT_EQ(alba.sequence.IsAnyOpponentAboveBorder(), above);
        EXPECT_FALSE(bram.sequence.IsAnyOpponentAboveBorder());
    }
}

TEST_F(Matching, AFinishedPlayerWaitsForTheOthersTwentySecondsAtMost) {
    Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    Cabinet& bram = Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    MatchAndStart();
    // The wait begins as the own play ends, not as it starts.
    for (int frame = 0; frame < 25 * kFramesPerSecond; ++frame)
        Step();
    alba.play->finished = true;
    // Reactions come back once the wait after the play is over.
    const int frames = RunUntil([&] { return alba.sequence.IsReactionEnabled(); }, 30 * kFramesPerSecond);
    EXPECT_GE(frames, 20 * kFramesPerSecond);
    EXPECT_LE(frames, 21 * kFramesPerSecond);
    // BRAM is still playing, so its reactions stay off although ALBA's have come back.
    EXPECT_FALSE(bram.sequence.IsReactionEnabled());
}

TEST_F(Matching, TheSyncEndsAtItsLimitWhenTheRivalIsSilent) {
    Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    ASSERT_NO_FATAL_FAILURE(Match());
    // The rival never reaches its play.
    alba.sequence.SetPlayResult(alba.play);
    const int silent = RunUntil([&] { return alba.sequence.IsSyncStarted(); }, 60 * kFramesPerSecond);
    // 2400 frames are 40 seconds. The rival is still a member afterwards: silence ends the sync,
    // not the membership.
    EXPECT_NEAR(silent, 2400, 10);
    EXPECT_EQ(alba.sequence.GetMemberCount(), 2);
}

TEST_F(Matching, TheSyncEndsSoonWhenTheRivalIsGone) {
    Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    ASSERT_NO_FATAL_FAILURE(Match());
    // Destroys BRAM's cabinet with its network, so it stops answering altogether. ALBA's reference
    // stays good, as the cabinet itself does not move.
    cabinets.pop_back();
    alba.sequence.SetPlayResult(alba.play);
    const int frames = RunUntil([&] { return alba.sequence.IsSyncStarted(); }, 60 * kFramesPerSecond);
    // Rules out -1, which would pass the upper bound below without the sync having ended.
    EXPECT_GE(frames, 0);
    EXPECT_LT(frames, 2400);
}

TEST_F(Matching, TheHostIgnoresARecordOfAnUnknownHost) {
    Cabinet& alba = Add(std::make_unique<test::LobbyService>(lobby), "ALBA");
    Add(std::make_unique<test::LobbyService>(lobby), "BRAM");
    MatchAndStart();
    const HostProgressTable before = alba.sequence.GetProgressTable();
    // Names host 4, which is not a member of this match, with a score that no play here reaches,
    // so it would stand out wherever it was stored.
    HostProgressRecord stray{.time = 1'000'000, .score = 9'999'999, .hostId = 4};
    // Sent as peer 1, the same sender as a record of BRAM's. It is the host id within the record
    // that has to be refused.
    alba.network.GetInbox().Push(network::P2PMessage::PlayRecordReliable, 1, platform::ToWire(stray));

    // Starts after the match is set up, so the count below covers the one step that takes the
    // record.
    test::LogCapture log;
    Step();
    // Compares the logged text itself, so a change to the message's wording has to be made here
    // too.
    EXPECT_EQ(log.Count("不明なホストID(4)からのデータ受信。無視します。"), 1);
    // Looks through the whole table, since a record of a wrong host could also have been put in
    // another host's place.
    for (int host = 0; host < kMatchHostCount; ++host)
        EXPECT_NE(alba.sequence.GetProgressTable()[host].score, 9'999'999u) << host;
    EXPECT_EQ(alba.sequence.GetProgressTable()[0].hostId, before[0].hostId);
}

}  // namespace
}  // namespace Game
