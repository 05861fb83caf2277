#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/frame_time.h"
#include "host/cabinet/cabinet.h"
#include "host/zel/net_info.h"
#include "host/zel/time.h"
#include "network/peer/network_system.h"
#include "platform/wire.h"
#include "scene/arena/matchmake_component.h"
#include "scene/arena/matchmake_rules.h"
#include "tests/support/io_rig.h"
#include "tests/support/package_stage.h"
#include "tests/support/peer_lobby.h"

// The match-make screens of three cabinets in one online session, with their real layouts: what one cabinet's
// players mark and vote reaches the others, and a silent cabinet holds nobody longer than the wait.

namespace Arena {
namespace {

constexpr int kCabinets = 3;
constexpr int kMostFrames = 120 * 60;
constexpr std::uint32_t kPoint = static_cast<std::uint32_t>(MatchRule::Point);
constexpr std::uint32_t kScore = static_cast<std::uint32_t>(MatchRule::Score);

struct Cabinet {
    explicit Cabinet(test::Lobby& lobby) : network(std::make_unique<test::LobbyService>(lobby)) {}

    gamedata::PlayerDisplayData own{.present = true};
    CNetworkSystem network;
    std::unique_ptr<ArenaMatchMakeComponent> screen;
    /// A cabinet whose screen has stopped running, as one that hangs or has gone.
    bool silent = false;
};

class MatchMakeSession : public test::PackageStage {
protected:
    void SetUp() override {
        PackageStage::SetUp();
        LoadPackages({});
        if (HasFatalFailure())
            return;
        rig.emplace();
        for (int index = 0; index < kCabinets; ++index)
            cabinets.push_back(std::make_unique<Cabinet>(lobby));
        FormSession();
    }

    void TearDown() override {
        cabinets.clear();
        rig.reset();
        zel::SetOwnAddress(std::nullopt);
        PackageStage::TearDown();
    }

    void Step() {
        rig->RunFrames();
        framework::MeasureFrameDelta();
        for (std::size_t index = 0; index < cabinets.size(); ++index) {
            zel::SetOwnAddress(zel::PrivateAddress(static_cast<std::uint8_t>(10 + index)));
            cabinets[index]->network.Update();
            if (cabinets[index]->screen && !cabinets[index]->silent)
                cabinets[index]->screen->Update();
        }
        Advance();
    }

    /// The frames that it took, or -1.
    int RunUntil(const std::function<bool()>& done, int limit = kMostFrames) {
        for (int frames = 0; frames < limit; ++frames) {
            if (done())
                return frames;
            Step();
        }
        return -1;
    }

    bool All(const std::function<bool(Cabinet&)>& holds) const {
        return std::ranges::all_of(cabinets, [&](const auto& c) { return holds(*c); });
    }

    /// The first cabinet hosts; the session holds all three and is closed, as the search leaves it.
    void FormSession() {
        for (std::size_t index = 0; index < cabinets.size(); ++index) {
            zel::SetOwnAddress(zel::PrivateAddress(static_cast<std::uint8_t>(10 + index)));
            cabinets[index]->network.StartOnlineMatching(cabinets[index]->own, 87, 45, kCabinets, false,
                                                         CNetworkSystem::kNoEntryKind);
        }
        ASSERT_GE(RunUntil([&] { return All([](Cabinet& c) { return c.network.GetOnlineInfo().memberCount == 3; }); }),
                  0);
        for (auto& cabinet : cabinets)
            cabinet->network.CloseRecruitment();
        ASSERT_GE(RunUntil([&] {
                      return All([](Cabinet& c) {
                          return c.network.GetOnlineMatchingState() == network::MatchingState::Complete;
                      });
                  }),
                  0);
        for (int index = 0; index < kCabinets; ++index)
            ASSERT_EQ(cabinets[index]->network.GetOnlineInfo().peerId, static_cast<network::PeerId>(index));
    }

    /// Every screen searches with the rule its player chose, and exchanges the players' marks.
    void ShowScreens(const std::vector<std::uint32_t>& rules, bool unranked = false) {
        for (std::size_t index = 0; index < cabinets.size(); ++index) {
            Cabinet& cabinet = *cabinets[index];
            cabinet.screen = std::make_unique<ArenaMatchMakeComponent>(ArenaMatchMakeViewParams{}, cabinet.network);
            cabinet.screen->ShowSearch(&cabinet.network.GetOnlineInfo(), true, unranked, rules[index],
                                       SearchKind::Arena);
            cabinet.screen->StartStatusExchange();
        }
        Step();
    }

    /// A status as a guest's cabinet sends it to the host, or the host's table to a guest.
    static void Deliver(Cabinet& to, int seat, const MatchMakeStatusRecord& record) {
        const MatchMakeStatusMessage message{static_cast<std::uint16_t>(seat), record};
        to.network.GetInbox().Push(network::P2PMessage::MatchMakeStatus, static_cast<network::PeerId>(seat),
                                   platform::ToWire(message));
    }
    static void DeliverTable(Cabinet& to, const MatchMakeStatusTable& table) {
        to.network.GetInbox().Push(network::P2PMessage::MatchMakeStatusTable, network::kHostPeer,
                                   platform::ToWire(table));
    }

    /// Runs `ms` of frames.
    void RunFor(std::uint32_t ms) {
        for (std::uint32_t frame = 0; frame * 1000 < ms * 60; ++frame)
            Step();
    }

    /// The buttons, which the three cabinets share.
    std::optional<IoRig> rig;
    test::Lobby lobby;
    std::vector<std::unique_ptr<Cabinet>> cabinets;
};

constexpr std::uint32_t kLaterThanAny = 1'000'000;
constexpr std::uint32_t kDecidedWithin = 1000;
constexpr std::uint32_t kFrameMs = 17;
/// A decided vote waits for the pause of a second, then shows its result for three.
constexpr std::uint32_t kResultShownFor = 4000;
constexpr std::uint32_t kFinishesWithin = 200;

TEST_F(MatchMakeSession, TheVoteOfTheMostDecidesOnEveryCabinet) {
    const struct {
        std::vector<std::uint32_t> rules;
        std::uint32_t decided;
    } cases[] = {
        {{kPoint, kScore, kScore}, kScore},  // the host is outvoted
        {{kScore, kPoint, kPoint}, kPoint},
        {{kScore, kScore, kPoint}, kScore},  // the last guest takes the host's answer, not its own vote
    };
    for (const auto& c : cases) {
        ShowScreens(c.rules);
        for (auto& cabinet : cabinets)
            cabinet->screen->StartRuleVote();
        Step();
        // With every vote in, nobody waits for a missing one; the result is shown before the screen goes on.
        RunFor(kDecidedWithin);
        for (int index = 0; index < kCabinets; ++index) {
            EXPECT_EQ(cabinets[index]->screen->GetVoteResult(), c.decided) << "cabinet " << index;
            EXPECT_FALSE(cabinets[index]->screen->IsVoteFinished()) << "cabinet " << index;
        }
        RunFor(kResultShownFor - kDecidedWithin - kFrameMs);
        EXPECT_FALSE(cabinets[0]->screen->IsVoteFinished());
        RunFor(kFinishesWithin);
        for (int index = 0; index < kCabinets; ++index) {
            EXPECT_TRUE(cabinets[index]->screen->IsVoteFinished()) << "cabinet " << index;
            EXPECT_EQ(cabinets[index]->screen->GetVoteResult(), c.decided) << "cabinet " << index;
        }
    }
}

// A host whose guest never votes decides with the votes that came once the wait is over, and not before; a guest
// whose host never answers plays its own rule after the same wait.
TEST_F(MatchMakeSession, ASilentCabinetHoldsTheVoteOnlyForTheWait) {
    constexpr std::uint32_t kWait = ArenaMatchMakeComponent::kVoteWaitMs;
    ShowScreens({kPoint, kPoint, kScore});
    cabinets[2]->silent = true;
    cabinets[0]->screen->StartRuleVote();
    cabinets[1]->screen->StartRuleVote();
    RunFor(kWait - 500);
    EXPECT_FALSE(cabinets[0]->screen->GetVoteResult());
    EXPECT_FALSE(cabinets[1]->screen->GetVoteResult());
    RunFor(1000);
    EXPECT_EQ(cabinets[0]->screen->GetVoteResult(), kPoint);
    ASSERT_GE(RunUntil([&] { return cabinets[1]->screen->IsVoteFinished(); }), 0);
    EXPECT_EQ(cabinets[1]->screen->GetVoteResult(), kPoint);

    ShowScreens({kPoint, kScore, kScore});
    cabinets[0]->silent = true;
    cabinets[2]->silent = false;
    cabinets[1]->screen->StartRuleVote();
    RunFor(kWait - 500);
    EXPECT_FALSE(cabinets[1]->screen->GetVoteResult());
    RunFor(1000);
    EXPECT_EQ(cabinets[1]->screen->GetVoteResult(), kScore);
}

// The host takes each guest's mark at the seat that the guest's message names, and only a later one than it holds;
// it passes them on, and every cabinet reads its own seat from its own player alone. Unranked, as here, the others'
// marks count as a ranked search's do.
TEST_F(MatchMakeSession, SkipMarksReachEveryCabinetAtTheirSeat) {
    ShowScreens({kPoint, kPoint, kPoint}, true);
    Cabinet& host = *cabinets[0];
    Cabinet& first = *cabinets[1];
    Cabinet& second = *cabinets[2];
    Deliver(host, 0, {.sequence = kLaterThanAny, .skip = 1});  // a guest that claims the host's seat
    RunFor(500);
    EXPECT_FALSE(host.screen->IsAnySkip());

    Deliver(host, 2, {.sequence = kLaterThanAny, .skip = 1});
    RunFor(500);
    EXPECT_TRUE(host.screen->IsAnySkip());
    EXPECT_FALSE(host.screen->IsAllSkip()) << "the host's player has not skipped";
    EXPECT_TRUE(first.screen->IsAnySkip()) << "passed on by the host";
    EXPECT_FALSE(second.screen->IsAnySkip()) << "its own mark is its player's, not the table's";

    // The mark is taken back by a later status; the same one again changes nothing.
    Deliver(host, 2, {.sequence = kLaterThanAny - 1, .skip = 0});
    RunFor(500);
    EXPECT_TRUE(host.screen->IsAnySkip()) << "an earlier status";
    Deliver(host, 2, {.sequence = kLaterThanAny + 1, .skip = 0});
    RunFor(500);
    EXPECT_FALSE(host.screen->IsAnySkip());
    EXPECT_FALSE(first.screen->IsAnySkip());

    // A guest reads the host's table for every seat but its own.
    MatchMakeStatusTable table{};
    table[0] = {.sequence = kLaterThanAny + 2, .skip = 1};
    table[2] = {.sequence = kLaterThanAny + 2, .skip = 1};
    DeliverTable(second, table);
    RunFor(500);
    EXPECT_TRUE(second.screen->IsAnySkip()) << "the host's seat";
    EXPECT_FALSE(second.screen->IsAllSkip());
}

// A cabinet outside any session plays its own player's rule, at once.
TEST_F(MatchMakeSession, AloneTheVoteIsTheOwnRule) {
    CNetworkSystem alone{nullptr};
    ArenaMatchMakeComponent screen(ArenaMatchMakeViewParams{}, alone);
    screen.ShowSearch(&alone.GetOnlineInfo(), true, true, kScore, SearchKind::Arena);
    screen.StartRuleVote();
    for (std::uint32_t ms = 0; ms < kDecidedWithin; ms += kFrameMs) {
        Step();
        screen.Update();
    }
    EXPECT_EQ(screen.GetVoteResult(), kScore);
}

// The first-turn draw spins for a second and shows its answer for four before the screen goes on.
TEST_F(MatchMakeSession, TheDrawIsShownBeforeItFinishes) {
    constexpr std::uint32_t kDrawShownFor = 5000;
    ShowScreens({kPoint, kPoint, kPoint});
    Cabinet& guest = *cabinets[1];
    guest.screen->StartTurnDraw(1);
    Step();
    RunFor(kDrawShownFor - kFrameMs);
    EXPECT_FALSE(guest.screen->IsDrawFinished());
    RunFor(kFinishesWithin);
    EXPECT_TRUE(guest.screen->IsDrawFinished());
}

// With the vote on, both FX open the rule panel, and a turn of either knob picks the rule in it: to the left from the
// point rule down to the score rule, no further, and back. With the panel shut, a turn changes nothing.
TEST_F(MatchMakeSession, TheKnobsPickTheRuleInTheOpenPanel) {
    // A turn is two fine ticks over two frames, each tick 85 of the knob's 1024 steps; one tick in a single frame
    // reads as no turn.
    constexpr int kUnitsPerTick = 85 * cabinet::kUnitsPerTurn / 1024;
    constexpr std::uint32_t kPanelOpenAfter = 600;
    CNetworkSystem alone{nullptr};
    ArenaMatchMakeComponent screen(ArenaMatchMakeViewParams{}, alone);
    screen.ShowSearch(&alone.GetOnlineInfo(), true, false, kPoint, SearchKind::Arena);
    const auto run = [&](std::uint32_t ms) {
        for (std::uint32_t frame = 0; frame * 1000 < ms * 60; ++frame) {
            Step();
            screen.Update();
        }
    };
    const auto turn = [&](cabinet::Knob knob, int direction) {
        cabinet::TurnKnob(knob, 2 * direction * kUnitsPerTick, 2 * rig->FramePeriod());
        run(200);
    };
    run(100);
    turn(cabinet::Knob::Left, -1);
    EXPECT_EQ(screen.GetOwnRule(), kPoint) << "the panel is shut";

    cabinet::SetButton(cabinet::Button::FxL, true);
    cabinet::SetButton(cabinet::Button::FxR, true);
    run(100);
    cabinet::SetButton(cabinet::Button::FxL, false);
    cabinet::SetButton(cabinet::Button::FxR, false);
    run(kPanelOpenAfter);
    const struct {
        cabinet::Knob knob;
        int direction;
        std::uint32_t rule;
    } turns[] = {
        {cabinet::Knob::Left, -1, kScore}, {cabinet::Knob::Right, -1, kScore}, {cabinet::Knob::Right, 1, kPoint},
        {cabinet::Knob::Left, 1, kPoint},  {cabinet::Knob::Right, -1, kScore},
    };
    for (const auto& t : turns) {
        turn(t.knob, t.direction);
        EXPECT_EQ(screen.GetOwnRule(), t.rule) << t.direction;
    }
}

// A player alone may end an unranked search with start, but not in its first two seconds, and never a ranked one,
// where the search waits for an opponent.
TEST_F(MatchMakeSession, AloneOnlyAnUnrankedSearchIsSkipped) {
    CNetworkSystem alone{nullptr};
    ArenaMatchMakeComponent unranked(ArenaMatchMakeViewParams{}, alone);
    ArenaMatchMakeComponent ranked(ArenaMatchMakeViewParams{}, alone);
    unranked.ShowSearch(&alone.GetOnlineInfo(), false, true, std::nullopt, SearchKind::Single);
    ranked.ShowSearch(&alone.GetOnlineInfo(), false, false, std::nullopt, SearchKind::Single);
    const auto pressStartAfter = [&](std::uint32_t ms) {
        for (std::uint32_t frame = 0; frame * 1000 < ms * 60; ++frame) {
            if (frame * 1000 >= (ms - 100) * 60)
                cabinet::SetButton(cabinet::Button::Start, true);
            Step();
            unranked.Update();
            ranked.Update();
        }
        cabinet::SetButton(cabinet::Button::Start, false);
        RunFor(100);
    };
    pressStartAfter(1500);
    EXPECT_FALSE(unranked.IsAnySkip()) << "too soon";
    pressStartAfter(1500);
    EXPECT_TRUE(unranked.IsAllSkip());
    EXPECT_TRUE(unranked.IsAnySkip());
    EXPECT_FALSE(ranked.IsAnySkip());
}

// The players of all three cabinets press start once the search lets them skip: each cabinet learns the others' skips,
// from the guests through the host, and so every one of them ends the search for all.
TEST_F(MatchMakeSession, EveryPlayersSkipReachesEveryCabinet) {
    constexpr std::uint32_t kSkipAllowedAfter = 2500;
    ShowScreens({kPoint, kPoint, kPoint});
    RunFor(kSkipAllowedAfter);
    EXPECT_FALSE(cabinets[0]->screen->IsAnySkip());
    cabinet::SetButton(cabinet::Button::Start, true);
    RunFor(100);
    cabinet::SetButton(cabinet::Button::Start, false);
    RunFor(500);
    for (int index = 0; index < kCabinets; ++index)
        EXPECT_TRUE(cabinets[index]->screen->IsAllSkip()) << "cabinet " << index;
}

// A seat past the four, as a matching has before it gives this cabinet its peer number, is the first.
TEST(MatchMakeSeat, TheOwnSeatIsThePeerNumberWithinTheFour) {
    const struct {
        network::PeerId peer;
        int seat;
    } cases[] = {{0, 0}, {3, 3}, {network::kMaxMembers, 0}, {network::kNoPeer, 0}};
    for (const auto& c : cases) {
        CBaseMatchingInfo matching;
        matching.peerId = c.peer;
        EXPECT_EQ(GetOwnSeat(matching), c.seat) << +c.peer;
    }
}

// Each card is filled by its own number, the player's own from 0, and emptied by a record that is not present; a
// number past the four is nobody's card.
TEST_F(MatchMakeSession, CardsAreFilledAndEmptiedByTheirNumber) {
    CNetworkSystem alone{nullptr};
    ArenaMatchMakeComponent screen(ArenaMatchMakeViewParams{}, alone);
    screen.ShowSearch(&alone.GetOnlineInfo(), false, false, std::nullopt, SearchKind::Arena);
    const gamedata::PlayerDisplayData player{.present = true, .name = "ANNA"};
    for (int card = 0; card < kPlayerCards; ++card) {
        EXPECT_FALSE(screen.IsPlayerCardFilled(card)) << card;
        screen.SetPlayerCard(card, player, card == 3);
        EXPECT_TRUE(screen.IsPlayerCardFilled(card)) << card;
    }
    screen.SetPlayerCard(1, {}, false);
    EXPECT_FALSE(screen.IsPlayerCardFilled(1));
    EXPECT_TRUE(screen.IsPlayerCardFilled(0));
    screen.SetPlayerCard(kPlayerCards, player, false);
    EXPECT_FALSE(screen.IsPlayerCardFilled(kPlayerCards));
    EXPECT_FALSE(screen.IsPlayerCardFilled(-1));
}

}  // namespace
}  // namespace Arena
