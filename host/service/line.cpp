/*
 * Carries requests to the service, which runs on a thread of its own. A Call puts an Exchange in
 * the line's queue; the thread takes them in order, opens the database when needed, writes reply
 * and result and sets `answered`, which Poll watches along with a deadline. A repeat sends a fresh
 * Exchange with the same token, which is kept until a success is polled or a different request of
 * that method replaces it. Globals carry the file's state and the last failure out of the line.
 * Disconnect ends the line, and the next call starts a new one.
 */
#include "host/service/line.h"

#include <algorithm>
#include <atomic>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <utility>

#include "host/cabinet/faults.h"
#include "host/service/secrets.h"
#include "host/service/service.h"
#include "host/service/settings.h"
#include "host/zel/env.h"
#include "host/zel/hash.h"
#include "host/zel/log.h"
#include "host/zel/thread.h"

namespace service {

/// One send. The line's thread owns the reply and the result until it sets `answered`.
struct Exchange {
    Envelope envelope;
    // Shared and constant, so a repeat can send it again while the thread still reads it for the
    // earlier send.
    std::shared_ptr<const Message> request;
    Message reply;
    Result result;
    std::atomic<bool> answered = false;
};

namespace {

using namespace std::chrono_literals;
using cabinet::Fault;
using cabinet::HasFault;

constexpr std::string_view kDatabasePathItem = "/env/service/database";
constexpr zel::Duration kSlowDelay = 4s;
/// How long the line counts as down after the file could not be opened.
constexpr zel::Duration kReopenPause = 60s;
constexpr std::size_t kTokenDigits = 32;

// The first active fault in this order wins: ServiceDown together with ServiceBusy gives
// kUnreachable.
constexpr struct {
    Fault fault;
    Result result;
} kInjectedResults[] = {
    {Fault::ServiceDown, kUnreachable},
    {Fault::ServiceMaintenance, kMaintenance},
    {Fault::ServiceBusy, kBusy},
    {Fault::ServiceUnreachable, kUnreachable},
    {Fault::ServiceRefuses, kUnknownPlayer},
    {Fault::ServiceError, kInternalError},
};

/// Overwrites the part of the file where SQLite keeps its header, and makes a file of it where there is none: the
/// damage of the injected fault.
void DamageHeader(const std::string& hostPath) {
    constexpr std::size_t kHeaderBytes = 100;
    constexpr std::string_view kFiller = "not a database ";
    // Opening for reading and writing neither creates nor empties a file, so what follows the
    // header stays.
    std::fstream file(hostPath, std::ios::in | std::ios::out | std::ios::binary);
    if (!file.is_open())
        file.open(hostPath, std::ios::out | std::ios::binary);
    // The filler has 15 characters: six full writes make 90 bytes, and the seventh is cut to 10.
    for (std::size_t written = 0; written < kHeaderBytes; written += kFiller.size())
        file.write(kFiller.data(), static_cast<std::streamsize>(std::min(kFiller.size(), kHeaderBytes - written)));
}

std::atomic<zel::Duration> g_downUntil{};
std::atomic<Result> g_lastFailure{};
zel::Mutex g_damageMutex;
std::optional<Damage> g_damage;               ///< Guarded by g_damageMutex.
std::optional<std::string> g_openFailure;     ///< Guarded by g_damageMutex.
std::optional<std::string> g_storageFailure;  ///< Guarded by g_damageMutex.

class Line {
public:
    ~Line() {
        {
            // Without the mutex the thread could test its condition just before the event is set
            // and fall asleep just after the notification, and Join would wait for ever.
            const std::scoped_lock lock(m_mutex);
            m_closing.Set();
        }
        m_changed.NotifyAll();
        m_thread.Join();
    }

    void Send(std::shared_ptr<Exchange> exchange) {
        // The thread starts with the first send. If it cannot, the exchange is answered here, so
        // that Poll need not run into its deadline, and the next send tries again.
        if (!m_thread.Joinable())
            m_thread = zel::Thread("service", [this] { Serve(); });
        if (!m_thread.Joinable()) {
            exchange->result = kUnreachable;
            exchange->answered = true;
            return;
        }
        {
            const std::scoped_lock lock(m_mutex);
            m_waiting.push_back(std::move(exchange));
        }
        m_changed.NotifyAll();
    }

    // A request that is made again unchanged before a success gets the same token as the first
    // time; other content gets a new one.
    std::string GetToken(const std::string& method, const Message& request) {
        const auto digest = zel::Sha1::Of(zel::AsBytes(zel_property_write(request.Get())));
        Unsettled& last = m_unsettled[method];
        if (last.token.empty() || last.digest != digest)
            last = {digest, RandomHex(kTokenDigits)};
        return last.token;
    }

    void Settle(const Envelope& envelope) {
        // The success of an older call must not remove the token of a newer request. Where the
        // method has no entry, this look-up leaves one with an empty token, which GetToken treats
        // as none.
        if (m_unsettled[envelope.method].token == envelope.token)
            m_unsettled.erase(envelope.method);
    }

private:
    struct Unsettled {
        zel::Sha1::Digest digest{};
        std::string token;
    };

    /// Null once the line closes and nothing waits.
    std::shared_ptr<Exchange> Take() {
        std::unique_lock lock(m_mutex);
        m_changed.Wait(lock, [this] { return m_closing.IsSet() || !m_waiting.empty(); });
        // Closing alone does not end the thread: what still waits is answered first.
        if (m_waiting.empty())
            return nullptr;
        const auto exchange = m_waiting.front();
        m_waiting.pop_front();
        return exchange;
    }

    void Serve() {
        while (const auto exchange = Take()) {
            if (HasFault(Fault::ServiceSlow))
                m_closing.Wait(kSlowDelay);
            exchange->result = Answer(*exchange);
            zel_log_misc("service", "%s: %d/%d", exchange->envelope.method.c_str(), exchange->result.code,
                         exchange->result.detail);
            // With a lost reply the service has done the work, but the caller sees a time-out.
            exchange->answered = !HasFault(Fault::ServiceLostReply);
        }
        // The database is for one thread at a time, so it is closed on the thread that opened it.
        m_service.reset();
    }

    Result Answer(Exchange& exchange) {
        for (const auto& injected : kInjectedResults) {
            if (HasFault(injected.fault))
                return injected.result;
        }
        // Another cabinet that shares the file may have set it aside: what is written goes to the new one.
        if (m_service && m_service->GetDatabase().WasMoved()) {
            zel_log_warning("service", "the service's database was set aside by another cabinet; it is opened again");
            m_service.reset();
        }
        if (!m_service && !Open())
            return kUnreachable;
        const Result result = m_service->Answer(exchange.envelope, exchange.request->Get(), exchange.reply.Get());
        const std::scoped_lock lock(g_damageMutex);
        g_storageFailure = m_service->GetStorageFailure();
        return result;
    }

    bool Open() {
        const std::optional<std::string> path = zel_env_read_string(kDatabasePathItem);
        if (path && HasFault(Fault::ServiceFileDamaged))
            DamageHeader(*path);
        try {
            // If the constructor throws, the optional stays empty, and the next exchange tries to
            // open the file again.
            if (path && m_service.emplace(*path).GetDatabase().GetDamage()) {
                const std::scoped_lock lock(g_damageMutex);
                g_damage = m_service->GetDatabase().GetDamage();
            }
        } catch (const DatabaseError& error) {
            zel_log_warning("service", "cannot open %s: %s", path->c_str(), error.what());
            // GetLineState reports Down for this minute, which makes Notify drop its messages; a
            // Call is still sent.
            g_downUntil = zel::Now() + kReopenPause;
            const std::string name = std::filesystem::path(*path).filename().string();
            const std::scoped_lock lock(g_damageMutex);
            g_openFailure = std::filesystem::is_directory(*path) ? name + " is a folder" : name + ": " + error.what();
        }
        if (m_service) {
            const std::scoped_lock lock(g_damageMutex);
            g_openFailure.reset();
        }
        return m_service.has_value();
    }

    std::map<std::string, Unsettled> m_unsettled;  ///< By method; the main thread's.
    std::optional<Service> m_service;              ///< The line's thread's.
    zel::Mutex m_mutex;
    zel::Condition m_changed;
    zel::Event m_closing;
    std::deque<std::shared_ptr<Exchange>> m_waiting;
    zel::Thread m_thread;
};

std::optional<Line>& LineSlot() {
    static std::optional<Line> line;
    return line;
}

Line& GetLine() {
    return LineSlot() ? *LineSlot() : LineSlot().emplace();
}

}  // namespace

LineState GetLineState() {
    if (HasFault(Fault::ServiceDown) || zel::Now() < g_downUntil.load() || !zel_env_has_string(kDatabasePathItem))
        return LineState::Down;
    return HasFault(Fault::ServiceMaintenance) ? LineState::Maintenance : LineState::Up;
}

Result GetLastFailure() {
    return g_lastFailure;
}

std::optional<Damage> GetFileDamage() {
    const std::scoped_lock lock(g_damageMutex);
    return g_damage;
}

std::optional<std::string> GetOpenFailure() {
    const std::scoped_lock lock(g_damageMutex);
    return g_openFailure;
}

std::optional<std::string> GetStorageFailure() {
    const std::scoped_lock lock(g_damageMutex);
    return g_storageFailure;
}

Message::Message() : m_tree(zel_property_create()), m_node(zel::Append(m_tree.get(), "message")) {}

Call::Call(std::string_view method, Message request, zel::Duration timeout)
    : m_exchange(std::make_shared<Exchange>()), m_timeout(timeout) {
    Envelope& envelope = m_exchange->envelope;
    envelope.method = method;
    envelope.cabinet = zel_env_read_string("/env/profile/system_id").value_or("");
    // The token must be made before the request is moved away below. This first exchange is never
    // sent: it only carries envelope and request into Repeat.
    envelope.token = GetLine().GetToken(envelope.method, request);
    m_exchange->request = std::make_shared<const Message>(std::move(request));
    Repeat();
}

void Call::Repeat() {
    // A late answer to the earlier send must not write into this one.
    const auto earlier = std::exchange(m_exchange, std::make_shared<Exchange>());
    m_exchange->envelope = earlier->envelope;
    m_exchange->request = earlier->request;
    m_deadline = zel::Now() + m_timeout;
    m_result.reset();
    GetLine().Send(m_exchange);
}

std::optional<Result> Call::Poll() {
    // A result is kept until Repeat, so a success is settled, or a failure recorded, once for each
    // send.
    if (m_result)
        return m_result;
    // Comes before the deadline, so an answer that was late but is there by this poll still
    // counts.
    if (m_exchange->answered)
        m_result = m_exchange->result;
    else if (zel::Now() >= m_deadline)
        m_result = kTimedOut;

    // A failure or a time-out leaves the token in place, so the same request made anew carries it
    // again.
    if (m_result == kSucceeded)
        GetLine().Settle(m_exchange->envelope);
    else if (m_result)
        g_lastFailure = *m_result;
    return m_result;
}

ZelNode* Call::GetReply() const {
    // After a time-out the line's thread may still be writing to this tree.
    return m_exchange->reply.Get();
}

void Notify(std::string_view method, Message request) {
    if (GetLineState() == LineState::Up)
        Call(method, std::move(request));
}

void Disconnect() {
    // Comes first because it joins the thread: after that the line can no longer write to the
    // globals that are cleared below.
    LineSlot().reset();
    ForgetSettings();
    g_downUntil = zel::Duration{};
    g_lastFailure = kSucceeded;
    const std::scoped_lock lock(g_damageMutex);
    g_damage.reset();
}

}  // namespace service
