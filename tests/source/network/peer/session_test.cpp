#include <gmock/gmock.h>

#include <random>

#include "network/peer/endpoints.h"
#include "network/peer/matching_service.h"
#include "network/peer/network_system.h"
#include "network/peer/session_messages.h"
#include "network/peer/tcp_link.h"
#include "platform/frame_pacer.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/peer_lobby.h"

using namespace std::chrono_literals;

namespace {

constexpr auto kFrame = 10ms;

using test::Lobby;
using test::LobbyService;

/// Cabinets 0 to 3 in one process, on one clock, each with a loopback address of its own. A step comes quicker than the
/// display refreshes, so that each counts as one frame.
class PeerSession : public test::GameDataTest {
protected:
    PeerSession() {
        Boot();
        for (auto& cabinet : m_cabinets)
            cabinet = std::make_unique<CNetworkSystem>(std::make_unique<LobbyService>(lobby));
    }

    ~PeerSession() override {
        for (int index = 0; index < network::kMaxMembers; ++index)
            zel::SetLineFault(AddressOf(index), {});
        zel::SetOwnAddress(std::nullopt);
        GetDisplayRefreshRate().SetRate(CFramePacer::kRate60Hz);
    }

    /// A step takes ten of its refreshes.
    static constexpr std::uint32_t kFastDisplay = 1000 * CFramePacer::kMillihertzPerHertz;

    static ZelAddress AddressOf(int index) { return zel::PrivateAddress(static_cast<std::uint8_t>(10 + index)); }

    static gamedata::PlayerDisplayData Player(int index) {
        return {.present = true, .name = "P" + std::to_string(index), .appealCardId = 5001};
    }

    CNetworkSystem& At(int index) {
        zel::SetOwnAddress(AddressOf(index));
        return *m_cabinets[index];
    }

    void Step() {
        for (int index = 0; index < network::kMaxMembers; ++index) {
            if (!silent[index] && m_steps % pace[index] == 0)
                At(index).Update();
        }
        ++m_steps;
        zel::SleepFor(kFrame);
    }

    /// The frames that it took.
    int RunUntil(const std::function<bool()>& done, int limit = 2000) {
        int frames = 0;
        for (; frames < limit && !done(); ++frames)
            Step();
        EXPECT_TRUE(done());
        return frames;
    }

    void Run(int frames) {
        while (frames-- > 0)
            Step();
    }

    void MatchLocally(int members) {
        for (int index = 0; index < members; ++index)
            At(index).StartLocalMatching(Player(index), 0, 10, members, index == 1, 0);
        RunUntil([&] { return At(0).IsLocalActive(); });
        Run(3);
    }

    Lobby lobby;
    std::bitset<network::kMaxMembers> silent;
    /// How many steps each cabinet's frame takes.
    std::array<int, network::kMaxMembers> pace{1, 1, 1, 1};

private:
    std::array<std::unique_ptr<CNetworkSystem>, network::kMaxMembers> m_cabinets;
    int m_steps = 0;
};

}  // namespace

TEST(MemberRecord, HasItsFieldsAtTheirPlacesAndEndsItsTexts) {
    gamedata::PlayerDisplayData data{.present = true,
                                     .name = "ABC",
                                     .code = "NOCARD",
                                     .skillType = 1,
                                     .skillMedal = 3,
                                     .appealCardId = 0x1389,
                                     .kelvance = 77,
                                     .ultimateRate = 9,
                                     .radar = {0, 0, 0, 0, 0, 0x4E20},
                                     .difficulty = 2,
                                     .saveBonus = 6,
                                     .mirror = true};
    const std::string bytes = platform::ToWire(data);
    ASSERT_EQ(bytes.size(), 160u);
    const std::pair<int, int> places[] = {{1, 'A'}, {57, 2}, {62, 0x89}, {64, 'N'}, {88, 7},    {89, 4},
                                          {91, 8},  {94, 6}, {100, 77},  {144, 9},  {159, 0x4E}};
    for (const auto& [offset, value] : places)
        EXPECT_EQ(static_cast<std::uint8_t>(bytes[offset]), value) << offset;
    EXPECT_EQ(platform::FromWire<gamedata::PlayerDisplayData>(bytes), data);
    EXPECT_EQ(platform::FromWire<gamedata::PlayerDisplayData>(std::string(160, 'x')).name, "xxxxxxxx");
    EXPECT_EQ(platform::ToWire(MemberRecordMessage{}).size(),
              GetP2PMessageSpec(network::P2PMessage::MemberListEntry).size);
    EXPECT_EQ(platform::ToWire(network::MemberRecordUpdateMessage{}).size(),
              GetP2PMessageSpec(network::P2PMessage::MemberRecordUpdate).size);
}

TEST_F(PeerSession, TheLowerAddressHostsAndBothEndWithTheSameMembers) {
    At(1).StartLocalMatching(Player(1), 0, 10, 2, true, 0);
    At(0).StartLocalMatching(Player(0), 0, 10, 2, false, 0);
    EXPECT_EQ(RunUntil([&] { return At(0).GetLocalInfo().isHost; }), 271);
    bool guestRecruited = false;  // a plain guest searches until it completes; only hosts recruit
    RunUntil([&] {
        guestRecruited |= At(1).GetLocalInfo().state == network::MatchingState::Recruiting;
        return At(1).IsLocalActive();
    });
    EXPECT_FALSE(guestRecruited);
    for (const int index : {0, 1}) {
        const CBaseMatchingInfo& matching = At(index).GetLocalInfo();
        EXPECT_EQ(std::tuple(matching.state, matching.memberCount, matching.peerId),
                  std::tuple(network::MatchingState::Complete, 2, index));
        EXPECT_EQ(matching.GetMemberRecord(0), Player(0));
        EXPECT_EQ(matching.GetMemberRecord(1), Player(1));
        EXPECT_TRUE(matching.members[1].flag && !matching.IsMemberJoined(2));
        EXPECT_NEAR(matching.matchingTime, zel_time_now_msec() / 1000, 1);
    }
    EXPECT_EQ(At(0).GetLocalInfo().matchingTime, At(1).GetLocalInfo().matchingTime);
}

TEST_F(PeerSession, AnotherGroupOrKindNeverJoinsAndALoneHostGivesUp) {
    At(0).StartLocalMatching(Player(0), 0, 10, 4, false, 0);
    At(1).StartLocalMatching(Player(1), 1, 10, 4, false, 0);
    At(2).StartLocalMatching(Player(2), 0, 10, 4, false, 2);
    At(3).StartLocalMatching(Player(3), 0, 10, 1, false, 0);
    EXPECT_NEAR(RunUntil([&] { return At(0).GetLocalInfo().state == network::MatchingState::Failed; }), 271 + 1200, 2);
    EXPECT_EQ(At(1).GetLocalInfo().state, network::MatchingState::Failed);
    EXPECT_EQ(At(2).GetLocalInfo().state, network::MatchingState::Failed);
    EXPECT_EQ(At(3).GetLocalInfo().state, network::MatchingState::CompleteAlone);
}

TEST_F(PeerSession, AGuestMayCloseRecruitment) {
    for (const int index : {0, 1})
        At(index).StartLocalMatching(Player(index), 0, 10, 4, false, 0);
    RunUntil([&] { return At(1).GetLocalInfo().memberCount == 2; });
    EXPECT_TRUE(At(1).CloseRecruitment());
    RunUntil([&] { return At(1).IsLocalActive(); }, 10);
    EXPECT_FALSE(At(0).CloseRecruitment());
}

TEST_F(PeerSession, GuestsHearEachOtherThroughTheHostButNoStranger) {
    MatchLocally(3);
    const int other = At(1).GetLocalInfo().peerId == 1 ? 2 : 1;
    for (const network::P2PMessage type : {network::P2PMessage::MusicList, network::P2PMessage::PlayRecord}) {
        EXPECT_TRUE(At(3 - other).SendToAll(type, "abc"));
        Run(3);
        EXPECT_EQ(At(0).GetInbox().Count(type), 1u);
        EXPECT_EQ(At(3 - other).GetInbox().Count(type), 0u);
        EXPECT_THAT(At(other).GetInbox().Pop(type).value().payload, testing::StartsWith("abc"));
    }
    EXPECT_FALSE(At(0).SendToFirstPeer(network::P2PMessage::MusicList, "abc"));

    const std::uint64_t key = network::SessionKeyOf(AddressOf(0));
    const std::string forOther = network::BuildMessage({key, network::P2PMessage::MegamixState, 1, 2}, "");
    const auto sendFrom = [&](int index, const std::string& message) {
        At(index);
        const ZelSocket socket = zel_net_socket();
        zel_net_bind(socket, 0);
        zel_net_sendto(socket, {AddressOf(0), kUlmDefaultPort}, message);
        Run(2);
        return At(other).GetInbox().Count(network::P2PMessage::MegamixState);
    };
    EXPECT_EQ(sendFrom(3, forOther), 0u);
    EXPECT_EQ(sendFrom(3 - other, forOther + "x"), 0u);
    EXPECT_EQ(sendFrom(3 - other, network::BuildMessage({key + 1, network::P2PMessage::MegamixState, 1, 2}, "")), 0u);
    EXPECT_EQ(sendFrom(3 - other, forOther), 1u);
    EXPECT_EQ(At(0).GetInbox().Count(network::P2PMessage::MegamixState), 0u);
}

TEST_F(PeerSession, ASilentGuestIsDroppedAndTheOthersAreTold) {
    MatchLocally(3);
    const network::PeerId lost = At(2).GetLocalInfo().peerId;
    silent.set(2);
    EXPECT_NEAR(RunUntil([&] { return !At(1).GetLocalInfo().IsMemberJoined(lost); }, 11000), 10750, 60);
    EXPECT_TRUE(At(1).IsLocalActive());
    At(0).FinishLocalMatching();
    RunUntil([&] { return !At(1).IsSessionActive(); }, 20);
}

// 10800 refreshes without a keep-alive are 10.8 s of the fast display, however few frames the one who listens makes in
// them. The host's keep-alives, every 1200 refreshes, come from 1.2 s before the other falls silent.
TEST_F(PeerSession, ASilentMemberIsGivenUpInTheSameTimeHoweverSlowlyTheFramesCome) {
    constexpr std::chrono::milliseconds kLost{10800};
    constexpr std::chrono::milliseconds kPeriod{1200};
    GetDisplayRefreshRate().SetRate(kFastDisplay);
    MatchLocally(2);
    const struct {
        int listener;
        int framesApart;
    } cases[] = {{0, 1}, {0, 4}, {1, 25}};
    for (const auto& c : cases) {
        const int other = 1 - c.listener;
        pace[c.listener] = c.framesApart;
        silent.reset();
        silent.set(other);
        const zel::Duration start = zel::Now();
        RunUntil([&] { return !At(c.listener).GetLocalInfo().IsMemberJoined(other); }, 2 * kLost / kFrame);
        const zel::Duration waited = zel::Now() - start;
        EXPECT_GT(waited, kLost - kPeriod) << c.listener << " " << c.framesApart;
        EXPECT_LT(waited, kLost + 2 * c.framesApart * kFrame + kPeriod / 4) << c.listener << " " << c.framesApart;
        // Both go their own ways, and meet again for the next case.
        silent.reset();
        pace = {1, 1, 1, 1};
        for (const int index : {0, 1})
            At(index).FinishLocalMatching();
        Run(5);
        MatchLocally(2);
    }
}

// A host whose frames come a second apart still sends its keep-alives every 1.2 s of the fast display, so that a guest
// whose frames keep step never takes it for silent.
TEST_F(PeerSession, AHostWhoseFramesComeSlowlyKeepsItsGuests) {
    constexpr int kStepsPerHostFrame = 100;
    GetDisplayRefreshRate().SetRate(kFastDisplay);
    MatchLocally(2);
    pace[network::kHostPeer] = kStepsPerHostFrame;
    Run(150 * kStepsPerHostFrame);
    EXPECT_TRUE(At(1).GetLocalInfo().IsMemberJoined(network::kHostPeer));
    EXPECT_TRUE(At(0).GetLocalInfo().IsMemberJoined(1));
}

TEST_F(PeerSession, AKeepAliveNamingNoMemberHoldsEveryCountdownForThatFrame) {
    MatchLocally(2);
    silent.set(0);
    // The host is silent, but each frame brings the guest a keep-alive from nobody: the first number past the members.
    for (int frame = 0; frame < 11000; ++frame) {
        At(1).GetInbox().Push(network::P2PMessage::KeepAlive, network::kHostPeer,
                              network::PeerIdPayload(network::kMaxMembers));
        Step();
    }
    EXPECT_TRUE(At(1).GetLocalInfo().IsMemberJoined(network::kHostPeer));
    EXPECT_NEAR(RunUntil([&] { return !At(1).GetLocalInfo().IsMemberJoined(network::kHostPeer); }, 11000), 10800, 60);
}

TEST_F(PeerSession, AGuestWhoseAttemptsCannotEvenBeMadeGivesUpAtTheTimeLimit) {
    At(1);
    CRecvDataManager inbox;
    CP2PTcpSystem link(inbox, [](network::PeerId) {});
    // Nothing can connect to the broadcast address: each attempt fails at once, and none counts as a retry.
    link.StartAsGuest(network::SessionMode::Local, 1, {{255, 255, 255, 255}, kUlmDefaultPort});
    int frames = 0;
    for (; frames < 5000 && link.GetLinkState() == CP2PTcpSystem::LinkState::Starting; ++frames) {
        link.Update();
        zel::SleepFor(kFrame);
    }
    EXPECT_EQ(link.GetLinkState(), CP2PTcpSystem::LinkState::GaveUp);
    EXPECT_NEAR(frames, 3000, 70);
}

// Three refused attempts pause 120, 180 and 240 refreshes: 9 s at 60 Hz, then the guest gives up, although its
// frames come 100 ms apart.
TEST_F(PeerSession, AGuestWhoseFramesComeSlowlyRetriesAsOftenBeforeItGivesUp) {
    constexpr auto kSlowFrame = 100ms;
    At(1);
    CRecvDataManager inbox;
    CP2PTcpSystem link(inbox, [](network::PeerId) {});
    // Nobody listens there, so every attempt is refused and counts as a retry.
    link.StartAsGuest(network::SessionMode::Local, 1, {AddressOf(0), kUlmDefaultPort});
    const zel::Duration start = zel::Now();
    for (int frames = 0; frames < 500 && link.GetLinkState() == CP2PTcpSystem::LinkState::Starting; ++frames) {
        link.Update();
        zel::SleepFor(kSlowFrame);
    }
    EXPECT_EQ(link.GetLinkState(), CP2PTcpSystem::LinkState::GaveUp);
    const zel::Duration waited = zel::Now() - start;
    EXPECT_GT(waited, 9s);
    EXPECT_LT(waited, 9s + 15 * kSlowFrame);
}

TEST_F(PeerSession, EverybodyWaitsForTheFarthestGuest) {
    MatchLocally(3);
    // The lines themselves take a frame.
    zel::SetLineFault(AddressOf(1), {.delay = 4 * kFrame});
    zel::SetLineFault(AddressOf(2), {.delay = 12 * kFrame});
    for (const int index : {0, 1, 2})
        At(index).StartSync(2400);
    std::array<int, 3> framesWaited{};
    RunUntil([&] {
        for (const int index : {0, 1, 2})
            framesWaited[index] += !At(index).IsSyncDone();
        return At(2).IsSyncDone() && At(0).IsSyncDone();
    });
    // The results take 0, 4 and 12 frames to arrive; then the waits are 6, 4 and 0.
    EXPECT_EQ(framesWaited[1] - framesWaited[0], 4 + 4 - 6);
    EXPECT_EQ(framesWaited[2] - framesWaited[0], 12 + 0 - 6);

    At(0).StartSync(100);
    EXPECT_NEAR(RunUntil([&] { return At(0).IsSyncDone(); }), 101, 1);
    EXPECT_FALSE(At(0).IsSessionActive());
}

// A limit of 2400 refreshes is 2.4 s of the fast display, however few frames the member who waits makes in them: the
// other member never starts its synchronisation, and the session is given up.
TEST_F(PeerSession, TheSynchronisationGivesUpInTheSameTimeHoweverSlowlyTheFramesCome) {
    constexpr int kLimit = 2400;
    constexpr std::chrono::milliseconds kLimitTime{kLimit};
    GetDisplayRefreshRate().SetRate(kFastDisplay);
    const struct {
        int waiting;
        int framesApart;
    } cases[] = {{0, 1}, {0, 4}, {1, 25}};
    for (const auto& c : cases) {
        MatchLocally(2);
        pace[c.waiting] = c.framesApart;
        At(c.waiting).StartSync(kLimit);
        const zel::Duration start = zel::Now();
        RunUntil([&] { return At(c.waiting).IsSyncDone(); }, 2 * kLimitTime / kFrame);
        const zel::Duration waited = zel::Now() - start;
        EXPECT_GT(waited, kLimitTime) << c.waiting << " " << c.framesApart;
        EXPECT_LT(waited, kLimitTime + 3 * c.framesApart * kFrame) << c.waiting << " " << c.framesApart;
        EXPECT_FALSE(At(c.waiting).IsSessionActive());
        RunUntil([&] { return !At(1 - c.waiting).IsSessionActive(); }, 10 * c.framesApart);
        pace = {1, 1, 1, 1};
    }
}

// The round trips and the waits are times: a member whose frames come eight times as far apart as the other's still
// leaves within two of its frames of it, whichever of the two hosts. A slow host once waited half a round trip counted
// in its guest's quick frames, 0.6 s late.
TEST_F(PeerSession, MembersLeaveTheSynchronisationTogetherHoweverTheirFramesCome) {
    constexpr int kFramesApart = 8;
    GetDisplayRefreshRate().SetRate(kFastDisplay);
    for (const int slow : {0, 1}) {
        MatchLocally(2);
        for (const int index : {0, 1})
            zel::SetLineFault(AddressOf(index), {.delay = 3 * kFrame});
        pace[slow] = kFramesApart;
        for (const int index : {0, 1})
            At(index).StartSync(14400);
        std::array<std::optional<zel::Duration>, 2> left;
        RunUntil([&] {
            for (const int index : {0, 1}) {
                if (!left[index] && At(index).IsSyncDone())
                    left[index] = zel::Now();
            }
            return left[0] && left[1];
        });
        ASSERT_TRUE(left[0] && left[1]);
        EXPECT_LE(std::chrono::abs(*left[0] - *left[1]), 2 * kFramesApart * kFrame) << slow;
        EXPECT_TRUE(At(0).IsSessionActive() && At(1).IsSessionActive()) << slow;
        pace = {1, 1, 1, 1};
        for (const int index : {0, 1}) {
            zel::SetLineFault(AddressOf(index), {});
            At(index).FinishLocalMatching();
        }
        Run(5);
    }
}

// A lone host gives up recruiting, and a guest whose host never ends recruitment gives up waiting, after 1200 and
// 14400 refreshes: 1.2 and 14.4 s of the fast display, however few frames each makes in them. A slow guest announces
// itself every 120 refreshes too, so that it finds its host before the host's 1.2 s are over.
TEST_F(PeerSession, TheMatchingsWaitsAreTheSameTimeHoweverSlowlyTheFramesCome) {
    constexpr int kFramesApart = 4;
    GetDisplayRefreshRate().SetRate(kFastDisplay);
    const auto waitedUntilFailed = [&](int index, network::MatchingState from) {
        RunUntil([&] { return At(index).GetLocalInfo().state == from; }, 1000 * kFramesApart);
        const zel::Duration start = zel::Now();
        RunUntil([&] { return At(index).GetLocalInfo().state == network::MatchingState::Failed; }, 3000 * kFramesApart);
        return zel::Now() - start;
    };

    pace[0] = kFramesApart;
    At(0).StartLocalMatching(Player(0), 0, 10, 4, false, 0);
    const zel::Duration alone = waitedUntilFailed(0, network::MatchingState::Recruiting);
    EXPECT_GT(alone, 1200ms);
    EXPECT_LT(alone, 1200ms + 2 * kFramesApart * kFrame);

    // Two of four: the host goes on recruiting after it has sent the member list, without ever ending it. The guest
    // waits from its announcement on, and has the whole list 0.6 s later.
    pace = {1, kFramesApart, 1, 1};
    for (const int index : {0, 1})
        At(index).StartLocalMatching(Player(index), 0, 10, 4, false, 0);
    RunUntil([&] { return At(1).GetLocalInfo().memberCount == 2; }, 1000 * kFramesApart);
    const zel::Duration waited = waitedUntilFailed(1, network::MatchingState::Searching);
    EXPECT_GT(waited, 14400ms - 1s);
    EXPECT_LT(waited, 14400ms + 2 * kFramesApart * kFrame);
}

TEST_F(PeerSession, CabinetsMeetThroughTheServiceAndTheEntryIsEnded) {
    At(2).StartOnlineMatching(Player(2), 87, 30, 2, true, 37);
    Run(2);
    EXPECT_EQ(At(2).GetOnlineMatchingState(), network::MatchingState::CompleteAlone);
    for (const int index : {1, 0})
        At(index).StartOnlineMatching(Player(index), 87, 30, 2, false, 37);
    RunUntil([&] { return At(0).IsOnlineActive(); });
    EXPECT_EQ(At(0).GetOnlineInfo().GetMemberRecord(0), Player(1));
    EXPECT_EQ(std::tuple(lobby.host->p_num, lobby.host->p_rest, lobby.host->mid, lobby.ended),
              std::tuple(1, 1, 87u, 1));
}

TEST_F(PeerSession, ALocalGroupGoesOnlineTogetherAndComesBack) {
    MatchLocally(2);
    for (const int limit : {2, 3}) {
        for (const int index : {0, 1})
            At(index).StartOnlineMatching(Player(index), 87, 30, limit, false, 37);
        if (limit == 3) {
            RunUntil([&] { return lobby.host.has_value(); });
            At(2).StartOnlineMatching(Player(2), 87, 30, limit, false, 37);
        }
        RunUntil([&] { return At(0).IsOnlineActive() && At(1).IsOnlineActive() && At(limit - 1).IsOnlineActive(); });
        EXPECT_EQ(lobby.entries, limit == 2 ? 0 : 2);
        EXPECT_EQ(At(1).GetOnlineInfo().memberCount, limit);
        EXPECT_EQ(At(1).GetOnlineInfo().GetMemberRecord(limit - 1), Player(limit - 1));

        for (const int index : {0, 1})
            At(index).FinishOnlineMatching();
        Run(5);
        EXPECT_TRUE(At(0).IsLocalActive() && At(1).IsLocalActive() && !At(2).IsSessionActive());
    }
}

TEST_F(PeerSession, AHostSurvivesWhateverAPeerSends) {
    std::mt19937 random(1);
    const test::LogCapture log;
    for (int round = 0; round < 6; ++round) {
        At(0).StartLocalMatching(Player(0), 0, 10, 2, false, 0);
        Run(275);
        At(1);
        const UlmTcp tcp = ulm_net_tcp_initialize();
        const ZelSocket udp = zel_net_socket();
        zel_net_bind(udp, 0);
        ulm_net_tcp_client_connect_request(*tcp, {AddressOf(0), kUlmDefaultPort});
        for (int frame = 0; frame < 1500; ++frame) {
            std::string payload(200, '\0');
            for (char& byte : payload)
                byte = static_cast<char>(random() % (frame % 2 ? 256 : 3));
            const P2PMessageHeader header = {
                network::SessionKeyOf(AddressOf(0)), static_cast<network::P2PMessage>(random() % 40),
                static_cast<network::PeerId>(random() % 3), static_cast<network::PeerId>(random() % 8)};
            const std::string message =
                frame % 7 ? network::BuildMessage(header, payload) : payload.substr(random() % 200);
            ulm_net_tcp_sendto(*tcp, kUlmHostConnection, message);
            for (const std::uint16_t port : {kUlmDefaultPort, UDPComm::kPort})
                zel_net_sendto(udp, {AddressOf(0), port}, message);
            if (frame == 1000)
                At(0).StartSync(200);
            Step();
            ASSERT_LE(At(0).GetLocalInfo().memberCount, 2);
            ASSERT_THAT(At(0).GetLocalInfo().GetMemberRecord(0).name, testing::SizeIs(testing::Le(8u)));
        }
    }
}
