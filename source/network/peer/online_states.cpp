// Matching through the service, alone or as a local group.

#include "network/peer/endpoints.h"
#include "network/peer/matching_service.h"
#include "network/peer/network_system.h"
#include "network/peer/session_messages.h"

namespace {

// The host goes through Introduce, Collect and GoOnline, with SendList between the last two when
// the list has to go out whole. A guest uses only Introduce and Collect: once its announcement is
// sent it stays in Collect and follows the host.
enum class GroupStep { Introduce, Collect, SendList, GoOnline };

/// In frames.
constexpr std::uint32_t kSendPeriod = 20;
// A send that fails on frame 60 of its step gives 60 / 20 + 1 = 4 and fails the matching.
constexpr std::uint32_t kMostAttempts = 4;
/// In refreshes of the display.
constexpr std::uint32_t kCollectRefreshes = 1800;
// PollOnlineEntry looks no further than this into the service's list, even for a host in the same
// subnet.
constexpr std::size_t kMostHosts = 16;

}  // namespace

// Without a local session the cabinet enters the service's search as one player. With one, the
// group first exchanges records over its local links, and the group states then decide whether an
// entry is made.
void CNetworkSystem::StartOnlineMatching(const gamedata::PlayerDisplayData& ownRecord, std::uint32_t condition,
                                         std::uint32_t parameter, int memberLimit, bool joinOnly, std::uint32_t kind) {
    // The earlier online matching must end before the local flag is read, since that flag decides
    // between building on the local session and resetting everything.
    if (m_onlineActive)
        FinishOnlineMatching();
    // The local links and members are still needed here, so only old closing messages go; one left
    // over from the local recruitment would otherwise be read as belonging to the online one.
    if (m_localActive)
        m_inbox.Clear(network::P2PMessage::RecruitmentClosed);
    else
        Reset();
    BeginMatching(network::SessionMode::Online, ownRecord, memberLimit);
    m_session.entryCondition = condition;
    m_session.entryParameter = parameter;
    m_session.entryKind = kind;
    // A matching for one member needs neither the service nor the links.
    if (m_onlineInfo.memberLimit == 1)
        return CompleteMatching(1);
    // The Guest claim turns an empty host list into Nobody; an undecided cabinet would become a
    // host instead.
    if (!m_localActive)
        return StartNewEntry(1, joinOnly ? network::MatchingRole::Guest : network::MatchingRole::Undecided);

    m_tcp.Listen();
    m_onlineInfo.sessionKey = m_localInfo.sessionKey;
    m_onlineInfo.host = m_localInfo.host;
    m_onlineInfo.peerId = m_localInfo.peerId;
    m_onlineInfo.memberId = m_localInfo.memberId;
    m_onlineInfo.isHost = m_localInfo.isHost;
    m_session.ownMemberFlag = m_localInfo.members[m_localInfo.peerId].flag;
    // Both links get the local key as their online key for now. The host sends its online key in
    // the GroupEntry message, and a guest overwrites this one when that arrives.
    m_tcp.Identity().SetKey(network::SessionMode::Online, m_localInfo.sessionKey);
    m_udp.Identity().SetKey(network::SessionMode::Online, m_localInfo.sessionKey);
    m_runner.ChangeState(m_localInfo.isHost ? &CNetworkSystem::StateGroupHost : &CNetworkSystem::StateGroupGuest);
}

// Needs a current matching, as the free places come from its limit: with a limit of 4 and 2
// players, p_rest is 2, and it stops at 0 when the group is larger than the limit. The request
// carries m_onlineEntryId, which is 0 for a new entry. False when there is no service.
bool CNetworkSystem::QueueEntry(int players, network::MatchingRole claim, std::uint32_t kind, std::uint32_t condition,
                                std::uint32_t parameter) {
    const ZelEndpoint global = network::GetOwnGlobalEndpoint();
    const int freePlaces = std::max(m_session.current->memberLimit - players, 0);
    return m_service && m_service->StartEntry({.c_ver = network::GetMatchingVersion(),
                                               .p_num = static_cast<std::uint8_t>(players),
                                               .p_rest = static_cast<std::uint8_t>(freePlaces),
                                               .filter = static_cast<std::uint8_t>(kind),
                                               .mid = condition,
                                               .sec = parameter,
                                               .gip = global.address,
                                               .lip = network::GetOwnLocalEndpoint().address,
                                               .port = global.port,
                                               .claim = static_cast<std::uint8_t>(claim),
                                               .entry_id = m_onlineEntryId});
}

void CNetworkSystem::StartNewEntry(int players, network::MatchingRole claim) {
    // PollOnlineEntry reads the claim later to decide what an answer means, so it is stored before
    // the request goes out.
    m_session.claim = claim;
    m_onlineEntryId = 0;
    if (QueueEntry(players, claim, m_session.entryKind, m_session.entryCondition, m_session.entryParameter))
        m_runner.ChangeState(&CNetworkSystem::StateWait);
    else
        FailMatching();
}

// Does nothing until PollOnlineEntry has stored an entry id. A cabinet that is still alone asks
// again as undecided and returns to the search, where it may end up joining another host; one that
// has guests keeps its role and its state.
void CNetworkSystem::UpdateOnlineEntry(std::uint32_t kind, std::uint32_t condition, std::uint32_t parameter) {
    const CBaseMatchingInfo* matching = m_session.current;
    if (m_onlineEntryId == 0 || !matching)
        return;
    const bool alone = matching->memberCount < 2;
    const network::MatchingRole role = matching->isHost ? network::MatchingRole::Host : network::MatchingRole::Guest;
    // The request comes first in the condition, so it is queued in both cases and only the return
    // to StateWait depends on being alone. A member count of 0 is sent as one player.
    if (QueueEntry(std::max(matching->memberCount, 1), alone ? network::MatchingRole::Undecided : role, kind, condition,
                   parameter) &&
        alone)
        m_runner.ChangeState(&CNetworkSystem::StateWait);
}

// The id is cleared in the same step as it is handed over, so a second call does nothing.
void CNetworkSystem::EndOnlineEntry() {
    if (m_onlineEntryId != 0)
        m_service->EndEntry(std::exchange(m_onlineEntryId, 0));
}

// Turns the service's answer into the next role and fills in the host endpoint and session key
// that go with it. A status other than Done or Running counts as failed.
CNetworkSystem::SearchResult CNetworkSystem::PollOnlineEntry(CBaseMatchingInfo& matching) {
    network::MatchAnswer answer = m_service->GetAnswer();
    if (answer.status != network::MatchAnswer::Status::Done)
        return answer.status == network::MatchAnswer::Status::Running ? SearchResult::Searching : SearchResult::Failed;
    if (answer.hosts.empty() && m_session.claim == network::MatchingRole::Guest)
        return SearchResult::Nobody;
    const ZelEndpoint own = network::GetOwnLocalEndpoint();
    // A cabinet that claims to be host ignores the hosts listed; an undecided one becomes host
    // only when there are none. Past this point the list has at least one host, which front()
    // below relies on.
    if (answer.hosts.empty() || m_session.claim == network::MatchingRole::Host) {
        m_onlineEntryId = answer.entryId;
        matching.host = own;
        // The key comes from the local address that QueueEntry sends as lip. A joining cabinet
        // derives its key from the same field, so both sides reach the same key without exchanging
        // it.
        matching.sessionKey = network::SessionKeyOf(own.address);
        return SearchResult::Host;
    }

    // A cabinet in the same shop comes before the first one.
    answer.hosts.resize(std::min(answer.hosts.size(), kMostHosts));
    const auto near = std::ranges::find_if(answer.hosts, network::IsInOwnSubnet, &network::MatchAnswer::Host::lip);
    const network::MatchAnswer::Host& host = near != answer.hosts.end() ? *near : answer.hosts.front();
    // A near host is reached at its local address with this cabinet's own local port, because the
    // listed port goes with the global address. The key uses lip in both cases.
    matching.host = near != answer.hosts.end() ? ZelEndpoint{host.lip, own.port} : ZelEndpoint{host.gip, host.port};
    matching.sessionKey = network::SessionKeyOf(host.lip);
    return SearchResult::Join;
}

// The group keeps the matching time of its local session, when that has one.
void CNetworkSystem::CompleteWithGroup(int memberCount) {
    if (m_localInfo.matchingTimeValid) {
        m_onlineInfo.matchingTime = m_localInfo.matchingTime;
        m_onlineInfo.matchingTimeValid = true;
    }
    CompleteMatching(memberCount);
}

// Completes the matching with the members already there, once they have been told. If the message
// cannot be sent, the online matching fails and the local session is finished as well.
void CNetworkSystem::GiveUpGroupEntry() {
    if (SendToAll(network::P2PMessage::RecruitmentResult,
                  platform::ToWire(network::RecruitmentResultMessage{.complete = true})))
        return CompleteWithGroup(m_onlineInfo.memberCount);
    FailMatching();
    FinishLocalMatching();
}

/// False when the matching has gone. Until the group is online it talks with its local key.
bool CNetworkSystem::EnterGroupState() {
    if (m_session.current != &m_onlineInfo) {
        FailMatching();
        return false;
    }
    if (m_runner.IsFirstFrameOfState()) {
        m_onlineInfo.state = network::MatchingState::GroupPreparing;
        SetLinkMode(network::SessionMode::Local);
    }
    return true;
}

// Meant for the frames on which a send was tried, which are kSendPeriod apart; the frame count of
// the step stands in for a counter of attempts.
void CNetworkSystem::RetryGroupSend(bool sent) {
    if (sent)
        m_runner.ChangeStep(GroupStep::Collect);
    else if (m_runner.GetFramesInStep() / kSendPeriod + 1 >= kMostAttempts)
        FailMatching();
}

void CNetworkSystem::StateGroupHost() {
    if (!EnterGroupState())
        return;
    switch (m_runner.GetStep<GroupStep>()) {
        case GroupStep::Introduce:
            m_onlineInfo.SetOwnMember(network::kHostPeer);
            m_onlineInfo.members[network::kHostPeer].flag = m_session.ownMemberFlag;
            // Counts the host's own entry. CollectGroup adds one for each guest it forwards and
            // compares the total with the size of the local group.
            m_session.sendCounter = 1;
            if (m_runner.GetFramesInStep() % kSendPeriod == 0)
                RetryGroupSend(SendListEntry(network::kHostPeer));
            return;
        case GroupStep::Collect: return CollectGroup();
        case GroupStep::SendList:
            // Announcements still in the inbox must be taken before silent members are adopted, or
            // a guest whose message is merely waiting would be dropped. The slots returned can be
            // ignored, because the whole list is sent next.
            if (m_runner.IsFirstFrameOfStep()) {
                while (m_inbox.Count(network::P2PMessage::MemberAnnouncement) > 0)
                    TakeAnnouncement();
                AdoptSilentMembers();
            }
            if (SendMemberList())
                m_runner.ChangeStep(GroupStep::GoOnline);
            return;
        case GroupStep::GoOnline: return TakeGroupOnline();
    }
}

// Takes one announcement at a time and forwards it to the group before taking the next. A forward
// that fails leaves the slot pending, to be tried again on the next send frame.
void CNetworkSystem::CollectGroup() {
    std::optional<network::PeerId>& pending = m_session.slotToForward;
    if (!pending)
        pending = TakeAnnouncement();
    m_onlineInfo.memberCount = m_session.receivedCount + 1;
    if (pending && m_runner.GetFramesInStep() % kSendPeriod == 0 && SendListEntry(*pending)) {
        ++m_session.sendCounter;
        pending.reset();
    }

    // The group is complete when nobody is waiting to be forwarded and each slot joined locally
    // has an online record.
    bool allReported = !pending;
    for (network::PeerId slot = 0; slot < network::kMaxMembers; ++slot)
        allReported &= !m_localInfo.members[slot].joined || m_onlineInfo.members[slot].record.present;
    // In a group of three, the host's entry and two forwarded guests make 3, so everybody has each
    // record and the list can be skipped. With another total the whole list goes out first.
    if (allReported)
        m_runner.ChangeStep(m_session.sendCounter == m_localInfo.memberCount ? GroupStep::GoOnline
                                                                             : GroupStep::SendList);
    else if (m_runner.GetRefreshesInStep() > kCollectRefreshes)
        m_runner.ChangeStep(GroupStep::SendList);
}

/// Members of the local group who did not report keep their record and their place, but are dropped.
void CNetworkSystem::AdoptSilentMembers() {
    for (network::PeerId slot = 0; slot < network::kMaxMembers; ++slot) {
        const CBaseMatchingInfo::Member& local = m_localInfo.members[slot];
        CBaseMatchingInfo::Member& online = m_onlineInfo.members[slot];
        if (!local.record.present || online.record.present)
            continue;
        // The second value marks the slot as not joined.
        online = {local.record, false, local.id, local.flag};
        // A guest comes here too, and its own slot may be among those without an online record; it
        // is filled in again as its own and not left as dropped.
        if (slot == m_onlineInfo.peerId) {
            m_onlineInfo.SetOwnMember(slot);
        } else if (m_onlineInfo.isHost) {
            // The exchange yields the old mark, so a slot is added to the count once, however
            // often it comes by here. Closing the connection also reports the peer as gone.
            m_session.receivedCount += !std::exchange(m_session.announced[slot], true);
            m_tcp.ClosePeer(slot);
        }
    }
}

// Tells the group how many places are sought, then moves the host to the online key. With a limit
// of 4 and a group of 2 that is 2 places; without a usable service it is 0 and the group completes
// as it is.
void CNetworkSystem::TakeGroupOnline() {
    const int groupSize = m_onlineInfo.memberCount = m_localInfo.memberCount;
    const bool mayRecruit = m_service && m_service->IsMatchingEnabled();
    const int sought = mayRecruit ? std::max(m_onlineInfo.memberLimit - groupSize, 0) : 0;
    const network::GroupEntryMessage entry = {m_onlineInfo.sessionKey, static_cast<std::uint8_t>(groupSize),
                                              static_cast<std::uint8_t>(sought)};
    // This must leave before the link mode changes: guests still listen with the local key and
    // learn the online one from this message.
    if (!SendToAll(network::P2PMessage::GroupEntry, platform::ToWire(entry)))
        return FailMatching();
    SetLinkMode(network::SessionMode::Online);
    if (sought == 0)
        CompleteWithGroup(groupSize);
    else
        StartNewEntry(groupSize, network::MatchingRole::Host);
}

void CNetworkSystem::StateGroupGuest() {
    if (!EnterGroupState())
        return;
    if (m_runner.GetStep<GroupStep>() != GroupStep::Introduce)
        FollowGroupOnline();
    else if (m_runner.GetFramesInStep() % kSendPeriod == 0)
        RetryGroupSend(SendAnnouncement());
}

// Stores one list entry per frame and looks for the GroupEntry only when none is waiting, so the
// entries that have come are in place before the group goes online.
void CNetworkSystem::FollowGroupOnline() {
    if (const auto member = PopListEntry())
        return StoreListEntry(*member);

    const auto data = m_inbox.Pop(network::P2PMessage::GroupEntry);
    // No message, or one from somebody other than the host, becomes a group size of 0 and falls
    // under the same range check as a bad size. The guest then keeps waiting until its time is up.
    const auto entry = data && data->sender == network::kHostPeer ? data->As<network::GroupEntryMessage>()
                                                                  : network::GroupEntryMessage{};
    if (entry.groupSize < 1 || entry.groupSize > network::kMaxMembers) {
        if (HasGuestWaitedTooLong())
            FailMatching();
        return;
    }
    AdoptSilentMembers();
    // Both links need the new key before they are switched to online mode.
    m_tcp.Identity().SetKey(network::SessionMode::Online, entry.onlineKey);
    m_udp.Identity().SetKey(network::SessionMode::Online, entry.onlineKey);
    SetLinkMode(network::SessionMode::Online);
    m_onlineInfo.memberCount = entry.groupSize;
    if (entry.sought == 0)
        return CompleteWithGroup(entry.groupSize);
    m_onlineInfo.state = network::MatchingState::Recruiting;
    // The link to the host already stands, so the guest skips the steps of connecting and
    // announcing itself.
    m_runner.ChangeState(&CNetworkSystem::StateGuest, GuestStep::AwaitMembers);
}
