#pragma once

#include <cstdint>
#include <string>

#include "gamedata/service_link.h"

namespace platform {
class PropertyNode;
}

namespace network {

// Calls to the online service, one at a time and in the order they were queued. A scene calls a request's setter
// and then polls its status once a frame:
//
//     OrbinetSetRequestGameFrozen(kFreezeSeconds);
//     ...
//     const auto& frozen = GetServiceRequest<COrbServGameFrozen>();
//     if (frozen.HasSucceeded() && frozen.reply.result == 0)
//
// Main thread only.

enum class ServiceMethod : std::uint32_t {
    Sample = 0,
    New = 1,
    Load = 2,
    LoadMusic = 3,
    Save = 4,
    SaveMusic = 5,
    Common = 6,
    Shop = 7,
    Hiscore = 8,
    Exception = 9,
    Buy = 10,
    EntryStart = 11,
    EntryEnd = 12,
    Frozen = 13,
    Lounge = 14,
    SaveEvent = 15,
    SavePrismBreak = 16,
    SaveCourse = 17,
    PlayStart = 18,
    PlayEnd = 19,
    SaveForumInflux = 21,
    Print = 22,
    PrintHistory = 23,
    LoadRival = 24,
    SaveCampaign = 25,
    SaveAutomation = 26,
    LoadAutomation = 27,
    SaveMegamix = 28,
    SaveHalgene = 29,
    DebugLog = 30,
    SaveRuvoLink = 31,
};
inline constexpr std::uint32_t kServiceMethodCount = 32;

/// How long the client waits for a reply to one send.
inline constexpr int kRequestTimeoutMs = 30000;
/// Sends of one request, while each meets a fault that may pass.
inline constexpr int kRequestSends = 3;
/// The display's refreshes between two sends of one request, so that a cabinet whose frames come slowly pauses no
/// longer.
inline constexpr int kRetryPauseRefreshes = 300;
/// The refreshes of a second on the slower cabinet, which count the pauses.
inline constexpr int kSlowestRefreshRate = 60;
/// Time for the updates between a reply and the next step, and for the first send to reach the line.
inline constexpr int kRequestEdgeMs = 5000;
/// The longest that one request takes from its first send to its end: every send timed out, and the pauses between
/// them. Requests go one at a time, and each of those ahead of a scene's own may take as long, so a scene that must go
/// on waits for its request no longer than this, and leaves it queued.
inline constexpr std::uint32_t kLongestRequestMs =
    kRequestSends * kRequestTimeoutMs + (kRequestSends - 1) * kRetryPauseRefreshes * 1000 / kSlowestRefreshRate +
    kRequestEdgeMs;

}  // namespace network

/// Base of the request objects, of which there is one for each method.
class COrbServBase {
public:
    virtual ~COrbServBase() = default;

    bool IsPending() const { return status == gamedata::ServiceRequestStatus::Pending; }
    bool HasSucceeded() const { return status == gamedata::ServiceRequestStatus::Succeeded; }
    /// Also true before the first call.
    bool HasFailed() const { return status == gamedata::ServiceRequestStatus::Failed; }

    virtual void Clear() { status = gamedata::ServiceRequestStatus::Failed; }
    void SetPending() { status = gamedata::ServiceRequestStatus::Pending; }
    void SetStatus(gamedata::ServiceRequestStatus value) { status = value; }

    /// The call begins: its fields are put aside, so that a later setter does not change a resend.
    virtual void SetRequest() = 0;
    /// Writes the fields of one send; false when it must not go out.
    virtual bool WriteNodes(platform::PropertyNode request) const = 0;
    /// False when the reply cannot be used.
    virtual bool ReadNodes(platform::PropertyNode reply);
    /// The call has ended.
    virtual void GetResponse(bool succeeded) = 0;

    gamedata::ServiceRequestStatus status = gamedata::ServiceRequestStatus::Failed;
};

/// False when the method waits already, or 31 requests do.
bool EnqueueServiceRequest(network::ServiceMethod method);

namespace network {

/// Who is playing, as the load setter stored it; empty for a guest.
struct CardIdentity {
    std::string cardDataId;
    std::string cardRefId;
};
CardIdentity& GetCardIdentity();

struct NoFields {};

}  // namespace network

template <network::ServiceMethod Method, class RequestFields = network::NoFields, class ReplyFields = network::NoFields>
class COrbServRequest : public COrbServBase {
public:
    static constexpr network::ServiceMethod kMethod = Method;

    /// What every setter does. A refusal marks the request as failed.
    bool Enqueue(const RequestFields& fields = {}) {
        if (!EnqueueServiceRequest(Method)) {
            SetStatus(gamedata::ServiceRequestStatus::Failed);
            return false;
        }
        m_queued = {network::GetCardIdentity(), fields};
        SetPending();
        return true;
    }

    void Clear() override {
        COrbServBase::Clear();
        m_queued = {};
        reply = {};
    }
    void SetRequest() final {
        m_sent = m_queued;
        m_received = {};
    }
    void GetResponse(bool succeeded) final {
        reply = succeeded ? m_received : ReplyFields{};
        SetStatus(succeeded ? gamedata::ServiceRequestStatus::Succeeded : gamedata::ServiceRequestStatus::Failed);
    }

    ReplyFields reply{};  ///< Valid while the request has succeeded.

protected:
    struct Call {
        network::CardIdentity card;
        RequestFields fields{};
    };

    Call m_sent;
    ReplyFields m_received{};

private:
    Call m_queued;
};

namespace network {

COrbServBase& GetServiceRequest(ServiceMethod method);

template <class Request>
Request& GetServiceRequest() {
    return static_cast<Request&>(GetServiceRequest(Request::kMethod));
}

}  // namespace network

/// Opens the client and connects it to the records. Until then requests only wait.
void InitServiceRequests();

namespace network {

/// Closes it, and forgets every request.
void TermServiceRequests();

}  // namespace network

/// Once a frame.
void UpdateServiceRequests();
/// Clears the requests of a player's play and the card's identity.
void ResetPlayerRequests();
