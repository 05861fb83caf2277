#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "game/core/playback/bot_updater.h"
#include "game/core/playback/lane_converter.h"
#include "game/core/playback/object_builder.h"
#include "game/world/megamix/megamix_cards.h"
#include "game/world/megamix/megamix_messages.h"
#include "game/world/megamix/turn_sequence.h"
#include "game/world/world_parts.h"
#include "host/cabinet/cabinet.h"
#include "host/zel/time.h"
#include "network/peer/matching_info.h"
#include "platform/text/format.h"
#include "platform/worker_pool.h"
#include "tests/source/game/world/loopback_link.h"
#include "tests/source/game/world/recording_conductor.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/io_rig.h"
#include "tests/support/sandbox.h"

namespace Game {
namespace {

namespace Battle = ZudorizidiRuzurazo::Battle;
using Battle::CardKind;
using fixture::BridgeFixture;
using fixture::LoopbackLink;
using fixture::RecordingConductor;

TEST(MegamixCardPoolsTest, PairsTheBridgesOfTwoListsInTheirPhrasesOrder) {
    // Catalogue order is not bridge order, and a phrase of another length is no bridge.
    const BridgeFixture bridges({{3, 16.0f, true}, {1, 16.0f, false}, {2, 16.0f, true}, {0, 8.0f, true}});
    const MegamixCardPools pools(bridges.cards);
    ASSERT_EQ(pools.GetBridgeCount(), 2u);
    const struct {
        std::uint32_t index;
        std::size_t leaving;
        std::size_t entering;
    } kPairs[] = {{0, 2, 1}, {1, 0, 2}, {2, 2, 1}};
    for (const auto& pair : kPairs) {
        const auto drawn = pools.GetBridges(pair.index);
        ASSERT_TRUE(drawn) << pair.index;
        EXPECT_EQ(drawn->first, bridges.cards[pair.leaving]) << pair.index;
        EXPECT_EQ(drawn->second, bridges.cards[pair.entering]) << pair.index;
    }
    // Without a card that may follow one, no pair joins.
    const BridgeFixture entering({{1, 16.0f, false}, {2, 16.0f, false}});
    EXPECT_EQ(MegamixCardPools(entering.cards).GetBridges(0), std::nullopt);
    // The last phrase of the pool is a bridge like the others.
    const BridgeFixture last({{1, 16.0f, false}, {0, 16.0f, true}});
    const auto joined = MegamixCardPools(last.cards).GetBridges(0);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->first, last.cards[1]);
}

/// Makes the computer's players as the battle does, and remembers for which piece each was made, how many turns were
/// decided by then, what it aims at and the chart that it plays.
class RecordingBots final : public std::enable_shared_from_this<RecordingBots> {
public:
    struct Bot {
        std::uint32_t segment;
        std::int32_t decidedTurns;
        std::int32_t target;
        float accuracy;
        float start;
        const IFumenData* piece;
    };

    RecordingBots(std::shared_ptr<const MegamixBattleFumen> chart, std::shared_ptr<const IGameTimer> clock)
        : m_chart(std::move(chart)), m_clock(std::move(clock)) {}

    /// The updater of one player's bots.
    std::shared_ptr<IGameFumenBotUpdater> MakeUpdater(std::uint32_t seed) {
        return std::make_shared<Updater>(shared_from_this(), MakeGameFumenBotUpdater(seed, m_clock, nullptr));
    }

    std::vector<Bot> made;
    /// None while it is being made.
    const MegamixBattleCompositeSequence* sequence = nullptr;

private:
    class Updater final : public IGameFumenBotUpdater {
    public:
        Updater(std::shared_ptr<RecordingBots> log, std::shared_ptr<IGameFumenBotUpdater> bots)
            : m_log(std::move(log)), m_bots(std::move(bots)) {}

        void Update() override { m_bots->Update(); }
        std::shared_ptr<IGameFumenPlayResult> CreatePlayer(std::shared_ptr<const IFumenData> chart, std::int32_t target,
                                                           float accuracy, float start) override {
            const std::int32_t decided = m_log->sequence ? m_log->sequence->GetCollector().GetDecidedTurns() : 0;
            m_log->made.push_back(
                {m_log->m_chart->GetLastSegmentIndex(), decided, target, accuracy, start, chart.get()});
            return m_bots->CreatePlayer(std::move(chart), target, accuracy, start);
        }
        void ClearPlayers() override { m_bots->ClearPlayers(); }

    private:
        std::shared_ptr<RecordingBots> m_log;
        std::shared_ptr<IGameFumenBotUpdater> m_bots;
    };

    std::shared_ptr<const MegamixBattleFumen> m_chart;
    std::shared_ptr<const IGameTimer> m_clock;
};

class EventLog final : public IEventProcessor<FumenEvent> {
public:
    void Process(const std::vector<FumenEvent>& batch) override {
        for (const FumenEvent& event : batch) {
            if (const auto* loaded = event.As<Event::CardLoaded>())
                loadedBy.push_back(loaded->playerId);
            else if (const auto* selected = event.As<Event::CardSelected>())
                selections.push_back(selected->index);
            else if (const auto* emotion = event.As<Event::Emotion>(); emotion && !emotion->isOwn)
                othersEmotions.emplace_back(emotion->playerId, emotion->index);
        }
    }

    /// The player given with each piece loaded, in order.
    std::vector<std::int32_t> loadedBy;
    /// The place in the hand of each choice shown.
    std::vector<std::optional<std::int32_t>> selections;
    /// The player and emotion of each that another cabinet sent and that was shown.
    std::vector<std::pair<std::int32_t, std::int32_t>> othersEmotions;
};

/// What a cabinet's battle is made of beside its sequence.
struct BattleParts {
    std::shared_ptr<MegamixKastroGauge> gauge;
    std::shared_ptr<MegamixBattleFumen> chart;
    std::shared_ptr<RecordingBots> bots;
};

std::unique_ptr<MegamixBattleCompositeSequence> MakeBattle(WorldParts& parts, const MegamixBattleParam& param,
                                                           std::shared_ptr<MegamixLink> link,
                                                           std::shared_ptr<RecordingConductor> conductor,
                                                           BattleParts& made) {
    made.gauge = std::make_shared<MegamixKastroGauge>();
    made.chart = std::make_shared<MegamixBattleFumen>(
        param.seed,
        MegamixBattleFumen::Links{parts.judgeClock, parts.drawClock, parts.context->GetGameFlags(), parts.buttons,
                                  nullptr, made.gauge, parts.fumenEvents, std::make_shared<LaneConverter>(),
                                  std::make_shared<GameObjectBuilder>()});
    made.bots = std::make_shared<RecordingBots>(made.chart, parts.judgeClock->GetGameTimer());
    return std::make_unique<MegamixBattleCompositeSequence>(
        param, MegamixBattleCompositeSequence::Links{
                   parts.judgeClock, nullptr, made.chart, made.gauge, parts.fumenEvents,
                   link ? link : std::make_shared<MegamixLink>(), std::move(conductor),
                   [bots = made.bots](std::uint32_t seed) { return bots->MakeUpdater(seed); }});
}

/// A quarter of a second.
void PlayFrame(WorldParts& parts, MegamixBattleFumen& chart, MegamixBattleCompositeSequence& sequence) {
    parts.gameClock->Shift(0.25f);
    parts.gameClock->Update();
    chart.Update();
    sequence.Update();
    parts.fumenEvents->Update();
}

class MegamixSequenceTest : public ::testing::Test {
protected:
    MegamixSequenceTest() { m_parts.fumenEvents->AddHandler(m_events); }

    std::unique_ptr<MegamixBattleCompositeSequence> Make(MegamixBattleParam param,
                                                         std::shared_ptr<MegamixLink> link = nullptr) {
        BattleParts made;
        auto sequence = MakeBattle(m_parts, param, std::move(link), m_conductor, made);
        m_gauge = made.gauge;
        m_chart = made.chart;
        m_bots = made.bots;
        return sequence;
    }

    static MegamixBattleParam ThreePlayers() {
        MegamixBattleParam param;
        param.seed = 1259;
        param.ownPlayerId = 0;
        for (std::uint32_t player = 0; player < 3; ++player)
            param.decks[player] = {{87, 1}, {90, 1}, {272, 1}, {87, 1}, {90, 1}};
        param.turnOrder = {{0, 2}, {1, 0}};
        return param;
    }

    /// Plays the battle on until that piece is in the chart (the closing one when none is given), or for that many
    /// frames of a quarter of a second; the hook runs before each frame.
    void RunToEnd(MegamixBattleCompositeSequence& sequence, std::optional<std::uint32_t> until = std::nullopt,
                  const std::function<void()>& hook = {}, int frames = 100000) {
        const std::uint32_t end = until.value_or(sequence.GetTurns().GetEndSegment());
        m_parts.gameClock->Start();
        for (int frame = 0; frame < frames && m_chart->GetLastSegmentIndex() < end; ++frame) {
            if (hook)
                hook();
            PlayFrame(m_parts, *m_chart, sequence);
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        }
    }

    /// For each frame: the other cabinets send the first card of their hands for each of their turns.
    static std::function<void()> SendTheOthersCards(const MegamixBattleCompositeSequence& sequence,
                                                    const MegamixBattleFumen& chart, MegamixLink& link,
                                                    std::uint32_t ownId) {
        return [&sequence, &chart, &link, ownId, sentFor = 0u]() mutable {
            const std::uint32_t segment = chart.GetLastSegmentIndex();
            const std::vector<std::int32_t>& order = sequence.GetTurnOrder();
            const std::int32_t owner = order[sequence.GetTurns().GetOwnerPosition(segment) % order.size()];
            if (segment == sentFor || owner == static_cast<std::int32_t>(ownId))
                return;
            link.Inject(kMegamixCardMessage, platform::ToWire(MegamixCardMessage{static_cast<std::int16_t>(owner), 0}));
            sentFor = segment;
        };
    }

    WorldParts m_parts;
    std::shared_ptr<MegamixKastroGauge> m_gauge;
    std::shared_ptr<MegamixBattleFumen> m_chart;
    std::shared_ptr<RecordingConductor> m_conductor = std::make_shared<RecordingConductor>();
    std::shared_ptr<RecordingBots> m_bots;
    std::shared_ptr<EventLog> m_events = std::make_shared<EventLog>();
};

TEST_F(MegamixSequenceTest, OpensWithAStartCardAndJoinsEachPieceWithTwoBridges) {
    const auto sequence = Make(ThreePlayers());
    // The override names two of three players; the third follows them.
    EXPECT_EQ(sequence->GetTurnOrder(), (std::vector<std::int32_t>{2, 0, 1}));
    EXPECT_EQ(sequence->GetTurns().GetEndSegment(), 17u);
    ASSERT_EQ(m_chart->GetLastSegmentIndex(), 1u);
    ASSERT_EQ(m_conductor->thrown.size(), 3u);
    EXPECT_EQ(m_conductor->thrown[0].kind, CardKind::Start);
    EXPECT_EQ(m_conductor->thrown[1].musicId, kBridgeMusicId);
    EXPECT_EQ(m_conductor->thrown[2].musicId, kBridgeMusicId);
    // The music is exchanged once for the whole piece, bridges and all, as for a prepared choice.
    EXPECT_EQ(m_conductor->skipsEffects, (std::vector<bool>{true, true, false}));
    // The owner of the first turn, player 2, has its first four cards prepared.
    EXPECT_EQ(m_conductor->reserved.size(), 4u);
    // The player who moves last starts with one kastro level; this one moves second.
    EXPECT_FLOAT_EQ(m_gauge->GetValue(), 0.0f);
}

TEST_F(MegamixSequenceTest, ThePlayerWhoMovesLastStartsWithOneKastroLevel) {
    MegamixBattleParam param = ThreePlayers();
    param.decks.erase(2);
    param.turnOrder = {{0, 1}, {1, 0}};
    const auto sequence = Make(param);
    EXPECT_EQ(sequence->GetTurnOrder(), (std::vector<std::int32_t>{1, 0}));
    EXPECT_EQ(sequence->GetTurns().GetEndSegment(), 12u);
    EXPECT_FLOAT_EQ(m_gauge->GetValue(), 10000.0f);
}

TEST_F(MegamixSequenceTest, OnlyTheOwnerOfTheTurnPlaysACardOfItsHand) {
    const auto sequence = Make(ThreePlayers());
    sequence->SelectCard(0, 0);   // not player 0's turn
    sequence->SelectCard(2, -1);  // no such card
    sequence->SelectCard(2, 5);
    sequence->SelectCard(7, 0);  // nobody of the battle
    EXPECT_EQ(sequence->GetHand(2).size(), 5u);
    EXPECT_EQ(sequence->GetHand(0).size(), 5u);
    sequence->SelectCard(2, 1);
    EXPECT_EQ(sequence->GetHand(2).size(), 4u);
    sequence->SelectCard(2, 0);
    EXPECT_EQ(sequence->GetHand(2).size(), 3u);
}

// A card that another cabinet sends for a player who does not own the turn, or for a place that the hand does not
// hold, plays nothing and is logged with its sender and place; the own cabinet's echo is dropped without a word, and
// the owner's card is played.
TEST_F(MegamixSequenceTest, ACardFromAnotherCabinetThatCannotBePlayedIsLoggedAsItIsLeftOut) {
    const test::LogCapture log;
    const auto link = std::make_shared<MegamixLink>();
    const auto sequence = Make(ThreePlayers(), link);
    const MegamixCardMessage refused[] = {{7, 0}, {1, 0}, {2, 5}, {2, -1}};
    for (const MegamixCardMessage& message : refused)
        link->Inject(kMegamixCardMessage, platform::ToWire(message));
    for (const MegamixCardMessage& message : {MegamixCardMessage{0, 0}, MegamixCardMessage{2, 1}})
        link->Inject(kMegamixCardMessage, platform::ToWire(message));
    for (std::size_t frame = 0; frame < 2 * (std::size(refused) + 2); ++frame)
        sequence->Update();
    for (const MegamixCardMessage& message : refused) {
        const std::string line = FormatString("A card from player %d names place %d of its hand: it is left out",
                                              message.player, message.handIndex);
        EXPECT_EQ(log.Count(line), 1) << line;
    }
    EXPECT_EQ(log.Count("A card from player"), static_cast<int>(std::size(refused)));
    EXPECT_EQ(sequence->GetHand(2).size(), 4u) << "the owner's card is played";
    EXPECT_EQ(sequence->GetHand(0).size(), 5u);
    link->Clear(kMegamixCardMessage);
}

// Of the turn messages that the other cabinets send, only a level of 1 to 3 that a player of the battle spent on one
// of its pieces is kept: a stranger's, one on a piece outside the battle, a level that does not exist and the own
// cabinet's echo change nothing, and a level of 0 is none. Each that is left out is logged with its sender and
// values.
TEST_F(MegamixSequenceTest, OnlyAPlayersLevelOnAPieceOfTheBattleIsTakenFromATurnMessage) {
    const test::LogCapture log;
    const auto link = std::make_shared<MegamixLink>();
    const auto sequence = Make(ThreePlayers(), link);
    const auto end = static_cast<std::int16_t>(sequence->GetTurns().GetEndSegment());
    // Each on a piece of its own, so that none is covered by another.
    const MegamixTurnMessage messages[] = {
        {7, 3, 2},   {1, 0, 2}, {1, static_cast<std::int16_t>(end + 1), 2},
        {1, -3, 2},  {1, 4, 4}, {1, 5, -1},
        {0, 6, 2},   {2, 7, 0}, {1, 1, 3},
        {2, end, 1},
    };
    for (const MegamixTurnMessage& message : messages)
        link->Inject(kMegamixTurnMessage, platform::ToWire(message));
    for (std::size_t frame = 0; frame < 2 * std::size(messages); ++frame)
        sequence->Update();
    KastroLevels expected;
    expected[1][1] = 3;
    expected[static_cast<std::uint32_t>(end)][2] = 1;
    EXPECT_EQ(sequence->GetKastroLevels(), expected);
    for (const MegamixTurnMessage& left : std::span(messages).first(6)) {
        const std::string line =
            FormatString("A turn change from player %d names segment %d and kastro level %d: it is", left.player,
                         left.segment, left.level);
        EXPECT_EQ(log.Count(line), 1) << line;
    }
    EXPECT_EQ(log.Count("A turn change from"), 6);
    link->Clear(kMegamixTurnMessage);
}

// Offline the computer's players play the first card of their hands at each hand-over, as the player does without
// a choice, and the closing card ends the battle. They spend kastro level 2 on the pieces that their place in the
// order gives them, and on the end piece. Each piece is loaded in the name of the player who chose it; the opening and
// the closing in nobody's.
TEST_F(MegamixSequenceTest, AnOfflineBattleRunsToItsClosingCard) {
    const test::LogCapture log;
    const auto sequence = Make(ThreePlayers());
    m_bots->sequence = sequence.get();
    std::map<std::int32_t, std::vector<CardKey>> hands;
    for (const std::int32_t player : {0, 1, 2})
        hands[player] = sequence->GetHand(player);
    const std::uint32_t end = sequence->GetTurns().GetEndSegment();
    RunToEnd(*sequence);
    ASSERT_EQ(m_chart->GetLastSegmentIndex(), end);
    EXPECT_TRUE(m_chart->FindSegment(end)->isEnd);
    EXPECT_FALSE(m_chart->FindSegment(end - 1)->isEnd);
    // Every piece but the closing one is joined to the next by bridges, which the cabinets log alike.
    EXPECT_EQ(log.Count("joined by bridge phrases"), 16);
    EXPECT_TRUE(log.Contains("Piece 1: music 90, key 1, phrase 1, joined by bridge phrases"));
    EXPECT_TRUE(log.Contains("Piece 16: music "));
    EXPECT_EQ(log.Count("without bridges"), 1);
    EXPECT_TRUE(log.Contains("Piece 17: music "));

    // The owner of each turn segment, in the order 2, 0, 1, plays its next card; the phrases of one music come in
    // order, two of each, and then bridges stand in for them.
    std::vector<std::pair<std::uint32_t, std::int32_t>> expected;
    std::map<std::uint32_t, std::int32_t> drawn;
    std::map<std::int32_t, std::size_t> played;
    for (std::uint32_t segment = 1; segment < sequence->GetTurns().GetFinalSegment(); ++segment) {
        const std::int32_t owner = sequence->GetTurnOrder()[(segment - 1) % 3];
        const CardKey key = hands[owner][played[owner]++];
        if (drawn[key.musicId] < 2)
            expected.emplace_back(key.musicId, ++drawn[key.musicId]);
    }
    std::vector<std::pair<std::uint32_t, std::int32_t>> thrown;
    for (const Battle::Card& card : m_conductor->thrown)
        if (card.kind == CardKind::Main && card.musicId != kBridgeMusicId)
            thrown.emplace_back(card.musicId, card.chain.firstPhraseIndex);
    EXPECT_EQ(thrown, expected);
    for (const std::int32_t player : {0, 1, 2})
        EXPECT_TRUE(sequence->GetHand(player).empty()) << player;
    EXPECT_EQ(m_conductor->thrown.front().kind, CardKind::Start);
    EXPECT_EQ(m_conductor->thrown.back().kind, CardKind::Ending);

    // Player 1 spends at the pieces 6 and 12, player 2, who moves first, at 8 and 14; both at the end piece 17.
    KastroLevels levels;
    for (const auto& [segment, player] : {std::pair{6u, 1}, {8u, 2}, {12u, 1}, {14u, 2}, {17u, 1}, {17u, 2}})
        levels[segment][player] = 2;
    EXPECT_EQ(sequence->GetKastroLevels(), levels);

    std::vector<std::int32_t> loadedBy = {static_cast<std::int32_t>(kNoPlayer)};
    for (std::uint32_t segment = 2; segment < end; ++segment)
        loadedBy.push_back(sequence->GetTurnOrder()[(segment - 2) % 3]);
    loadedBy.push_back(static_cast<std::int32_t>(kNoPlayer));
    EXPECT_EQ(m_events->loadedBy, loadedBy);

    // Every piece makes a computer's player for players 1 and 2, from the piece's start. It aims at the mean of the
    // last four targets, the newest weighing 4, then 3, 2 and 1: 9,500,000 before any turn is decided. The player
    // scores nothing here, so each decided turn adds the floor of 8,000,000, and the aim falls through
    // (4 x 8 + 3 x 9.5) / 7, (7 x 8 + 2 x 9.5) / 9 and (9 x 8 + 9.5) / 10 million to 8,000,000.
    const std::int32_t kAims[] = {9500000, 8642857, 8333333, 8150000, 8000000};
    ASSERT_EQ(m_bots->made.size(), 2 * end);
    std::set<std::int32_t> aimed;
    for (std::size_t i = 0; i < m_bots->made.size(); ++i) {
        const RecordingBots::Bot& bot = m_bots->made[i];
        const auto segment = static_cast<std::uint32_t>(i / 2 + 1);
        const auto player = static_cast<std::int32_t>(i % 2 + 1);
        EXPECT_EQ(bot.segment, segment) << i;
        const float accuracy = segment == end ? 75.0f : levels[segment].contains(player) ? 80.0f : 70.0f;
        EXPECT_FLOAT_EQ(bot.accuracy, accuracy) << segment << " " << player;
        EXPECT_FLOAT_EQ(bot.start, m_chart->FindSegment(segment)->start) << segment;
        EXPECT_EQ(bot.target, kAims[std::min(bot.decidedTurns, 4)]) << segment << " " << bot.decidedTurns;
        aimed.insert(bot.target);
    }
    EXPECT_GE(aimed.size(), 4u);
}

// The closing card comes from the first player of the order whose hand holds one, the opening from the last.
TEST_F(MegamixSequenceTest, TheFirstPlayerInTheOrderGivesTheClosingCardAndTheFinalTurnHandsOverAsItCloses) {
    MegamixBattleParam param = ThreePlayers();
    for (const auto& [player, music] : {std::pair{0, 90u}, {1, 87u}, {2, 272u}})
        param.decks[static_cast<std::uint32_t>(player)] = std::vector<CardKey>(5, CardKey{music, 1});
    const auto sequence = Make(param);
    ASSERT_EQ(sequence->GetTurnOrder(), (std::vector<std::int32_t>{2, 0, 1}));
    ASSERT_FALSE(m_conductor->thrown.empty());
    EXPECT_EQ(m_conductor->thrown.front().musicId, 87u);
    RunToEnd(*sequence);
    ASSERT_EQ(m_chart->GetLastSegmentIndex(), sequence->GetTurns().GetEndSegment());
    EXPECT_EQ(m_conductor->thrown.back().kind, CardKind::Ending);
    EXPECT_EQ(m_conductor->thrown.back().musicId, 272u);
    EXPECT_FALSE(m_conductor->skipsEffects.back()) << "the closing piece stands alone";
    // The final turn hands over as it closes, eight measures before its last; the turns before it later.
    const std::uint32_t final = sequence->GetTurns().GetFinalSegment();
    const MegamixSegment* last = m_chart->FindSegment(final);
    const MegamixSegment* before = m_chart->FindSegment(final - 1);
    ASSERT_TRUE(last && before);
    EXPECT_FLOAT_EQ(last->handOver, last->closing);
    EXPECT_GT(before->handOver, before->closing);
}

TEST_F(MegamixSequenceTest, TheGeneratorIsLetGoOfOnTheBackgroundWorkerAsTheBattleGoes) {
    auto sequence = Make(ThreePlayers());
    RunToEnd(*sequence);
    std::thread::id destroyedOn;
    m_conductor->onDestroyed = [&destroyedOn] { destroyedOn = std::this_thread::get_id(); };
    m_conductor.reset();
    sequence.reset();
    GetBackgroundWorkerPool().WaitUntilIdle();
    EXPECT_NE(destroyedOn, std::thread::id());
    EXPECT_NE(destroyedOn, std::this_thread::get_id());
}

TEST(MegamixGenerateParam, TakesTheBridgeMusicThenEveryChartOnce) {
    MegamixBattleParam param;
    param.decks[1] = {{90, 1}, {87, 2}, {90, 1}, {kBridgeMusicId, 0}};
    param.decks[0] = {{87, 2}, {272, 0}};
    param.startCards = {{{272, 0}, {300, 4}}};
    const GenerateParam generate = MegamixBattleCompositeSequence::MakeGenerateParam(param);
    const std::vector<GenerateParam::Music> musics = {
        {static_cast<int>(kBridgeMusicId), 0}, {87, 2}, {272, 0}, {90, 1}, {300, 4}};
    EXPECT_EQ(generate.musics, musics);
    EXPECT_EQ(generate.gene,
              (GenerateParam::GeneratorSpec{2, R"({"enableCutPostMargin":true,"exclusiveMainPhrase":true})"}));
    EXPECT_EQ(generate.nyldj, (GenerateParam::GeneratorSpec{2, ""}));
    EXPECT_EQ(generate.dbVer, 20u);
}

// A choice among the prepared four is applied as it was prepared, and logged with the bridges of its group.
TEST_F(MegamixSequenceTest, APreparedChoiceIsAppliedWithTheBridgesOfItsGroup) {
    const test::LogCapture log;
    MegamixBattleParam param = ThreePlayers();
    param.ownPlayerId = 2;
    const auto sequence = Make(param);
    ASSERT_EQ(m_conductor->reserved.size(), 4u);
    const Battle::Cards group = m_conductor->reserved[1];
    ASSERT_EQ(group.size(), 3u);
    const std::size_t before = m_conductor->thrown.size();
    sequence->SelectCard(2, 1);
    sequence->Update();
    EXPECT_EQ(
        Battle::Cards(m_conductor->thrown.begin() + static_cast<std::ptrdiff_t>(before), m_conductor->thrown.end()),
        group);
    EXPECT_EQ(group[0].musicId, 90u);
    EXPECT_TRUE(log.Contains(FormatString("Piece 2: music 90, key 1, phrase 2, joined by bridge phrases %u and %u",
                                          GetPhraseNumber(group[1]), GetPhraseNumber(group[2]))));
}

// A card beyond the prepared four is composed as it comes, with the bridges that were prepared for the same piece:
// cabinets that prepared at other moments play the same track.
TEST_F(MegamixSequenceTest, APieceHasTheSameBridgesWhetherItWasPreparedOrNot) {
    for (const std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        m_conductor = std::make_shared<RecordingConductor>();
        MegamixBattleParam param = ThreePlayers();
        param.seed = seed;
        param.ownPlayerId = 2;
        param.decks[2] = {{87, 1}, {87, 1}, {87, 1}, {87, 1}, {90, 1}};
        const auto sequence = Make(param);
        ASSERT_EQ(m_conductor->reserved.size(), 4u) << seed;
        const Battle::Cards prepared = m_conductor->reserved[0];
        const std::size_t before = m_conductor->thrown.size();
        sequence->SelectCard(2, 4);
        sequence->Update();
        ASSERT_EQ(m_conductor->thrown.size(), before + 3) << seed;
        EXPECT_EQ(m_conductor->thrown[before].musicId, 90u) << seed;
        EXPECT_EQ(m_conductor->thrown[before + 1], prepared[1]) << seed;
        EXPECT_EQ(m_conductor->thrown[before + 2], prepared[2]) << seed;
    }
}

// A piece is as long whether its card was prepared or composed as it came: a cabinet that prepared the choice and one
// that did not time the turns that follow alike.
TEST_F(MegamixSequenceTest, APreparedChoiceMakesAPieceAsLongAsTheSameCardComposedWithItsBridges) {
    // Music 90 first in the hand, among the four prepared, and last, beyond them.
    std::vector<MegamixSegment> pieces;
    for (const std::int32_t handIndex : {0, 4}) {
        m_conductor = std::make_shared<RecordingConductor>();
        MegamixBattleParam param = ThreePlayers();
        param.ownPlayerId = 2;
        param.decks[2] = {{87, 1}, {87, 1}, {87, 1}, {87, 1}};
        param.decks[2].insert(handIndex == 0 ? param.decks[2].begin() : param.decks[2].end(), CardKey{90, 1});
        const auto sequence = Make(param);
        ASSERT_EQ(m_conductor->reserved.size(), 4u);
        sequence->SelectCard(2, handIndex);
        for (int frame = 0; frame < 100 && m_chart->GetLastSegmentIndex() < 2; ++frame) {
            sequence->Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(m_chart->GetLastSegmentIndex(), 2u) << handIndex;
        pieces.push_back(*m_chart->FindSegment(2));
    }
    EXPECT_FLOAT_EQ(pieces[0].start, pieces[1].start);
    EXPECT_FLOAT_EQ(pieces[0].end, pieces[1].end);
    EXPECT_FLOAT_EQ(pieces[0].handOver, pieces[1].handOver);
}

// Only players without a joined cabinet are played by the computer.
TEST_F(MegamixSequenceTest, AJoinedCabinetPlaysForItselfAndALostOneByTheComputer) {
    MegamixBattleParam param = ThreePlayers();
    param.ownPlayerId = 1;
    CBaseMatchingInfo matching;
    matching.members[0].joined = true;
    matching.members[1].joined = true;
    const auto link = std::make_shared<MegamixLink>();
    link->matching = &matching;
    Make(param, link);
    ASSERT_EQ(m_chart->GetLastSegmentIndex(), 1u);
    EXPECT_EQ(m_bots->made.size(), 1u);
    m_bots->made.clear();
    matching.members[2].joined = true;
    Make(param, link);
    EXPECT_TRUE(m_bots->made.empty());
}

// The cabinets that stay learn of a loss at moments of their own, one from the closed link, another from the host's
// notice a piece later: each gives the lost player the same bots, from the first turn it did not commit, its two
// committed turns standing as it reported them.
TEST_F(MegamixSequenceTest, ALostPlayerHasTheSameBotsWhicheverPieceTheLossIsLearnedAt) {
    constexpr std::uint32_t kPiecesPlayed = 6;
    MegamixBattleParam param = ThreePlayers();
    param.ownPlayerId = 1;
    const auto botsIfLearnedAt = [&](std::uint32_t piece) {
        CBaseMatchingInfo matching;
        for (std::uint32_t player = 0; player < 3; ++player)
            matching.members[player].joined = true;
        const auto link = std::make_shared<MegamixLink>();
        link->matching = &matching;
        const auto sequence = Make(param, link);
        m_bots->sequence = sequence.get();
        for (const std::uint16_t turn : {1, 2})
            link->Inject(kMegamixScoreMessage, platform::ToWire(MegamixScoreMessage{.player = 2, .turn = turn}));
        const auto sendCards = SendTheOthersCards(*sequence, *m_chart, *link, param.ownPlayerId);
        RunToEnd(*sequence, piece, sendCards);
        EXPECT_EQ(m_chart->GetLastSegmentIndex(), piece);
        EXPECT_TRUE(m_bots->made.empty());
        matching.members[2].joined = false;
        RunToEnd(*sequence, kPiecesPlayed, sendCards);
        // The piece that each bot plays, with what it aims at: the clock runs on from one battle to the next.
        std::vector<std::tuple<std::uint32_t, std::int32_t, float>> bots;
        for (const RecordingBots::Bot& bot : m_bots->made) {
            std::uint32_t segment = 1;
            while (segment < kPiecesPlayed && m_chart->FindSegment(segment)->start != bot.start)
                ++segment;
            EXPECT_NE(bot.piece, nullptr) << "the bot of piece " << segment << " has no chart to play";
            bots.emplace_back(segment, bot.target, bot.accuracy);
        }
        std::ranges::sort(bots);
        return bots;
    };
    const auto early = botsIfLearnedAt(3);
    ASSERT_EQ(early.size(), kPiecesPlayed - 2);
    EXPECT_EQ(std::get<0>(early.front()), 3u);
    EXPECT_EQ(std::get<0>(early.back()), kPiecesPlayed);
    EXPECT_EQ(early, botsIfLearnedAt(4));
    EXPECT_EQ(early, botsIfLearnedAt(5));
}

// Two rivals leave one after the other, and each cabinet that stays learns of each loss at a piece of its own: the
// bots that it makes for them deal their judgements alike on every cabinet, however their making was interleaved.
TEST_F(MegamixSequenceTest, TwoLostPlayersBotsPlayAlikeWhicheverPiecesTheLossesAreLearnedAt) {
    constexpr std::uint32_t kPiecesPlayed = 9;
    constexpr std::int32_t kFirstLost = 2;
    constexpr std::int32_t kSecondLost = 3;
    MegamixBattleParam param = ThreePlayers();
    param.decks[kSecondLost] = param.decks[0];
    param.turnOrder.clear();
    param.ownPlayerId = 1;
    // Player, turn, score, EX score, entries and status.
    using Record = std::tuple<std::int32_t, std::uint32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t>;
    const auto recordsIfLearnedAt = [&](std::uint32_t first, std::uint32_t second) {
        m_conductor = std::make_shared<RecordingConductor>();
        m_conductor->withChips = true;
        m_parts.gameClock->Stop();
        m_parts.gameClock->Reset();
        CBaseMatchingInfo matching;
        for (std::uint32_t player = 0; player < 4; ++player)
            matching.members[player].joined = true;
        const auto link = std::make_shared<MegamixLink>();
        link->matching = &matching;
        const auto sequence = Make(param, link);
        // Each had committed two turns when it left.
        for (const std::int32_t player : {kFirstLost, kSecondLost}) {
            for (const std::uint16_t turn : {1, 2})
                link->Inject(kMegamixScoreMessage, platform::ToWire(MegamixScoreMessage{
                                                       .player = static_cast<std::uint16_t>(player), .turn = turn}));
        }
        // Each piece is read before the next frame, so that each battle takes the same routes through the generator.
        const auto cards = SendTheOthersCards(*sequence, *m_chart, *link, param.ownPlayerId);
        const auto sendCards = [&] {
            GetBackgroundWorkerPool().WaitUntilIdle();
            cards();
        };
        RunToEnd(*sequence, first, sendCards);
        matching.members[kFirstLost].joined = false;
        RunToEnd(*sequence, second, sendCards);
        matching.members[kSecondLost].joined = false;
        RunToEnd(*sequence, kPiecesPlayed, sendCards);
        std::vector<Record> records;
        const MatchingScoreCollector& collector = sequence->GetCollector();
        for (const std::int32_t player : {kFirstLost, kSecondLost}) {
            const auto& turns = collector.GetRecords(player);
            for (std::uint32_t turn = 3; turn <= collector.GetCommittedTurns(player); ++turn) {
                const MatchingScoreCollector::TurnRecord& record = turns[turn];
                records.emplace_back(player, turn, record.score, record.exScore, record.entryCount, record.status);
            }
        }
        return records;
    };
    const auto soonest = recordsIfLearnedAt(3, 5);
    ASSERT_FALSE(soonest.empty());
    for (const auto& [first, second] : {std::pair{3u, 6u}, {4u, 5u}, {4u, 6u}})
        EXPECT_EQ(soonest, recordsIfLearnedAt(first, second)) << first << " " << second;
    // Each plays by draws of its own: two bots on one piece do not tie turn after turn.
    std::map<std::uint32_t, std::vector<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>>> byTurn;
    for (const auto& [player, turn, score, exScore, entries, status] : soonest)
        byTurn[turn].emplace_back(score, exScore, entries, status);
    const auto tied = std::ranges::count_if(
        byTurn, [](const auto& turn) { return turn.second.size() == 2 && turn.second[0] == turn.second[1]; });
    EXPECT_LT(tied, std::ssize(byTurn)) << "the two lost players' bots tied on every turn";
}

// Alone, the player's own scores steer the computer's players, whatever its id: each piece's bots are made as it is
// loaded and aim at what the turns decided by then give. The player plays every note and is never behind, so each
// decided turn adds 10,000,000, and the aim rises through (4 x 10 + 3 x 9.5) / 7, (7 x 10 + 2 x 9.5) / 9 and
// (9 x 10 + 9.5) / 10 million to 10,000,000.
TEST_F(MegamixSequenceTest, AloneTheBotsAimAtTheOwnPlayersScoresAsEachPieceIsLoaded) {
    constexpr std::uint32_t kPiecesPlayed = 12;
    MegamixBattleParam param = ThreePlayers();
    param.ownPlayerId = 2;
    m_conductor->withChips = true;
    m_parts.context->GetGameFlags()->autoPlay = true;
    const auto sequence = Make(param);
    m_bots->sequence = sequence.get();
    RunToEnd(*sequence, kPiecesPlayed, [&] {
        GetBackgroundWorkerPool().WaitUntilIdle();
        ASSERT_EQ(m_bots->made.size(), 2 * m_chart->GetLastSegmentIndex());
    });
    ASSERT_EQ(m_bots->made.size(), 2 * kPiecesPlayed);
    const std::int32_t kAims[] = {9500000, 9785714, 9888888, 9950000, 10000000};
    std::set<std::int32_t> aimed;
    for (const RecordingBots::Bot& bot : m_bots->made) {
        EXPECT_EQ(bot.target, kAims[std::min(bot.decidedTurns, 4)]) << bot.segment << " " << bot.decidedTurns;
        aimed.insert(bot.target);
    }
    EXPECT_GE(aimed.size(), 3u);
}

// A player behind on points fills the kastro gauge faster: alone, a player who plays no note while the computer's
// players take the turns has the gauge's rate rise above the even one, and one who plays every note keeps it even.
TEST_F(MegamixSequenceTest, APlayerBehindOnPointsFillsTheGaugeFaster) {
    constexpr std::uint32_t kPiecesPlayed = 6;
    MegamixBattleParam param = ThreePlayers();
    param.ownPlayerId = 2;
    m_conductor->withChips = true;
    for (const bool playsEveryNote : {false, true}) {
        SCOPED_TRACE(playsEveryNote ? "ahead" : "behind");
        m_parts.gameClock->Stop();
        m_parts.gameClock->Reset();
        m_parts.context->GetGameFlags()->autoPlay = playsEveryNote;
        const auto sequence = Make(param);
        EXPECT_EQ(m_gauge->GetRate(), 1.0f);
        RunToEnd(*sequence, kPiecesPlayed, [] { GetBackgroundWorkerPool().WaitUntilIdle(); });
        const MatchingScoreCollector& collector = sequence->GetCollector();
        const std::int32_t others = std::max(collector.GetTotalPoints(0), collector.GetTotalPoints(1));
        ASSERT_EQ(others > collector.GetTotalPoints(2), !playsEveryNote);
        if (playsEveryNote)
            EXPECT_EQ(m_gauge->GetRate(), 1.0f);
        else
            EXPECT_GT(m_gauge->GetRate(), 1.0f);
        // Each decided turn charges the gauge by the own score on it, 3000 for a perfect one, on top of what the
        // play charges: far from full after four.
        constexpr float kPerfectTurnCharge = 3000.0f;
        if (playsEveryNote) {
            EXPECT_GE(m_gauge->GetValue(), static_cast<float>(collector.GetDecidedTurns()) * kPerfectTurnCharge);
        }
        EXPECT_LT(m_gauge->GetValue(), MegamixKastroGauge::kFull / 2);
    }
}

/// One of the cabinets of a battle that the test plays on two at once, each on a clock of its own, the clocks running
/// alike. Its player plays every note perfectly, or none.
struct Cabinet {
    Cabinet(MegamixBattleParam param, std::uint32_t ownId, bool playsEveryNote, const std::set<std::uint32_t>& joined) {
        param.ownPlayerId = ownId;
        for (const std::uint32_t player : joined)
            matching.members[player].joined = true;
        matching.isHost = ownId == 0;
        link->matching = &matching;
        conductor->withChips = true;
        parts.context->GetGameFlags()->autoPlay = playsEveryNote;
        sequence = MakeBattle(parts, param, link, conductor, made);
        parts.gameClock->Start();
    }

    std::int32_t GetDecidedTurns() const { return sequence->GetCollector().GetDecidedTurns(); }

    WorldParts parts;
    CBaseMatchingInfo matching;
    std::shared_ptr<LoopbackLink> link = std::make_shared<LoopbackLink>();
    std::shared_ptr<RecordingConductor> conductor = std::make_shared<RecordingConductor>();
    BattleParts made;
    std::unique_ptr<MegamixBattleCompositeSequence> sequence;
};

/// Carries the committed records that one cabinet sends to the other that many frames later, and the cards chosen and
/// the kastro levels spent on the next frame; the rest is dropped.
class Wire {
public:
    Wire(Cabinet& from, Cabinet& to, int delay) : m_from(from), m_to(to), m_delay(delay) {}

    void Carry(int frame) {
        for (std::string& payload : m_from.link->sent[kMegamixScoreMessage])
            m_records.push_back({frame + m_delay, kMegamixScoreMessage, std::move(payload)});
        for (const network::P2PMessage type : {kMegamixCardMessage, kMegamixTurnMessage}) {
            for (std::string& payload : m_from.link->sent[type])
                m_choices.push_back({frame + 1, type, std::move(payload)});
        }
        m_from.link->sent.clear();
        for (std::deque<Message>* queue : {&m_records, &m_choices}) {
            for (; !queue->empty() && queue->front().due <= frame; queue->pop_front())
                m_to.link->Inject(queue->front().type, queue->front().payload);
        }
    }

private:
    struct Message {
        int due;
        network::P2PMessage type;
        std::string payload;
    };

    Cabinet& m_from;
    Cabinet& m_to;
    int m_delay;
    std::deque<Message> m_records;
    std::deque<Message> m_choices;
};

// Two cabinets stay, whose players score apart, one every note and the other none, and the third player has no
// cabinet: the computer plays it on both, and its bots aim alike, at the host's player, whom they come to tie with,
// so that every turn is decided alike. The host hears of the guest's scores sixteen seconds late, longer than two of
// the short pieces last, and has decided fewer turns than the guest when a piece is loaded.
TEST_F(MegamixSequenceTest, ALostPlayersBotsAimAlikeOnCabinetsWhosePlayersScoreApart) {
    constexpr std::int32_t kTurnsDecided = 12;
    constexpr std::int32_t kLost = 2;
    constexpr int kLateFrames = 64;
    Cabinet host(ThreePlayers(), 0, true, {0, 1});
    Cabinet guest(ThreePlayers(), 1, false, {0, 1});
    Wire toGuest(host, guest, 1);
    Wire toHost(guest, host, kLateFrames);
    for (int frame = 0; frame < 100000 && std::min(host.GetDecidedTurns(), guest.GetDecidedTurns()) < kTurnsDecided;
         ++frame) {
        GetBackgroundWorkerPool().WaitUntilIdle();
        for (Cabinet* cabinet : {&host, &guest})
            PlayFrame(cabinet->parts, *cabinet->made.chart, *cabinet->sequence);
        toGuest.Carry(frame);
        toHost.Carry(frame);
    }
    // Of each turn: the lost player's score, EX score, entries and status, and every player's points.
    using Turn = std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::vector<std::int32_t>>;
    const auto turnsOn = [&](const Cabinet& cabinet) {
        const MatchingScoreCollector& collector = cabinet.sequence->GetCollector();
        std::vector<Turn> turns;
        for (std::int32_t turn = 1; turn <= kTurnsDecided; ++turn) {
            const MatchingScoreCollector::TurnRecord& bot = collector.GetRecords(kLost)[turn];
            std::vector<std::int32_t> points;
            for (const std::int32_t player : {0, 1, kLost})
                points.push_back(collector.GetRecords(player)[turn].points);
            turns.emplace_back(bot.score, bot.exScore, bot.entryCount, bot.status, points);
        }
        return turns;
    };
    const std::vector<Turn> onHost = turnsOn(host);
    ASSERT_EQ(onHost.size(), static_cast<std::size_t>(kTurnsDecided));
    EXPECT_EQ(onHost, turnsOn(guest));
    const MatchingScoreCollector& collector = host.sequence->GetCollector();
    EXPECT_EQ(collector.GetRecords(0)[kTurnsDecided].score, 10000000);
    EXPECT_EQ(collector.GetRecords(1)[kTurnsDecided].score, 0);
    EXPECT_GT(collector.GetTotalPoints(kLost), 0);
}

// Once a rival has left, the cabinets that stay still tell each other the cards they choose and the kastro levels they
// spend, and each waits for the choice of a player still linked: only for one who has left is the first card of its
// hand played. Had they stopped, each would play its own choices where the others played first cards, and decide each
// turn on which they spent kastro with its own level alone.
TEST_F(MegamixSequenceTest, ThoseWhoStayTellEachOtherTheirChoicesAndLevelsOnceARivalHasLeft) {
    constexpr std::int32_t kOwn = 1;
    constexpr std::int32_t kLinked = 0;
    constexpr std::int32_t kLeft = 3;
    MegamixBattleParam param = ThreePlayers();
    param.decks[kLeft] = param.decks[0];
    param.ownPlayerId = kOwn;
    param.turnOrder = {{0, kOwn}, {1, kLinked}};
    CBaseMatchingInfo matching;
    for (const std::int32_t player : {0, 1, 2})
        matching.members[static_cast<std::uint32_t>(player)].joined = true;
    const auto link = std::make_shared<LoopbackLink>();
    link->matching = &matching;
    const auto sequence = Make(param, link);
    ASSERT_EQ(sequence->GetTurnOrder()[0], kOwn);
    ASSERT_EQ(sequence->GetTurnOrder()[1], kLinked);

    // The own choice of the first turn goes out; the linked player's of the second has not come, long after its
    // hand-over.
    RunToEnd(*sequence, 2);
    RunToEnd(*sequence, 3, {}, 2000);
    ASSERT_EQ(m_chart->GetLastSegmentIndex(), 2u);
    EXPECT_GT(m_parts.gameClock->GetTime(), m_chart->FindSegment(2)->end);
    EXPECT_EQ(sequence->GetHand(kLinked).size(), 5u);
    ASSERT_EQ(link->sent[kMegamixCardMessage].size(), 1u);
    const auto own = platform::FromWire<MegamixCardMessage>(link->sent[kMegamixCardMessage][0]);
    EXPECT_EQ(own.player, kOwn);
    EXPECT_EQ(own.handIndex, 0) << "the player chose nothing, and the first card is played";
    ASSERT_FALSE(link->sent[kMegamixTurnMessage].empty());
    EXPECT_EQ(platform::FromWire<MegamixTurnMessage>(link->sent[kMegamixTurnMessage].back()).segment, 2);

    // Its choice, the third card, is the one played.
    link->Inject(kMegamixCardMessage, platform::ToWire(MegamixCardMessage{kLinked, 2}));
    RunToEnd(*sequence, 3, {}, 2000);
    EXPECT_EQ(m_chart->GetLastSegmentIndex(), 3u);
    EXPECT_EQ(sequence->GetHand(kLinked), (std::vector<CardKey>{{87, 1}, {90, 1}, {87, 1}, {90, 1}}));
}

// The choice that a player sent before it left may come in the very frame in which its hand-over passes: that card is
// played, as on the cabinets that had it a frame before, and the first card of the hand is not played beside it.
TEST_F(MegamixSequenceTest, ALostPlayersChoiceThatComesAsItsHandOverPassesIsTheOnlyCardPlayed) {
    constexpr std::int32_t kLeft = 1;
    MegamixBattleParam param = ThreePlayers();
    param.turnOrder = {{0, kLeft}, {1, 0}};
    CBaseMatchingInfo matching;
    for (const std::int32_t player : {0, 2})
        matching.members[static_cast<std::uint32_t>(player)].joined = true;
    const auto link = std::make_shared<LoopbackLink>();
    link->matching = &matching;
    const auto sequence = Make(param, link);
    ASSERT_EQ(sequence->GetTurnOrder()[0], kLeft);
    const std::vector<CardKey> hand = sequence->GetHand(kLeft);
    const float handOver = m_chart->FindSegment(1)->handOver;
    bool sent = false;
    RunToEnd(*sequence, 2, [&] {
        // The frame about to be played is the first past the hand-over.
        if (!sent && m_parts.gameClock->GetTime() + 0.25f > handOver) {
            link->Inject(kMegamixCardMessage, platform::ToWire(MegamixCardMessage{kLeft, 2}));
            sent = true;
        }
    });
    ASSERT_EQ(m_chart->GetLastSegmentIndex(), 2u);
    EXPECT_EQ(m_chart->FindSegment(2)->card, hand[2]);
    EXPECT_EQ(sequence->GetHand(kLeft), (std::vector<CardKey>{hand[0], hand[1], hand[3], hand[4]}));
    // Nothing else was queued for the turn: the next piece waits for the next owner's choice.
    RunToEnd(*sequence, 3, {}, 40);
    EXPECT_EQ(m_chart->GetLastSegmentIndex(), 2u);
}

// A battle whose decks are all missing has nobody to choose: it still starts, and no turn is anybody's.
// A deck short of a card for each of its player's five turns holds nobody up: once a hand is empty, its player's
// turns play a bridge, the own player's as those of the computer's players, and the battle runs on to its closing card.
TEST_F(MegamixSequenceTest, APlayerWhoseHandIsEmptyPlaysABridgeOnItsTurn) {
    MegamixBattleParam param = ThreePlayers();
    param.decks[0] = {{87, 1}, {90, 1}, {272, 1}};
    param.decks[2] = {{87, 1}};
    const std::map<std::int32_t, std::size_t> deckSizes = {{0, 3}, {1, 5}, {2, 1}};
    const auto sequence = Make(param);
    const std::uint32_t end = sequence->GetTurns().GetEndSegment();
    RunToEnd(*sequence, std::nullopt, {}, 20000);
    ASSERT_EQ(m_chart->GetLastSegmentIndex(), end);

    // The owner of each turn segment chooses the card of the piece after it.
    std::map<std::int32_t, std::size_t> turns;
    for (std::uint32_t segment = 1; segment < sequence->GetTurns().GetFinalSegment(); ++segment) {
        const std::int32_t owner = sequence->GetTurnOrder()[(segment - 1) % 3];
        const bool emptyHand = turns[owner]++ >= deckSizes.at(owner);
        EXPECT_EQ(m_chart->FindSegment(segment + 1)->card.musicId == kBridgeMusicId, emptyHand)
            << "piece " << segment + 1 << " of player " << owner;
    }
    EXPECT_EQ(m_events->loadedBy.size(), end);
}

TEST_F(MegamixSequenceTest, ABattleWithoutDecksStartsWithoutOwners) {
    MegamixBattleParam param = ThreePlayers();
    param.decks.clear();
    const auto sequence = Make(param);
    EXPECT_TRUE(sequence->GetTurnOrder().empty());
    EXPECT_EQ(m_chart->GetLastSegmentIndex(), 1u);
    EXPECT_FALSE(sequence->MaySelect());
}

TEST_F(MegamixSequenceTest, AnOrderThatNamesAPlayerTwiceOrAStrangerListsEachPlayerOnce) {
    MegamixBattleParam param = ThreePlayers();
    param.turnOrder = {{0, 1}, {1, 1}, {2, 7}};
    EXPECT_EQ(Make(param)->GetTurnOrder(), (std::vector<std::int32_t>{1, 0, 2}));
}

TEST_F(MegamixSequenceTest, AloneThePlayerHasFiveTurnsAndTheFirstChoice) {
    MegamixBattleParam param = ThreePlayers();
    param.decks.erase(1);
    param.decks.erase(2);
    param.turnOrder.clear();
    const auto sequence = Make(param);
    EXPECT_EQ(sequence->GetTurnOrder(), (std::vector<std::int32_t>{0}));
    EXPECT_EQ(sequence->GetTurns().GetEndSegment(), 7u);
    EXPECT_TRUE(sequence->MaySelect());
}

// With the buttons chosen for it, a button pressed in the closing window chooses the card of its place in the hand;
// the last choice is shown and played. Once it is played the player chooses no more until the next turn: a button
// pressed then is neither shown nor kept for it, which plays the first card of the hand.
TEST_F(MegamixSequenceTest, AButtonInTheClosingWindowChoosesTheCardPlayedAndNoneOnceItIsPlayed) {
    IoRig cabinet;
    MegamixBattleParam param = ThreePlayers();
    param.decks.erase(1);
    param.decks.erase(2);
    param.turnOrder.clear();
    param.selectByButtons = true;
    const auto sequence = Make(param);
    const std::vector<CardKey> hand = sequence->GetHand(0);
    ASSERT_EQ(hand.size(), 5u);
    ASSERT_NE(hand[2], hand[0]);
    // BT-A is held down for one frame of the closing window, then BT-C for the next.
    std::optional<cabinet::Button> held;
    const auto press = [&](cabinet::Button button, bool when) {
        if (held)
            cabinet::SetButton(*held, false);
        held.reset();
        if (when) {
            held = button;
            cabinet::SetButton(button, true);
        }
        cabinet.RunFrames(1);
    };
    int presses = 0;
    RunToEnd(*sequence, 2, [&] {
        const bool now = presses < 2 && m_chart->IsInClosingWindow();
        press(presses == 0 ? cabinet::Button::BtA : cabinet::Button::BtC, now);
        presses += now ? 1 : 0;
    });
    ASSERT_EQ(presses, 2);
    ASSERT_EQ(m_chart->GetLastSegmentIndex(), 2u);
    EXPECT_EQ(m_events->selections, (std::vector<std::optional<std::int32_t>>{0, 2}));
    EXPECT_EQ(m_chart->FindSegment(2)->card, hand[2]);
    const std::vector<CardKey> left{hand[0], hand[1], hand[3], hand[4]};
    EXPECT_EQ(sequence->GetHand(0), left);
    EXPECT_FALSE(sequence->MaySelect()) << "the card of the turn is played";

    // BT-D pressed in what is left of the closing window, before the next turn.
    bool late = false;
    RunToEnd(*sequence, 3, [&] {
        const bool now = m_chart->GetCurrentIndex() == 1 && m_chart->IsInClosingWindow();
        late = late || now;
        press(cabinet::Button::BtD, now && !held);
    });
    ASSERT_TRUE(late);
    ASSERT_EQ(m_chart->GetLastSegmentIndex(), 3u);
    EXPECT_EQ(m_events->selections.size(), 2u);
    ASSERT_NE(left[3], left[0]);
    EXPECT_EQ(m_chart->FindSegment(3)->card, left[0]);
}

// Five seconds after every turn is decided the chat opens: a button sends the stamp of its slot in the FX-L bank
// while FX-L is held, in the FX-R bank while FX-R alone is, and its emotion when no FX is held or its slot is empty.
TEST_F(MegamixSequenceTest, TheChatSendsTheStampOfTheHeldBanksSlotOrElseTheButtonsEmotion) {
    const test::LogCapture log;
    constexpr int kLeftStamp = 3;
    constexpr int kRightStamp = 7;
    const test::Sandbox sandbox;
    sandbox.Put("/data/others/chat_stamp.xml",
                test::Xml("chat_stamp_data", {{"info", test::Xml({{"id", kLeftStamp}, {"filename", "wave"}})},
                                              {"info", test::Xml({{"id", kRightStamp}, {"filename", "wave"}})}}));
    // The chat-stamp table is read from the sandbox's data.
    struct Registry {
        Registry() {
            gamedata::ForgetDataTables();
            CreateGameDataRegistry();
        }
        ~Registry() { gamedata::DestroyGameDataRegistry(); }
    } const registry;
    MegamixBattleParam param = ThreePlayers();
    // BT-B's slots: 1 of the FX-L bank and 5 of the FX-R bank; BT-C's are empty.
    param.desc.stampPalettes = {{0, {{2, kLeftStamp}}}, {1, {{2, kRightStamp}}}};
    const auto link = std::make_shared<LoopbackLink>();
    link->open = false;
    const auto sequence = Make(param, link);
    RunToEnd(*sequence);
    for (int i = 0; i < 10000 && !sequence->GetChatDeadline(); ++i)
        PlayFrame(m_parts, *m_chart, *sequence);
    ASSERT_TRUE(sequence->GetChatDeadline());
    // The cabinet's clock, which starts from 0, runs on to the deadline.
    IoRig cabinet;
    while (zel_time_tick_msec() / 1000 <= *sequence->GetChatDeadline())
        cabinet.RunFrames(60);
    const auto frame = [&] {
        cabinet.RunFrames(1);
        PlayFrame(m_parts, *m_chart, *sequence);
    };
    frame();

    using cabinet::Button;
    struct Case {
        std::vector<Button> held;
        Button pressed;
        std::int8_t emotion;
        std::int16_t stamp;
    };
    const Case cases[] = {
        {{Button::FxL}, Button::BtB, -1, kLeftStamp},
        {{Button::FxR}, Button::BtB, -1, kRightStamp},
        {{Button::FxL, Button::FxR}, Button::BtB, -1, kLeftStamp},
        {{}, Button::BtB, 1, 0},
        {{Button::FxL}, Button::BtC, 2, 0},
        {{}, Button::BtD, 3, 0},
    };
    std::vector<std::string>& sent = link->sent[kMegamixChatMessage];
    for (const Case& test : cases) {
        for (const Button button : test.held)
            cabinet::SetButton(button, true);
        frame();
        sent.clear();
        cabinet::SetButton(test.pressed, true);
        frame();
        for (const Button button : {Button::FxL, Button::FxR, test.pressed})
            cabinet::SetButton(button, false);
        frame();
        ASSERT_EQ(sent.size(), 1u) << static_cast<int>(test.pressed);
        const auto message = platform::FromWire<MegamixChatMessage>(sent.front());
        EXPECT_EQ(message.player, 0);
        EXPECT_EQ(message.emotion, test.emotion) << static_cast<int>(test.pressed) << " " << test.held.size();
        EXPECT_EQ(message.stamp, test.stamp) << static_cast<int>(test.pressed) << " " << test.held.size();
    }

    // Of what the others send, one a frame is shown: a stranger's, or an emotion that does not exist, is logged with
    // its sender and contents as it is left out; the own cabinet's echo is dropped without a word.
    const MegamixChatMessage refused[] = {{7, 1, 0}, {1, 4, 0}, {2, -2, 0}};
    for (const MegamixChatMessage& message : refused)
        link->Inject(kMegamixChatMessage, platform::ToWire(message));
    link->Inject(kMegamixChatMessage, platform::ToWire(MegamixChatMessage{0, 1, 0}));
    link->Inject(kMegamixChatMessage, platform::ToWire(MegamixChatMessage{2, 3, 0}));
    for (std::size_t i = 0; i < std::size(refused) + 2; ++i)
        frame();
    EXPECT_EQ(m_events->othersEmotions, (std::vector<std::pair<std::int32_t, std::int32_t>>{{2, 3}}));
    for (const MegamixChatMessage& message : refused) {
        const std::string line = FormatString("A chat from player %d with emotion %d and stamp %d is left out",
                                              message.player, message.emotion, message.stamp);
        EXPECT_EQ(log.Count(line), 1) << line;
    }
    EXPECT_EQ(log.Count("A chat from player"), static_cast<int>(std::size(refused)));
}

// Offline, the computer's players draw their hands in a shuffled order; the player's own stays as dealt. The opening
// is the last card of the hand of the last player in the order.
TEST_F(MegamixSequenceTest, OfflineTheOtherHandsAreShuffledAfterTheOpeningIsChosen) {
    MegamixBattleParam param = ThreePlayers();
    param.decks[1] = {{87, 1}, {90, 1}, {87, 1}, {90, 1}, {272, 1}};
    const auto sequence = Make(param);
    ASSERT_FALSE(m_conductor->thrown.empty());
    EXPECT_EQ(m_conductor->thrown[0].kind, CardKind::Start);
    EXPECT_EQ(m_conductor->thrown[0].musicId, 272u);
    // Its piece is read from the generated chart.
    const MegamixSegment* opening = m_chart->FindSegment(1);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->card, (CardKey{272, 1}));
    EXPECT_FLOAT_EQ(opening->bpm, 120.0f);
    EXPECT_EQ(sequence->GetHand(0), param.decks[0]);
    EXPECT_FALSE(sequence->MaySelect());
    bool anyShuffled = false;
    for (const std::uint32_t player : {1u, 2u}) {
        const std::vector<CardKey>& hand = sequence->GetHand(static_cast<std::int32_t>(player));
        EXPECT_TRUE(std::ranges::is_permutation(hand, param.decks[player])) << player;
        anyShuffled = anyShuffled || hand != param.decks[player];
    }
    EXPECT_TRUE(anyShuffled);
}

// Start cards open the battle, unless one of them is not in the catalogue: both are then chosen from the hands.
TEST_F(MegamixSequenceTest, StartCardsOpenTheBattleUnlessOneIsMissing) {
    const struct {
        CardKey closing;
        std::uint32_t openingMusic;
    } cases[] = {{{90, 1}, 87}, {{999, 1}, 272}};
    for (const auto& c : cases) {
        m_conductor = std::make_shared<RecordingConductor>();
        MegamixBattleParam param = ThreePlayers();
        param.decks[1] = {{87, 1}, {90, 1}, {87, 1}, {90, 1}, {272, 1}};
        param.startCards = {{{87, 1}, c.closing}};
        Make(param);
        ASSERT_FALSE(m_conductor->thrown.empty());
        EXPECT_EQ(m_conductor->thrown[0].musicId, c.openingMusic) << c.closing.musicId;
    }
}

// The owner's first four cards are prepared as they would be drawn, without drawing them: the same music twice gives
// its first phrase twice. A chart without a deck of its phrases plays a bridge.
TEST_F(MegamixSequenceTest, CandidatesArePeekedFromTheDecks) {
    MegamixBattleParam param = ThreePlayers();
    param.ownPlayerId = 2;
    param.decks[2] = {{87, 1}, {999, 1}, {272, 1}, {87, 1}, {90, 1}};
    const auto sequence = Make(param);
    EXPECT_TRUE(sequence->MaySelect());
    ASSERT_EQ(m_conductor->reserved.size(), 4u);
    for (const Battle::Cards& group : m_conductor->reserved)
        EXPECT_EQ(group.size(), 3u);
    EXPECT_EQ(m_conductor->reserved[0][0].musicId, 87u);
    EXPECT_EQ(m_conductor->reserved[0][0].chain.firstPhraseIndex, 1);
    EXPECT_EQ(m_conductor->reserved[3][0], m_conductor->reserved[0][0]);
    const auto bridges = MegamixCardPools(m_conductor->GetCards()).GetBridges(0);
    ASSERT_TRUE(bridges);
    EXPECT_EQ(m_conductor->reserved[1][0], bridges->first);
}

TEST_F(MegamixSequenceTest, AGeneratorWithoutBridgesPlaysTheOpeningAloneAndPreparesNothing) {
    m_conductor = std::make_shared<RecordingConductor>(std::set<CardKind>{}, false);
    const auto sequence = Make(ThreePlayers());
    ASSERT_EQ(m_conductor->thrown.size(), 1u);
    EXPECT_EQ(m_conductor->thrown[0].kind, CardKind::Start);
    EXPECT_EQ(sequence->GetCandidateCount(), 0u);
}

TEST_F(MegamixSequenceTest, AGeneratorWithoutAnOpeningOrAClosingSaysSo) {
    const struct {
        CardKind leftOut;
        const char* warning;
    } cases[] = {{CardKind::Ending, "no closing card"}, {CardKind::Start, "no opening card"}};
    for (const auto& c : cases) {
        const test::LogCapture log;
        m_conductor = std::make_shared<RecordingConductor>(std::set{c.leftOut});
        Make(ThreePlayers());
        EXPECT_TRUE(log.Contains(c.warning)) << c.warning;
    }
}

}  // namespace
}  // namespace Game
