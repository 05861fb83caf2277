// How cabinets become one session: the search, then the host's and a guest's side of joining.

#include "gamedata/settings/cabinet_setting_game_data.h"
#include "network/peer/endpoints.h"
#include "network/peer/network_system.h"
#include "network/peer/session_messages.h"

namespace {

using LinkState = CP2PTcpSystem::LinkState;

enum class HostStep { AwaitGuest, Welcome, AwaitRecords, SendList, EndPass };

constexpr std::uint32_t kTwoMemberKind = 1;
constexpr std::uint32_t kHighestGroup = 255;
/// The waits, in refreshes of the display, so that a cabinet whose frames come slowly waits no longer.
constexpr std::uint64_t kRefreshesPerTimeoutUnit = 120;
constexpr std::uint32_t kAnswerRefreshes = 1200;
constexpr std::uint32_t kRecruitmentRefreshes = 14400;
/// In frames.
constexpr std::uint32_t kListEntryPeriod = 20;

ZelEndpoint EndpointToReach(const MemberRecordMessage& member) {
    return network::IsInOwnSubnet(member.local.address) ? member.local : member.global;
}

std::string MemberPayload(const gamedata::PlayerDisplayData& record, std::uint32_t id, network::PeerId slot, bool first,
                          bool second) {
    return platform::ToWire(MemberRecordMessage{record,
                                                static_cast<std::uint8_t>(id),
                                                slot,
                                                {first, second},
                                                {network::GetOwnGlobalEndpoint()},
                                                {network::GetOwnLocalEndpoint()}});
}

}  // namespace

void CNetworkSystem::StartLocalMatching(const gamedata::PlayerDisplayData& ownRecord, std::uint32_t group,
                                        std::uint32_t timeoutUnits, int memberLimit, bool memberFlag,
                                        std::uint32_t kind) {
    Reset();
    BeginMatching(network::SessionMode::Local, ownRecord,
                  kind == kTwoMemberKind ? std::min(memberLimit, 2) : memberLimit);
    m_session.ownMemberFlag = memberFlag;
    m_session.entryParameter = timeoutUnits;
    if (m_localInfo.memberLimit == 1)
        return CompleteMatching(1);

    m_tcp.Listen();
    if (!m_matchingSystem.StartLanDiscovery(static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(kind),
                                            network::GetOwnLocalEndpoint().port) ||
        group > kHighestGroup)
        return FailMatching();
    m_runner.ChangeState(&CNetworkSystem::StateWait);
}

void CNetworkSystem::StateWait() {
    CBaseMatchingInfo* matching = m_session.current;
    if (!matching)
        return FailMatching();
    if (m_runner.IsFirstFrameOfState())
        matching->state = network::MatchingState::Searching;

    const bool online = m_session.mode == network::SessionMode::Online;
    switch (online ? PollOnlineEntry(*matching) : PollDiscovery(*matching)) {
        case SearchResult::Searching:
            if (!online && matching->closed)
                CompleteMatching(1);
            return;
        case SearchResult::Host: return EnterSession(true);
        case SearchResult::Join: return EnterSession(false);
        case SearchResult::Nobody: return CompleteMatching(1);
        case SearchResult::Failed: return online && m_localActive ? GiveUpGroupEntry() : FailMatching();
    }
}

CNetworkSystem::SearchResult CNetworkSystem::PollDiscovery(CBaseMatchingInfo& matching) const {
    if (!m_matchingSystem.IsRunning())
        return SearchResult::Failed;
    if (m_matchingSystem.GetRole() == network::MatchingRole::Undecided)
        return SearchResult::Searching;
    matching.host = m_matchingSystem.GetHost();
    matching.sessionKey = network::SessionKeyOf(matching.host.address);
    return m_matchingSystem.GetRole() == network::MatchingRole::Host ? SearchResult::Host : SearchResult::Join;
}

void CNetworkSystem::EnterSession(bool isHost) {
    m_session.current->isHost = isHost;
    if (!isHost)
        m_tcp.Reset();
    m_runner.ChangeState(isHost ? &CNetworkSystem::StateHost : &CNetworkSystem::StateGuest);
}

void CNetworkSystem::StateHost() {
    CBaseMatchingInfo* matching = m_session.current;
    if (!matching)
        return FailMatching();
    if (m_runner.IsFirstFrameOfState())
        matching->state = network::MatchingState::Recruiting;

    switch (m_runner.GetStep<HostStep>()) {
        case HostStep::AwaitGuest: return AwaitGuest(*matching);
        case HostStep::Welcome: return WelcomeGuests(*matching);
        case HostStep::AwaitRecords:
            if ((TakeAnnouncement() && m_session.receivedCount >= m_tcp.GetClientCount()) ||
                m_runner.GetRefreshesInStep() >= kAnswerRefreshes)
                m_runner.ChangeStep(HostStep::SendList);
            return;
        case HostStep::SendList:
            if (m_session.receivedCount == 0)
                return FailMatching();
            matching->memberCount = m_session.receivedCount + 1;
            if (SendMemberList())
                m_runner.ChangeStep(HostStep::EndPass);
            return;
        case HostStep::EndPass: return EndRecruitingPass(*matching);
    }
}

void CNetworkSystem::AwaitGuest(CBaseMatchingInfo& matching) {
    if (m_runner.IsFirstFrameOfStep()) {
        matching.memberId = network::kHostPeer;
        m_tcp.StartAsHost(m_session.mode, matching.sessionKey);
        m_udp.Open(m_session.mode, matching.sessionKey, network::kHostPeer);
        m_udp.SetPeerEndpoint(network::kHostPeer, network::GetOwnLocalEndpoint());
        return;
    }
    if (m_tcp.GetLinkState() == LinkState::Connected)
        return m_runner.ChangeStep(HostStep::Welcome);
    if (m_tcp.GetLinkState() == LinkState::Error)
        return FailMatching();

    matching.closed |= m_inbox.Pop(network::P2PMessage::RecruitmentClosed).has_value();
    if (matching.closed) {
        m_tcp.StopAccepting();
        return matching.memberCount >= 2 ? m_runner.ChangeStep(HostStep::EndPass) : CompleteMatching(1);
    }
    if (m_session.mode == network::SessionMode::Local && matching.memberCount <= 1 &&
        m_runner.GetRefreshesInState() > m_session.entryParameter * kRefreshesPerTimeoutUnit)
        FailMatching();
}

void CNetworkSystem::WelcomeGuests(CBaseMatchingInfo& matching) {
    matching.SetOwnMember(network::kHostPeer);
    matching.members[network::kHostPeer].flag = m_session.ownMemberFlag;
    const int guests = m_tcp.GetClientCount();
    matching.memberCount = guests + 1;
    if (guests == 0)
        return CompleteMatching(1);
    for (auto guest = static_cast<network::PeerId>(guests - m_tcp.GetNewClientCount() + 1); guest <= guests; ++guest) {
        const network::PeerIdMessage welcome = {static_cast<std::uint16_t>(matching.memberCount), guest};
        if (!m_tcp.HostSend(network::P2PMessage::PeerIdAssignment, platform::ToWire(welcome),
                            network::kToThisConnection, guest))
            return FailMatching();
    }
    m_runner.ChangeStep(HostStep::AwaitRecords);
}

void CNetworkSystem::EndRecruitingPass(CBaseMatchingInfo& matching) {
    const bool complete = matching.memberCount >= matching.memberLimit || matching.closed;
    if (complete) {
        matching.matchingTime = static_cast<std::uint32_t>(zel_time_now_msec() / 1000);
        matching.matchingTimeValid = true;
    }
    const network::RecruitmentResultMessage result = {complete, complete ? matching.matchingTime : 0};
    if (!SendToAll(network::P2PMessage::RecruitmentResult, platform::ToWire(result)))
        FailMatching();
    else if (complete)
        CompleteMatching(matching.memberCount);
    else
        m_runner.ChangeStep(HostStep::AwaitGuest);
}

void CNetworkSystem::StateGuest() {
    CBaseMatchingInfo* matching = m_session.current;
    const auto step = m_runner.GetStep<GuestStep>();
    if (!matching || (step != GuestStep::Connect && !m_tcp.HasOpenConnection()))
        return FailMatching();

    switch (step) {
        case GuestStep::Connect:
            if (m_runner.IsFirstFrameOfStep())
                m_tcp.StartAsGuest(m_session.mode, matching->sessionKey, matching->host);
            else if (m_tcp.GetLinkState() == LinkState::Connected)
                m_runner.ChangeStep(GuestStep::AwaitPeerId);
            else if (m_tcp.GetLinkState() != LinkState::Starting)
                FailMatching();
            return;
        case GuestStep::AwaitPeerId:
            if (const auto welcome = m_inbox.PopAs<network::PeerIdMessage>(network::P2PMessage::PeerIdAssignment)) {
                if (welcome->peerId == network::kHostPeer || welcome->peerId >= network::kMaxMembers)
                    return FailMatching();
                matching->memberId = matching->peerId = m_tcp.Identity().ownPeerId =
                    static_cast<network::PeerId>(welcome->peerId);
                m_udp.Open(m_session.mode, matching->sessionKey, matching->peerId);
                m_udp.SetPeerEndpoint(network::kHostPeer, matching->host);
                m_inbox.Clear(network::P2PMessage::PeerIdAssignment);
                m_runner.ChangeStep(GuestStep::Announce);
            } else if (m_runner.GetRefreshesInStep() >= kAnswerRefreshes) {
                FailMatching();
            }
            return;
        case GuestStep::Announce:
            return SendAnnouncement() ? m_runner.ChangeStep(GuestStep::AwaitMembers) : FailMatching();
        case GuestStep::AwaitMembers: return AwaitMembers(*matching);
    }
}

void CNetworkSystem::AwaitMembers(CBaseMatchingInfo& matching) {
    if (m_runner.IsFirstFrameOfStep())
        m_session.listCount = m_session.presentCount = 0;
    if (const auto entry = PopListEntry()) {
        StoreListEntry(*entry);
        m_session.presentCount += entry->record.present;
        if (++m_session.listCount == network::kMaxMembers) {
            matching.memberCount = m_session.presentCount;
            m_session.listCount = m_session.presentCount = 0;
        }
    }

    const auto result = m_inbox.Pop(network::P2PMessage::RecruitmentResult);
    if (result && result->sender == network::kHostPeer && result->As<network::RecruitmentResultMessage>().complete) {
        matching.matchingTime = result->As<network::RecruitmentResultMessage>().matchingTime;
        matching.matchingTimeValid = true;
        return CompleteMatching(matching.memberCount);
    }
    if (m_session.mode == network::SessionMode::Local && std::exchange(matching.closed, false))
        SendToFirstPeer(network::P2PMessage::RecruitmentClosed, network::PeerIdPayload(matching.peerId));
    if (HasGuestWaitedTooLong())
        FailMatching();
}

bool CNetworkSystem::HasGuestWaitedTooLong() const {
    return m_runner.GetRefreshesInStep() >= kRecruitmentRefreshes && gamedata::IsNormalOperation();
}

bool CNetworkSystem::SendAnnouncement() {
    const CBaseMatchingInfo& own = *m_session.current;
    return SendToFirstPeer(network::P2PMessage::MemberAnnouncement,
                           MemberPayload(own.ownRecord, own.memberId, own.peerId, m_session.ownMemberFlag, false));
}

bool CNetworkSystem::SendListEntry(network::PeerId slot) {
    const CBaseMatchingInfo::Member& member = m_session.current->members[slot];
    return SendToAll(network::P2PMessage::MemberListEntry,
                     MemberPayload(member.record, member.id, slot, member.joined, member.flag));
}

/// One slot at a time, empty ones too.
bool CNetworkSystem::SendMemberList() {
    if (m_runner.GetFramesInStep() % kListEntryPeriod != 0)
        return false;
    const auto slot = static_cast<network::PeerId>(m_runner.GetFramesInStep() / kListEntryPeriod);
    if (!SendListEntry(slot)) {
        FailMatching();
        return false;
    }
    return slot + 1 == network::kMaxMembers;
}

/// Stores a guest's own record and gives its slot. A guest counts once, however often it speaks.
std::optional<network::PeerId> CNetworkSystem::TakeAnnouncement() {
    const auto data = m_inbox.Pop(network::P2PMessage::MemberAnnouncement);
    if (!data)
        return std::nullopt;
    const auto guest = data->As<MemberRecordMessage>();
    if (guest.slot != data->sender || guest.slot == network::kHostPeer || guest.slot >= network::kMaxMembers)
        return std::nullopt;
    CBaseMatchingInfo& matching = *m_session.current;
    m_session.receivedCount += !std::exchange(m_session.announced[guest.slot], true);
    matching.SetMember(guest.slot, guest.record, guest.memberId);
    matching.members[guest.slot].flag = guest.flags[0] == 1;
    m_udp.SetPeerEndpoint(guest.slot, EndpointToReach(guest));
    return guest.slot;
}

std::optional<MemberRecordMessage> CNetworkSystem::PopListEntry() {
    const auto data = m_inbox.Pop(network::P2PMessage::MemberListEntry);
    if (!data || data->sender != network::kHostPeer)
        return std::nullopt;
    const auto entry = data->As<MemberRecordMessage>();
    return entry.slot < network::kMaxMembers ? std::optional(entry) : std::nullopt;
}

void CNetworkSystem::StoreListEntry(const MemberRecordMessage& entry) {
    CBaseMatchingInfo& matching = *m_session.current;
    matching.SetMember(entry.slot, entry.record, entry.memberId);
    matching.members[entry.slot].joined = entry.flags[0] == 1;
    matching.members[entry.slot].flag = entry.flags[1] == 1;
    m_udp.SetPeerEndpoint(entry.slot, EndpointToReach(entry));
}
