#pragma once

#include <bitset>
#include <memory>

#include "network/peer/discovery.h"
#include "network/peer/matching_info.h"
#include "network/peer/tcp_link.h"
#include "network/peer/udp_link.h"

namespace network {

class IMatchingService;

}  // namespace network

struct MemberRecordMessage;

/// Owns play between cabinets: the links, a local and an online matching, and the states that take a matching from
/// its search to a session. An online session may stand on top of a local one. Main thread only.
class CNetworkSystem {
public:
    /// The kind of an online entry that has none.
    static constexpr std::uint32_t kNoEntryKind = 37;

    /// Without a service, online matchings fail.
    explicit CNetworkSystem(std::unique_ptr<network::IMatchingService> service);
    ~CNetworkSystem();

    void Reset();
    void Update();

    /// `timeoutUnits` of 120 frames is how long a host waits for its first guest. Kind 1 takes two members at most.
    void StartLocalMatching(const gamedata::PlayerDisplayData& ownRecord, std::uint32_t group,
                            std::uint32_t timeoutUnits, int memberLimit, bool memberFlag, std::uint32_t kind);
    /// A local session that is in place goes online as a group.
    void StartOnlineMatching(const gamedata::PlayerDisplayData& ownRecord, std::uint32_t condition,
                             std::uint32_t parameter, int memberLimit, bool joinOnly, std::uint32_t kind);
    /// Lets a recruiting host change the terms of its entry.
    void UpdateOnlineEntry(std::uint32_t kind, std::uint32_t condition, std::uint32_t parameter);
    /// False unless the matching is searching or recruiting.
    bool CloseRecruitment();
    void FinishLocalMatching();
    void FinishOnlineMatching();

    /// Makes all members leave the synchronisation at the same moment. After `timeoutRefreshes` of the display (the
    /// frames of a cabinet whose frames keep up), unless that is negative, the session is given up.
    void StartSync(int timeoutRefreshes);
    bool IsSyncDone() const;

    /// From a guest to the host. Payloads are made with ToWire.
    bool SendToFirstPeer(network::P2PMessage type, std::string_view payload);
    /// To every other member.
    bool SendToAll(network::P2PMessage type, std::string_view payload);
    CRecvDataManager& GetInbox() { return m_inbox; }
    void RefreshKeepAlive() { m_tcp.RefreshKeepAlive(); }
    void OnPeerLeft(network::PeerId peer);

    /// Null when no matching is current.
    CBaseMatchingInfo* GetCurrentMatching() const { return m_session.current; }
    OnlineMatchingInfo& GetOnlineInfo() { return m_onlineInfo; }
    LocalMatchingInfo& GetLocalInfo() { return m_localInfo; }
    /// Failed while the local matching is the current one.
    network::MatchingState GetOnlineMatchingState() const;
    network::SessionMode GetMode() const { return m_session.mode; }
    bool IsOnlineActive() const { return m_onlineActive; }
    bool IsLocalActive() const { return m_localActive; }
    bool IsSessionActive() const { return m_onlineActive || m_localActive; }
    bool IsLinkActive() const { return m_tcp.IsActive(); }

private:
    enum class SearchResult { Searching, Host, Join, Nobody, Failed };
    enum class GuestStep { Connect, AwaitPeerId, Announce, AwaitMembers };

    /// What every start and finish of a matching forgets.
    struct Session {
        network::SessionMode mode = network::SessionMode::None;
        CBaseMatchingInfo* current = nullptr;
        bool ownMemberFlag = false;
        std::uint32_t entryCondition = ~0u;
        std::uint32_t entryParameter = 0;
        std::uint32_t entryKind = kNoEntryKind;
        network::MatchingRole claim = network::MatchingRole::Undecided;

        int sendCounter = 0;
        int receivedCount = 0;  ///< Guests whose record has come.
        std::array<bool, network::kMaxMembers> announced{};
        int listCount = 0;
        int presentCount = 0;
        std::optional<network::PeerId> slotToForward;
    };

    struct Sync {
        bool done = true;
        int timeout = 0;
        int stamp = 0;  ///< A guest's round trip; it and the wait in refreshes of the display.
        int wait = 0;
        std::bitset<network::kMaxMembers> acked;
        std::bitset<network::kMaxMembers> answered;
        std::array<std::int16_t, network::kMaxMembers> roundTrips{};
    };

    // network_system.cpp
    void StateIdle() {}
    bool Send(network::P2PMessage type, std::string_view payload, network::PeerId destination);
    void ApplyMemberNews();
    void BeginMatching(network::SessionMode mode, const gamedata::PlayerDisplayData& ownRecord, int memberLimit);
    void EndMatching(CBaseMatchingInfo& matching);
    void CloseLinks();
    void SetLinkMode(network::SessionMode mode);
    void CompleteMatching(int memberCount);
    void FailMatching();

    // join_states.cpp
    void StateWait();
    void StateHost();
    void StateGuest();
    SearchResult PollDiscovery(CBaseMatchingInfo& matching) const;
    void EnterSession(bool isHost);
    void AwaitGuest(CBaseMatchingInfo& matching);
    void WelcomeGuests(CBaseMatchingInfo& matching);
    void EndRecruitingPass(CBaseMatchingInfo& matching);
    void AwaitMembers(CBaseMatchingInfo& matching);
    bool SendAnnouncement();
    bool SendListEntry(network::PeerId slot);
    /// True once the last slot has gone.
    bool SendMemberList();
    std::optional<network::PeerId> TakeAnnouncement();
    std::optional<MemberRecordMessage> PopListEntry();
    void StoreListEntry(const MemberRecordMessage& entry);
    bool HasGuestWaitedTooLong() const;

    // online_states.cpp
    void StateGroupHost();
    void StateGroupGuest();
    bool EnterGroupState();
    void RetryGroupSend(bool sent);
    void CollectGroup();
    void AdoptSilentMembers();
    void TakeGroupOnline();
    void FollowGroupOnline();
    void CompleteWithGroup(int memberCount);
    void GiveUpGroupEntry();
    SearchResult PollOnlineEntry(CBaseMatchingInfo& matching);
    bool QueueEntry(int players, network::MatchingRole claim, std::uint32_t kind, std::uint32_t condition,
                    std::uint32_t parameter);
    void StartNewEntry(int players, network::MatchingRole claim);
    void EndOnlineEntry();

    // sync_state.cpp
    void StateSync();
    void SyncAsHost(const CBaseMatchingInfo& matching);
    void SyncAsGuest(const CBaseMatchingInfo& matching);
    void EndSync();

    std::unique_ptr<network::IMatchingService> m_service;
    StateFuncRunner<CNetworkSystem> m_runner;
    CRecvDataManager m_inbox;
    CP2PTcpSystem m_tcp;
    CP2PUdpSystem m_udp;
    CMatchingSystem m_matchingSystem;
    OnlineMatchingInfo m_onlineInfo;
    LocalMatchingInfo m_localInfo;
    bool m_onlineActive = false;
    bool m_localActive = false;
    std::uint32_t m_onlineEntryId = 0;
    Session m_session;
    Sync m_sync;
};

namespace network {

/// The cabinet's own. Creating it again only resets it.
void CreateNetworkSystem(std::unique_ptr<IMatchingService> service);
void DestroyNetworkSystem();
/// Before CreateNetworkSystem, this makes one without a service.
CNetworkSystem& GetNetworkSystem();

}  // namespace network
