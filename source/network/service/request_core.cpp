/*
 * Queues the game's calls to the online service and runs them one at a time. A fixed table ties
 * each method to its wire name and request class, and a single context owns the request objects,
 * the queue, the client and the one call in progress. A setter only adds its method to the queue;
 * the update made once a frame takes it out, freezes its fields, sends it, repeats it after
 * passing faults, and gives the outcome back to the request object, where scenes poll it.
 */
#include "network/service/request_core.h"

#include <algorithm>
#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>

#include "host/orb3/client.h"
#include "host/orb3/status.h"
#include "network/service/cabinet_requests.h"
#include "network/service/event_requests.h"
#include "network/service/player_requests.h"
#include "network/service/record_link.h"
#include "network/service/request_nodes.h"
#include "network/service/trade_requests.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/refresh_counter.h"

namespace {

constexpr std::string_view kModule = "game";
// Counts only methods still in the queue; the call in progress has already left it.
constexpr std::size_t kMaxWaiting = 31;

// Decides whether ResetPlayerRequests clears the request.
enum class Owner { Cabinet, Player };
enum class Attributes { KeyAndVersion, KeyOnly };

struct MethodEntry {
    network::ServiceMethod method;
    std::string_view name;
    std::unique_ptr<COrbServBase> (*create)();
    Owner owner;
    Attributes attributes;
};

template <class Request>
constexpr MethodEntry Entry(std::string_view name, Owner owner, Attributes attributes = Attributes::KeyAndVersion) {
    // A lambda that captures nothing converts to a plain function pointer, which lets the table be
    // a compile-time constant. Method and class both come from Request, so the cast in
    // GetServiceRequest<Request>() fits the object made here.
    return {Request::kMethod, name, []() -> std::unique_ptr<COrbServBase> { return std::make_unique<Request>(); },
            owner, attributes};
}

// Entries are found by their method, so their order carries no meaning for lookups. A method
// without an entry gets no request object and is not registered with the client.
constexpr MethodEntry ServiceMethodTable[] = {
    Entry<COrbServGameSample>("qm6_sample", Owner::Cabinet),
    Entry<COrbServGameNew>("qm6_new", Owner::Player),
    Entry<COrbServGameLoad>("qm6_load", Owner::Player),
    Entry<COrbServGameLoadMusic>("qm6_load_m", Owner::Player),
    Entry<COrbServGameSave>("qm6_save", Owner::Player),
    Entry<COrbServGameSaveMusic>("qm6_save_m", Owner::Player),
    Entry<COrbServGameCommon>("qm6_common", Owner::Cabinet),
    Entry<COrbServGameShop>("qm6_shop", Owner::Cabinet),
    Entry<COrbServGameHiscore>("qm6_hiscore", Owner::Cabinet),
    Entry<COrbServGameException>("qm6_exception", Owner::Cabinet, Attributes::KeyOnly),
    Entry<COrbServGameBuy>("qm6_buy", Owner::Player),
    Entry<COrbServGameEntryStart>("qm6_entry_s", Owner::Player),
    Entry<COrbServGameEntryEnd>("qm6_entry_e", Owner::Player),
    Entry<COrbServGameFrozen>("qm6_frozen", Owner::Cabinet),
    Entry<COrbServGameLounge>("qm6_lounge", Owner::Cabinet),
    Entry<COrbServGameSaveEvent>("qm6_save_e", Owner::Player),
    Entry<COrbServGameSavePrismBreak>("qm6_save_pb", Owner::Player),
    Entry<COrbServGameSaveCourse>("qm6_save_c", Owner::Player),
    Entry<COrbServGamePlayStart>("qm6_play_s", Owner::Player),
    Entry<COrbServGamePlayEnd>("qm6_play_e", Owner::Player),
    Entry<COrbServGameSaveForumInflux>("qm6_save_fi", Owner::Player),
    Entry<COrbServGamePrint>("qm6_print", Owner::Player),
    Entry<COrbServGamePrintHistory>("qm6_print_h", Owner::Player),
    Entry<COrbServGameLoadRival>("qm6_load_r", Owner::Player),
    Entry<COrbServGameSaveCampaign>("qm6_save_campaign", Owner::Cabinet),
    Entry<COrbServGameSaveAutomation>("qm6_save_ap", Owner::Cabinet),
    Entry<COrbServGameLoadAutomation>("qm6_load_ap", Owner::Cabinet),
    Entry<COrbServGameSaveMegamix>("qm6_save_mega", Owner::Player),
    Entry<COrbServGameSaveHalgene>("qm6_save_halgene", Owner::Player),
    Entry<COrbServGameDebugLog>("qm6_log", Owner::Cabinet, Attributes::KeyOnly),
    Entry<COrbServGameSaveRuvoLink>("qm6_save_ruvo_link", Owner::Player, Attributes::KeyOnly),
};

/// Null for a number that names no method.
const MethodEntry* FindEntry(network::ServiceMethod method) {
    const auto* entry = std::ranges::find(ServiceMethodTable, method, &MethodEntry::method);
    return entry != std::end(ServiceMethodTable) ? entry : nullptr;
}

// The detail counts only for the answered codes: -11 with 203 is sent again, -11 with 404 is not.
// Any other code except 0 is retried whatever its detail.
bool IsWorthRetrying(Orb3Result result) {
    // With these codes the service has answered, and the detail says how.
    constexpr std::int16_t kAnsweredCodes[] = {-18, -17, -13, -11, -10};
    constexpr std::int16_t kTransientDetails[] = {200, 201, 203, 206};
    if (std::ranges::count(kAnsweredCodes, result.code) > 0)
        return std::ranges::count(kTransientDetails, result.detail) > 0;
    return result.code != 0;
}

// Both callbacks keep a reference to the entry, so it must live as long as the client; the entries
// of ServiceMethodTable do. The request object is looked up at each call instead of being held,
// because TermServiceRequests replaces the objects.
Orb3Method MakeClientMethod(const MethodEntry& entry) {
    const auto build = [&entry](platform::PropertyNode request) {
        request.Put("k@", network::GetClientKey());
        if (entry.attributes == Attributes::KeyAndVersion)
            request.Put("ver@", "0");
        return network::GetServiceRequest(entry.method).WriteNodes(request);
    };
    const auto read = [&entry](platform::PropertyNode reply) {
        // A reply with a missing or malformed node may throw while it is read. That becomes an
        // unusable reply here, so this exception does not travel on into the client.
        try {
            return network::GetServiceRequest(entry.method).ReadNodes(reply);
        } catch (const PropertyUtility::PropertyException&) {
            return false;
        }
    };
    return {std::string(entry.name), build, read};
}

class ServiceRequestContext {
public:
    ServiceRequestContext() {
        for (const MethodEntry& entry : ServiceMethodTable)
            m_requests[static_cast<int>(entry.method)] = entry.create();
    }

    void Open() {
        m_client = zel_orb3_open();
        if (m_client) {
            std::vector<Orb3Method> methods;
            std::ranges::transform(ServiceMethodTable, std::back_inserter(methods), MakeClientMethod);
            zel_orb3_configure(*m_client, network::kRequestTimeoutMs);
            zel_orb3_register_methods(*m_client, kModule, std::move(methods));
        }
        // Set even when no client could be opened: updates then still work through the queue and
        // requests end as failed, where otherwise they would stay pending.
        m_initialised = true;
    }

    // The method must have an entry in the table. Number 20 has a slot but a null pointer, and
    // numbers from 32 on make at() throw.
    COrbServBase& GetRequest(network::ServiceMethod method) const { return *m_requests.at(static_cast<int>(method)); }

    bool Enqueue(network::ServiceMethod method) {
        // Only waiting methods count as duplicates. One whose call is already in progress can be
        // queued again, as the call works on the fields that SetRequest put aside.
        if (m_waiting.size() == kMaxWaiting || std::ranges::count(m_waiting, method) > 0)
            return false;
        m_waiting.push_back(method);
        return true;
    }

    void Update() {
        if (!m_initialised)
            return;
        if (m_client)
            zel_orb3_update(*m_client);
        ShowStatusInDumps();
        // Stepping comes before dispatching, so a call that ends in this step is also reported in
        // this update. The refreshes are counted even with no call in progress; otherwise the
        // first count of a pause could include a long idle time.
        StepCall(m_refreshes.CountSinceLastCall());
        DispatchServiceRequests();
    }

    network::CardIdentity card;

private:
    // A call goes from Taken to Send to Poll and then to Finished, or through WaitBeforeRetry back
    // to Send. It moves on by at most one state in StepCall and one step in
    // DispatchServiceRequests per update.
    enum class RunState { Taken, Send, Poll, WaitBeforeRetry, Finished };

    /// A request from when it leaves the queue.
    struct Run {
        const MethodEntry* entry;
        RunState state = RunState::Taken;
        std::optional<Orb3Result> result{};
        int sends = 0;
        int waitCounter = 0;  ///< Refreshes of the display before a retry.
    };

    /// In the queue, it takes an update to pass over.
    static constexpr auto kDropped = static_cast<network::ServiceMethod>(network::kServiceMethodCount);

    bool SendServiceRequest() {
        ++m_run->sends;
        // Cleared before the send, so that Poll cannot take the previous attempt's result for the
        // new one.
        m_run->result.reset();
        const std::string name = std::string(kModule).append(".").append(m_run->entry->name);
        // The callback writes into m_run, which therefore has to stay until the result is in. A
        // send that is not accepted leaves no result, and the call finishes as failed without a
        // retry.
        return m_client &&
               zel_orb3_send_request(*m_client, name, [this](Orb3Result result) { m_run->result = result; }) >= 0;
    }

    void StepCall(int refreshes) {
        if (!m_run)
            return;
        RunState& state = m_run->state;
        if (state == RunState::Send) {
            state = SendServiceRequest() ? RunState::Poll : RunState::Finished;
        } else if (state == RunState::Poll && m_run->result) {
            // With three sends allowed, faults after the first and second lead to a pause; after
            // the third, 3 < 3 is false and the call finishes.
            const bool again = IsWorthRetrying(*m_run->result) && m_run->sends < network::kRequestSends;
            state = again ? RunState::WaitBeforeRetry : RunState::Finished;
        } else if (state == RunState::WaitBeforeRetry) {
            // The comparison uses the count from before this update. At one refresh per update it
            // first exceeds 300 on the 302nd update of the pause, and the send follows in the next
            // one.
            const int waited = std::exchange(m_run->waitCounter, m_run->waitCounter + refreshes);
            if (waited > network::kRetryPauseRefreshes) {
                m_run->waitCounter = 0;
                state = RunState::Send;
            }
        }
    }

    void DispatchServiceRequests() {
        if (!m_run)
            TakeNext();
        else if (m_run->state == RunState::Taken)
            Start();
        else if (m_run->state == RunState::Finished)
            Finish();
    }

    void TakeNext() {
        if (m_waiting.empty())
            return;
        // A dropped entry carries the number 32, which the table lacks, so it is removed without
        // starting a call.
        if (const MethodEntry* entry = FindEntry(m_waiting.front()))
            m_run = {entry};
        m_waiting.pop_front();
    }

    void Start() {
        COrbServBase& request = GetRequest(m_run->entry->method);
        // Copies the queued fields for all sends of this call. It must precede the first send,
        // because WriteNodes works from that copy.
        request.SetRequest();
        m_run->state = RunState::Send;
        // Without a usable line the request fails at once, instead of holding up the queue through
        // its timeouts and pauses.
        if (zel_orb3_get_status(Orb3Line::Item).state != Orb3LineState::Usable) {
            request.GetResponse(false);
            m_run.reset();
        }
    }

    void Finish() {
        const network::ServiceMethod method = m_run->entry->method;
        const bool succeeded = m_run->result && m_run->result->code == 0;
        GetRequest(method).GetResponse(succeeded);
        // The object now reads as failed, so the same method queued again during the call must not
        // go out afterwards. Overwriting keeps the places of the others in the queue.
        if (!succeeded)
            std::ranges::replace(m_waiting, method, kDropped);
        m_run.reset();
    }

    void ShowStatusInDumps() {
        const Orb3LineStatus line = zel_orb3_get_status(Orb3Line::Item);
        const std::array status = {static_cast<std::int32_t>(line.state), line.code, line.detail};
        // The stored status is empty at first, so the first update always reports; later ones do
        // so only after a change.
        if (status != m_shownStatus)
            platform::DebugDumpSetServiceStatus(m_shownStatus = status);
    }

    std::array<std::unique_ptr<COrbServBase>, network::kServiceMethodCount> m_requests;
    std::deque<network::ServiceMethod> m_waiting;
    std::optional<Run> m_run;
    RefreshCounter m_refreshes;
    Orb3Handle m_client;
    bool m_initialised = false;
    std::optional<std::array<std::int32_t, 3>> m_shownStatus;
};

ServiceRequestContext& GetContext() {
    static ServiceRequestContext context;
    return context;
}

}  // namespace

// Serves requests that expect no data back: any reply will do.
bool COrbServBase::ReadNodes(platform::PropertyNode) {
    return true;
}

bool EnqueueServiceRequest(network::ServiceMethod method) {
    return GetContext().Enqueue(method);
}

namespace network {

CardIdentity& GetCardIdentity() {
    return GetContext().card;
}

COrbServBase& GetServiceRequest(ServiceMethod method) {
    return GetContext().GetRequest(method);
}

}  // namespace network

void InitServiceRequests() {
    // The installed link shows that the service is already open, so a second call does not open
    // another client.
    if (gamedata::GetServiceLink() == &network::GetRecordLink())
        return;
    GetContext().Open();
    gamedata::SetServiceLink(&network::GetRecordLink());
}

namespace network {

void TermServiceRequests() {
    gamedata::SetServiceLink(nullptr);
    // The fresh context has new request objects, an empty queue and no client. References obtained
    // from GetServiceRequest earlier are invalid from here on. Setters can still queue, but
    // nothing is sent until the next InitServiceRequests.
    GetContext() = {};
}

}  // namespace network

void UpdateServiceRequests() {
    GetContext().Update();
}

// Clearing resets the objects, not the queue, and a call in progress keeps the fields already put
// aside for it. Frozen is listed under Cabinet, so its status and reply outlast the player.
void ResetPlayerRequests() {
    for (const MethodEntry& entry : ServiceMethodTable) {
        if (entry.owner == Owner::Player)
            network::GetServiceRequest(entry.method).Clear();
    }
    network::GetCardIdentity() = {};
}
