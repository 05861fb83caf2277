#include "network/peer/network_system.h"

#include "network/peer/matching_service.h"
#include "network/peer/session_messages.h"

namespace {

std::unique_ptr<CNetworkSystem> g_networkSystem;

}  // namespace

namespace network {

void CreateNetworkSystem(std::unique_ptr<IMatchingService> service) {
    if (g_networkSystem)
        g_networkSystem->Reset();
    else
        g_networkSystem = std::make_unique<CNetworkSystem>(std::move(service));
}

void DestroyNetworkSystem() {
    g_networkSystem.reset();
}

CNetworkSystem& GetNetworkSystem() {
    if (!g_networkSystem)
        CreateNetworkSystem(nullptr);
    return *g_networkSystem;
}

}  // namespace network

CNetworkSystem::CNetworkSystem(std::unique_ptr<network::IMatchingService> service)
    : m_service(std::move(service)),
      m_tcp(m_inbox, [this](network::PeerId peer) { OnPeerLeft(peer); }),
      m_udp(m_inbox) {
    m_runner.CountRefreshes();
    Reset();
}

CNetworkSystem::~CNetworkSystem() = default;

void CNetworkSystem::Reset() {
    ulm_reget_net_property();
    for (CBaseMatchingInfo* matching : {&m_onlineInfo, &m_localInfo}) {
        EndMatching(*matching);
        matching->Clear();
    }
    m_onlineActive = m_localActive = false;
    CloseLinks();
    m_runner.Start(this, &CNetworkSystem::StateIdle);
}

void CNetworkSystem::Update() {
    m_udp.Update();
    m_tcp.Update();
    m_matchingSystem.Update(m_tcp.GetRefreshesOfFrame());
    if (m_tcp.GetLinkState() == CP2PTcpSystem::LinkState::Connected) {
        if (m_tcp.IsActive()) {
            ApplyMemberNews();
        } else {
            if (m_onlineActive)
                FinishOnlineMatching();
            if (m_localActive)
                FinishLocalMatching();
        }
    }
    m_runner.Update();
}

void CNetworkSystem::ApplyMemberNews() {
    if (const auto update =
            m_inbox.PopAs<network::MemberRecordUpdateMessage>(network::P2PMessage::MemberRecordUpdate)) {
        if (update->matching == network::MemberRecordUpdateMessage::kOnline)
            m_onlineInfo.SetMemberRecord(update->slot, update->record);
        else if (update->matching == network::MemberRecordUpdateMessage::kLocal)
            m_localInfo.SetMemberRecord(update->slot, update->record);
    }
    if (const auto left = m_inbox.Pop(network::P2PMessage::PeerLeft); left && left->sender == network::kHostPeer)
        OnPeerLeft(left->As<network::PeerLeftMessage>().back());
}

void CNetworkSystem::OnPeerLeft(network::PeerId peer) {
    if (!m_session.current || peer >= network::kMaxMembers)
        return;
    m_session.current->members[peer].joined = false;
    m_localInfo.members[peer].joined = false;
    m_udp.SetPeerEndpoint(peer, {});
    if (m_tcp.IsHosting() && peer != network::kHostPeer)
        SendToAll(network::P2PMessage::PeerLeft, platform::ToWire(network::PeerLeftMessage{peer, peer}));
}

bool CNetworkSystem::Send(network::P2PMessage type, std::string_view payload, network::PeerId destination) {
    return GetP2PMessageSpec(type).channel == network::P2PChannel::Udp ? m_udp.SendMessage(type, payload, destination)
                                                                       : m_tcp.SendMessage(type, payload, destination);
}

bool CNetworkSystem::SendToFirstPeer(network::P2PMessage type, std::string_view payload) {
    const CBaseMatchingInfo& matching = m_session.mode == network::SessionMode::Online ? m_onlineInfo : m_localInfo;
    return m_session.mode != network::SessionMode::None && !matching.isHost && Send(type, payload, network::kHostPeer);
}

bool CNetworkSystem::SendToAll(network::P2PMessage type, std::string_view payload) {
    return Send(type, payload, network::kToEveryMember);
}

bool CNetworkSystem::CloseRecruitment() {
    CBaseMatchingInfo* matching = m_session.current;
    if (!matching ||
        (matching->state != network::MatchingState::Searching && matching->state != network::MatchingState::Recruiting))
        return false;
    matching->closed = true;
    return true;
}

network::MatchingState CNetworkSystem::GetOnlineMatchingState() const {
    if (!m_session.current)
        return network::MatchingState::None;
    return m_session.current == &m_onlineInfo ? m_onlineInfo.state : network::MatchingState::Failed;
}

void CNetworkSystem::BeginMatching(network::SessionMode mode, const gamedata::PlayerDisplayData& ownRecord,
                                   int memberLimit) {
    CBaseMatchingInfo& matching = mode == network::SessionMode::Online ? m_onlineInfo : m_localInfo;
    m_session = {.mode = mode, .current = &matching};
    m_sync = {};
    matching.Clear();
    matching.SetOwnRecord(ownRecord);
    matching.memberLimit = std::clamp<int>(memberLimit, 1, network::kMaxMembers);
}

void CNetworkSystem::EndMatching(CBaseMatchingInfo& matching) {
    m_session = {};
    m_sync = {};
    matching.state = network::MatchingState::None;
    for (CBaseMatchingInfo::Member& member : matching.members)
        member.joined = false;
    EndOnlineEntry();
    m_matchingSystem.Stop();
}

void CNetworkSystem::CloseLinks() {
    m_tcp.Reset();
    m_udp.Close();
    m_inbox.ClearAll();
}

void CNetworkSystem::SetLinkMode(network::SessionMode mode) {
    m_tcp.Identity().mode = m_udp.Identity().mode = mode;
}

void CNetworkSystem::FinishLocalMatching() {
    m_localActive = false;
    EndMatching(m_localInfo);
    CloseLinks();
}

void CNetworkSystem::FinishOnlineMatching() {
    m_onlineActive = false;
    EndMatching(m_onlineInfo);
    m_runner.ChangeState(&CNetworkSystem::StateIdle);
    if (!m_localActive)
        return CloseLinks();
    m_session = {.mode = network::SessionMode::Local, .current = &m_localInfo};
    m_tcp.StopAccepting();
    m_tcp.DropOnlineGuests();
    SetLinkMode(network::SessionMode::Local);
}

void CNetworkSystem::CompleteMatching(int memberCount) {
    CBaseMatchingInfo* matching = m_session.current;
    if (!matching)
        return FailMatching();
    matching->memberCount = memberCount;
    EndOnlineEntry();
    m_matchingSystem.Stop();
    if (!matching->isHost)
        m_tcp.WatchHost();
    matching->state = memberCount < 2 ? network::MatchingState::CompleteAlone : network::MatchingState::Complete;
    (matching == &m_onlineInfo ? m_onlineActive : m_localActive) = memberCount > 1;
    m_runner.ChangeState(&CNetworkSystem::StateIdle);
}

void CNetworkSystem::FailMatching() {
    CBaseMatchingInfo* failed = m_session.current;
    switch (m_session.mode) {
        case network::SessionMode::Online: return FinishOnlineMatching();
        case network::SessionMode::Local: FinishLocalMatching(); break;
        case network::SessionMode::None: Reset(); break;
    }
    if (failed)
        failed->state = network::MatchingState::Failed;
    m_runner.ChangeState(&CNetworkSystem::StateIdle);
}
