#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/core/events/chart_events.h"
#include "game/core/events/play_events.h"
#include "game/core/time/game_timer.h"
#include "game/world/megamix/megamix_battle_world.h"
#include "game/world/megamix/megamix_fumen.h"
#include "game/world/megamix/megamix_messages.h"
#include "game/world/megamix/turn_sequence.h"
#include "gamedata/battle/battle_progress_data.h"
#include "gamedata/battle/matching_mode.h"
#include "gamedata/battle/megamix_progress.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/stage/stage_result_game_data.h"
#include "host/cabinet/cabinet.h"
#include "network/peer/matching_info.h"
#include "network/peer/network_system.h"
#include "platform/text/format.h"
#include "tests/source/game/world/recording_conductor.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/io_rig.h"
#include "ui/profile/skill_panel.h"

namespace Game {
namespace {

using fixture::RecordingConductor;

constexpr int kFramesPerSecond = 60;
/// The intro's tail after the ready animation, and the outro of a battle without a session and with one, as players
/// see them. START cuts an outro short only after the first's length.
constexpr int kIntroTailMs = 1500;
constexpr int kOutroMs = 7000;
constexpr int kSessionOutroMs = 9000;
constexpr int kSyncLimitFrames = 14400;
constexpr int kAnHour = 60 * 60 * kFramesPerSecond;
/// Slam spins: to the knob points a triple spin counts three slams, a swing of either length half of one, and a slam
/// without a spin none.
constexpr std::int32_t kNoSpin = 0;
constexpr std::int32_t kPlainSlam = 1;
constexpr std::int32_t kTripleSpin = 4;
constexpr std::int32_t kSwing = 5;
constexpr std::int32_t kShortSwing = 7;

/// What the HUD does with the intro: it ends its ready animation at once, as soon as the world asks for it.
class ReadyAtOnce final : public IEventProcessor<FumenEvent> {
public:
    void Process(const std::vector<FumenEvent>& batch) override {
        for (const FumenEvent& event : batch) {
            if (const auto* start = event.As<Event::GameStart>()) {
                ++starts;
                start->onReadyEnd();
            }
            if (const auto* stamp = event.As<Event::ResultStamp>();
                stamp && stamp->type == Event::ResultStamp::Type::Finish && stamp->shown)
                ++finishStamps;
        }
    }

    int starts = 0;
    int finishStamps = 0;  ///< Shown.
};

int ToMs(int frames) {
    return frames * 1000 / kFramesPerSecond;
}

/// The frame, counted from the world's first update, at which each phase of the battle was first seen.
struct Phases {
    std::optional<int> intro;
    std::optional<int> play;
    std::optional<int> outro;
    std::optional<int> finished;
    /// As the outro began: the closing piece is in the chart, and the chart has been played to its end.
    bool playedToTheEnd = false;
    /// The world let its result be committed before it had finished.
    bool committedEarly = false;
};

/// The session's end of the links as the test holds it: open and connected until the test says otherwise, its
/// synchronisation done when the test lets it end. The rivals say nothing: once they have left, bots play for them.
class SessionLink final : public MegamixLink {
public:
    bool IsSessionOpen() const override { return open; }
    bool IsLocalSession() const override { return open; }
    bool IsConnected() const override { return connected; }
    void StartSync(int limitFrames) override { syncLimits.push_back(limitFrames); }
    bool IsSyncDone() const override { return syncDone; }
    void SendToAll(network::P2PMessage, std::string_view) override {}
    void SendToHost(network::P2PMessage, std::string_view) override {}
    std::optional<std::string> Receive(network::P2PMessage) override { return std::nullopt; }
    void Inject(network::P2PMessage, std::string_view) override {}
    void Clear(network::P2PMessage) override {}

    bool open = true;
    bool connected = true;
    bool syncDone = false;
    std::vector<int> syncLimits;
};

MegamixBattleParam ThreePlayers() {
    MegamixBattleParam param;
    param.seed = 1259;
    param.ownPlayerId = 0;
    for (std::uint32_t player = 0; player < 3; ++player)
        param.decks[player] = {{87, 1}, {90, 1}, {272, 1}, {87, 1}, {90, 1}};
    param.turnOrder = {{0, 2}, {1, 0}};
    return param;
}

/// A battle world on the stepped clock whose generator answers at once, loaded as the load thread would, without its
/// views: its phases run as they do in a shop, a frame every sixtieth of a second.
class MegamixWorld : public test::GameDataTest {
protected:
    MegamixWorld() { Boot(); }

    /// What the test does in a frame before the world's update, with the phases seen so far.
    using Script = std::function<void(int frame, const Phases&)>;

    /// START is tapped a second into the outro, as a player who would rather go on, and at each of `laterTaps`
    /// milliseconds into it. Without a link the battle has no session.
    Phases Run(std::shared_ptr<RecordingConductor> conductor, int maxFrames,
               std::shared_ptr<MegamixLink> link = nullptr, const Script& script = {},
               std::vector<int> laterTaps = {}) {
        // Without a session the matching may still hold a rival of a search that found nobody else.
        gamedata::PlayerDisplayData rival;
        rival.present = true;
        rival.name = "RIVAL";
        m_leftOver.SetMemberRecord(1, rival);
        if (!link)
            link = std::make_shared<MegamixLink>();
        link->matching = &m_leftOver;
        m_world.reset();
        m_events = std::make_shared<ReadyAtOnce>();
        m_world = std::make_unique<MegamixBattleWorld>(ThreePlayers(), link, std::move(conductor));
        MegamixBattleWorld& world = *m_world;
        world.ThreadLoad();
        world.GetParts().fumenEvents->AddHandler(m_events);
        laterTaps.push_back(ToMs(kFramesPerSecond));
        Phases phases;
        for (int frame = 0; frame < maxFrames && !phases.finished; ++frame) {
            if (script)
                script(frame, phases);
            m_cabinet.RunFrames(1);
            world.Update();
            if (m_events->starts > 0 && !phases.intro)
                phases.intro = frame;
            if (!world.GetParts().gameClock->IsStopped() && !phases.play)
                phases.play = frame;
            phases.committedEarly |= !world.IsFinished() && world.CommitResult();
            if (m_events->finishStamps > 0 && !phases.outro) {
                phases.outro = frame;
                const MegamixBattleFumen& chart = world.GetChart();
                phases.playedToTheEnd =
                    chart.GetLastSegmentIndex() == world.GetSequence()->GetTurns().GetEndSegment() &&
                    chart.IsPlayFinished();
            }
            if (world.IsFinished())
                phases.finished = frame;
            const bool tap = phases.outro && std::ranges::count(laterTaps, ToMs(frame - *phases.outro)) > 0;
            cabinet::SetButton(cabinet::Button::Start, tap);
        }
        return phases;
    }

    /// Every member of the battle has joined the session's matching.
    void JoinEverybody() {
        for (std::uint32_t player = 0; player < 3; ++player)
            m_leftOver.members[player].joined = true;
    }

    IoRig m_cabinet;
    CBaseMatchingInfo m_leftOver;
    std::unique_ptr<MegamixBattleWorld> m_world;
    std::shared_ptr<ReadyAtOnce> m_events = std::make_shared<ReadyAtOnce>();
};

// The intro opens the battle and holds the clock until its tail has passed; the play runs the track to its closing
// piece; the finish stamp opens the outro, which ends the battle after its length, START or not. Each phase comes
// once, in order.
TEST_F(MegamixWorld, RunsItsIntroPlayAndOutroInTurnAndThenEnds) {
    // In the play a triple spin, a slam, a swing of each length and a slam without a spin are hit, and a triple spin is
    // missed.
    bool slammed = false;
    const auto slam = [&](int, const Phases& seen) {
        if (!seen.play || std::exchange(slammed, true))
            return;
        for (const auto& [spin, hit] : {std::pair{kTripleSpin, true},
                                        {kPlainSlam, true},
                                        {kSwing, true},
                                        {kShortSwing, true},
                                        {kNoSpin, true},
                                        {kTripleSpin, false}})
            m_world->GetParts().fumenEvents->PushEvent(Event::SlamJudged{.spinType = spin, .hit = hit});
    };
    const Phases phases = Run(std::make_shared<RecordingConductor>(), kAnHour, nullptr, slam);
    ASSERT_TRUE(phases.intro && phases.play && phases.outro && phases.finished)
        << phases.intro.has_value() << phases.play.has_value() << phases.outro.has_value()
        << phases.finished.has_value();
    EXPECT_LE(*phases.intro, 2) << "the intro follows the world's start";
    EXPECT_GE(ToMs(*phases.play - *phases.intro), kIntroTailMs);
    EXPECT_LE(ToMs(*phases.play - *phases.intro), kIntroTailMs + ToMs(10));
    EXPECT_GT(*phases.outro, *phases.play);
    EXPECT_TRUE(phases.playedToTheEnd);
    EXPECT_GE(ToMs(*phases.finished - *phases.outro), kOutroMs);
    EXPECT_LE(ToMs(*phases.finished - *phases.outro), kOutroMs + ToMs(10));
    EXPECT_EQ(m_events->starts, 1);
    EXPECT_EQ(m_events->finishStamps, 1);
    EXPECT_EQ(log.Count("The outro ended after"), 1);

    // Once finished, and only then, the battle is a stage of the generated track, with a record of each piece.
    EXPECT_FALSE(phases.committedEarly);
    ASSERT_TRUE(m_world->CommitResult());
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    ASSERT_TRUE(stage);
    EXPECT_EQ(gamedata::GetStageResults().GetStageCount(), 1);
    EXPECT_EQ(stage->musicId, gamedata::kGeneratedMusicId);
    EXPECT_TRUE(stage->generatedTrack);
    EXPECT_EQ(stage->knobPoints, 5) << "five slams hit";
    EXPECT_EQ(stage->partnerCount, 0) << "a battle without a session has no partners";
    EXPECT_EQ(GetBattleProgressData()->GetMegamixProgress()->GetTurnRecords().size(),
              m_world->GetChart().GetSegments().size());
}

// A piece whose generated chart cannot be read plays without notes, and says so; the battle goes on past it to its
// end, the opening and the closing piece alike.
TEST_F(MegamixWorld, APieceWhoseChartCannotBeReadIsPlayedWithoutNotesAndTheBattleGoesOn) {
    int unread = 0;
    for (const int piece : {1, 5, 17}) {
        const auto conductor = std::make_shared<RecordingConductor>();
        conductor->unreadable = {piece};
        const Phases phases = Run(conductor, kAnHour);
        ASSERT_TRUE(phases.finished) << piece;
        EXPECT_TRUE(phases.playedToTheEnd) << piece;
        EXPECT_EQ(log.Count("could not be read"), ++unread) << piece;
        EXPECT_TRUE(log.Contains(FormatString("Piece %d: the generated chart could not be read", piece))) << piece;
        EXPECT_EQ(m_world->GetSequence()->GetCollector().GetDecidedTurns(),
                  static_cast<std::int32_t>(m_world->GetSequence()->GetTurns().GetEndSegment()))
            << piece;
    }
}

// A generator without an opening card leaves nothing to play: the battle ends at once, with no intro and no stamp.
TEST_F(MegamixWorld, ABattleWithoutAnOpeningEndsAsItStarts) {
    const Phases phases =
        Run(std::make_shared<RecordingConductor>(std::set{fixture::CardKind::Start}), 10 * kFramesPerSecond);
    ASSERT_TRUE(phases.finished);
    EXPECT_LE(*phases.finished, 2);
    EXPECT_FALSE(phases.intro || phases.play || phases.outro);
    EXPECT_FALSE(m_world->CommitResult()) << "it leaves no result";
    EXPECT_EQ(gamedata::GetStageResults().GetStageCount(), 0);
}

// A battle of cabinets side by side reads its members from the shop's session, one over the network from the online
// session.
TEST_F(MegamixWorld, ABattleSideBySideReadsTheShopsSessionAndOneOnlineTheOnlineSession) {
    CNetworkSystem& network = network::GetNetworkSystem();
    for (const auto& [mode, shop] :
         {std::pair{ArenaMatchingMode::MegamixLocal, true}, std::pair{ArenaMatchingMode::MegamixEnjoy, false},
          std::pair{ArenaMatchingMode::MegamixRank, false}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        GetBattleProgressData()->requestedKind = mode;
        ASSERT_TRUE(GetBattleProgressData()->Start(0, 1, {0, 1, 2}, 1));
        const auto link = std::make_shared<MegamixLink>();
        MegamixBattleWorld world(ThreePlayers(), link, std::make_shared<RecordingConductor>());
        world.ThreadLoad();
        EXPECT_EQ(link->matching, shop ? &network.GetLocalInfo() : &network.GetOnlineInfo());
    }
    GetBattleProgressData()->Reset();
}

// Each player's skill panel is named by its skill level and skill name, in the first text style.
TEST_F(MegamixWorld, NamesEachPlayersSkillPanelByItsLevelAndName) {
    MegamixBattleParam param = ThreePlayers();
    param.players[0].rank = {7, 3, 1, 2};
    param.players[1].rank = {12, 9, 0, 0};
    const MegamixBattleWorld world(std::move(param), nullptr, std::make_shared<RecordingConductor>());
    EXPECT_EQ(world.ListSkillPanelNames(),
              (std::vector{ui::MakeSkillPanelName(7, 3, false), ui::MakeSkillPanelName(12, 9, false)}));
}

// In a session the play waits for every member's synchronisation, which starts as the intro ends, and the outro
// waits for the others: START a second into it does not cut it short. A rival who left during the play, for whom a
// bot then played, is still one of the result's partners.
TEST_F(MegamixWorld, InASessionThePlayWaitsForTheSynchronisationAndTheOutroForTheOthers) {
    constexpr int kHeldFrames = 2 * kFramesPerSecond;
    const auto link = std::make_shared<SessionLink>();
    JoinEverybody();
    std::optional<int> syncStarted;
    std::optional<int> syncDone;
    const Phases phases =
        Run(std::make_shared<RecordingConductor>(), kAnHour, link, [&](int frame, const Phases& seen) {
            if (!link->syncLimits.empty() && !syncStarted)
                syncStarted = frame;
            if (syncStarted && !syncDone && frame - *syncStarted == kHeldFrames) {
                link->syncDone = true;
                syncDone = frame;
            }
            if (seen.play) {
                m_leftOver.members[1].joined = false;
                m_leftOver.members[2].joined = false;
            }
        });
    ASSERT_TRUE(phases.intro && phases.play && phases.outro && phases.finished && syncDone);
    EXPECT_EQ(link->syncLimits, std::vector{kSyncLimitFrames}) << "started once, as the intro ends";
    EXPECT_GE(ToMs(*syncStarted - *phases.intro), kIntroTailMs);
    EXPECT_GE(*phases.play, *syncDone) << "the clock stays stopped until every member is ready";
    EXPECT_LE(*phases.play - *syncDone, 2);
    EXPECT_TRUE(phases.playedToTheEnd);
    EXPECT_GE(ToMs(*phases.finished - *phases.outro), kSessionOutroMs);
    EXPECT_LE(ToMs(*phases.finished - *phases.outro), kSessionOutroMs + ToMs(10));

    ASSERT_TRUE(m_world->CommitResult());
    const StageRecord* stage = gamedata::GetStageResults().GetLastStage();
    ASSERT_TRUE(stage);
    ASSERT_EQ(stage->partnerCount, 1);
    EXPECT_EQ(stage->partners[0].display.name, "RIVAL");
    EXPECT_TRUE(stage->partners[0].local);
}

// START cuts a session's outro short once the outro of a battle alone has passed; a session lost during the play no
// longer waits for the others; a connection lost while the members synchronise ends the wait.
TEST_F(MegamixWorld, ASessionsOutroEndsAtSTARTAfterItsFirstSevenSecondsOrAfterThemOnceTheSessionIsLost) {
    struct Case {
        const char* name;
        std::vector<int> laterTaps;
        bool sessionLost;
        int outroMs;
    };
    for (const Case& test : {Case{"START at 8 s", {8000}, false, 8000},
                             Case{"START at 6 s and the session lost in the play", {6000}, true, kOutroMs}}) {
        SCOPED_TRACE(test.name);
        const auto link = std::make_shared<SessionLink>();
        JoinEverybody();
        // The members are ready at once; or the connection drops while they synchronise, before any is ready.
        std::optional<int> syncStarted;
        const auto script = [&](int frame, const Phases& seen) {
            if (!link->syncLimits.empty() && !syncStarted) {
                syncStarted = frame;
                link->syncDone = !test.sessionLost;
                link->connected = !test.sessionLost;
            }
            if (seen.play) {
                m_leftOver.members[1].joined = false;
                m_leftOver.members[2].joined = false;
                link->open = !test.sessionLost;
            }
        };
        const Phases phases = Run(std::make_shared<RecordingConductor>(), kAnHour, link, script, test.laterTaps);
        ASSERT_TRUE(phases.intro && phases.play && phases.outro && phases.finished && syncStarted);
        EXPECT_LE(*phases.play - *syncStarted, 2);
        EXPECT_TRUE(phases.playedToTheEnd);
        EXPECT_GE(ToMs(*phases.finished - *phases.outro), test.outroMs);
        EXPECT_LE(ToMs(*phases.finished - *phases.outro), test.outroMs + ToMs(10));
    }
}

}  // namespace
}  // namespace Game
