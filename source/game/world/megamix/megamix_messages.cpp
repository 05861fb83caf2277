/*
 * Forwards the battle's link calls to the shared network system and uses `matching` to tell host
 * from guest where a message's route depends on it.
 */
#include "game/world/megamix/megamix_messages.h"

#include "network/peer/network_system.h"

namespace Game {

bool MegamixLink::IsSessionOpen() const {
    return network::GetNetworkSystem().IsSessionActive();
}

bool MegamixLink::IsLocalSession() const {
    return network::GetNetworkSystem().IsLocalActive();
}

bool MegamixLink::IsConnected() const {
    return network::GetNetworkSystem().IsLinkActive();
}

void MegamixLink::StartSync(int limitFrames) {
    network::GetNetworkSystem().StartSync(limitFrames);
}

bool MegamixLink::IsSyncDone() const {
    return network::GetNetworkSystem().IsSyncDone();
}

void MegamixLink::SendToAll(network::P2PMessage type, std::string_view payload) {
    network::GetNetworkSystem().SendToAll(type, payload);
}

// Without a matching the sender is treated as a guest, so the message goes to the first peer
// alone.
void MegamixLink::SendToHost(network::P2PMessage type, std::string_view payload) {
    if (matching && matching->isHost)
        SendToAll(type, payload);
    else
        network::GetNetworkSystem().SendToFirstPeer(type, payload);
}

// Takes the message out of the inbox, so each is handed out once; who sent it is not passed on.
std::optional<std::string> MegamixLink::Receive(network::P2PMessage type) {
    const auto data = network::GetNetworkSystem().GetInbox().Pop(type);
    return data ? std::optional(data->payload) : std::nullopt;
}

// The message is entered under the host's peer number, whoever injects it.
void MegamixLink::Inject(network::P2PMessage type, std::string_view payload) {
    network::GetNetworkSystem().GetInbox().Push(type, network::kHostPeer, payload);
}

void MegamixLink::Clear(network::P2PMessage type) {
    network::GetNetworkSystem().GetInbox().Clear(type);
}

// Does nothing on a guest, which keeps a message from being sent round again by its receivers.
void MegamixLink::RelayFromHost(network::P2PMessage type, std::string_view payload) {
    if (matching && matching->isHost)
        SendToAll(type, payload);
}

}  // namespace Game
