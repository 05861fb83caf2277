#include "network/peer/messages.h"

namespace {

/// Minutes of the busiest message.
constexpr std::size_t kLongestList = 4096;

constexpr P2PMessageSpec Tcp(std::size_t size) {
    return {network::P2PChannel::Tcp, size};
}

constexpr P2PMessageSpec Udp(std::size_t size) {
    return {network::P2PChannel::Udp, size};
}

constexpr P2PMessageSpec P2PMessageSpecTable[network::kP2PMessageTypeCount] = {
    Tcp(2), Tcp(2),  Tcp(4),   Tcp(180), Tcp(180), Tcp(5),   Tcp(10), Tcp(2),  Tcp(4),  Tcp(8),   // 0
    Tcp(2), Tcp(36), Tcp(144), Tcp(5),   Tcp(5),   Tcp(17),  Tcp(77), Tcp(22), Tcp(4),  Tcp(5),   // 10
    Udp(2), Udp(2),  Udp(36),  Udp(144), Udp(22),  Tcp(163), Tcp(0),  Tcp(0),  Tcp(10), Tcp(32),  // 20
    Tcp(0), Tcp(6),  Tcp(0),   Tcp(162), Tcp(3),   Udp(5),                                        // 30
};

std::size_t IndexOf(network::P2PMessage type) {
    return static_cast<std::size_t>(type);
}

bool IsKnown(network::P2PMessage type) {
    return IndexOf(type) < network::kP2PMessageTypeCount;
}

std::string FitPayload(network::P2PMessage type, std::string_view payload) {
    std::string fitted(payload);
    fitted.resize(GetP2PMessageSpec(type).size);
    return fitted;
}

}  // namespace

P2PMessageSpec GetP2PMessageSpec(network::P2PMessage type) {
    return IsKnown(type) ? P2PMessageSpecTable[IndexOf(type)] : P2PMessageSpec{};
}

bool P2PMessageHeader::IsFor(network::PeerId own) const {
    return destination == network::kToEveryMember || destination == network::kToThisConnection ||
           (destination < network::kMaxMembers && destination == own);
}

bool P2PMessageHeader::IsRelayedTo(network::PeerId guest) const {
    return sender != network::kHostPeer &&
           (destination == network::kToEveryMember ? guest != sender : guest == destination);
}

namespace network {

std::string BuildMessage(const P2PMessageHeader& header, std::string_view payload) {
    return platform::ToWire(header) + FitPayload(header.type, payload);
}

std::optional<P2PMessageHeader> ParseMessage(std::string_view message, std::uint64_t sessionKey) {
    const auto header = platform::FromWire<P2PMessageHeader>(message);
    if (header.sessionKey != sessionKey || !IsKnown(header.type) ||
        message.size() != P2PMessageHeader::kSize + GetP2PMessageSpec(header.type).size)
        return std::nullopt;
    return header;
}

}  // namespace network

void CRecvDataManager::Push(network::P2PMessage type, network::PeerId sender, std::string_view payload) {
    if (GetP2PMessageSpec(type).size > 0 && Count(type) < kLongestList)
        m_lists[IndexOf(type)].push_back({sender, FitPayload(type, payload)});
}

std::optional<RecvData> CRecvDataManager::Pop(network::P2PMessage type) {
    if (Count(type) == 0)
        return std::nullopt;
    CRecvDataList& list = m_lists[IndexOf(type)];
    std::optional data = std::move(list.front());
    list.pop_front();
    return data;
}

std::size_t CRecvDataManager::Count(network::P2PMessage type) const {
    return IsKnown(type) ? m_lists[IndexOf(type)].size() : 0;
}

void CRecvDataManager::Clear(network::P2PMessage type) {
    if (IsKnown(type))
        m_lists[IndexOf(type)].clear();
}

void CRecvDataManager::ClearAll() {
    for (CRecvDataList& list : m_lists)
        list.clear();
}
