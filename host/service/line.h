#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "host/service/recovery.h"
#include "host/service/result.h"
#include "host/zel/property.h"
#include "host/zel/time.h"

// The cabinet's line to the service, whose file "/env/service/database" names. Requests are answered in order on a
// thread of the line's own. The faults of the service strike here.

namespace service {

enum class LineState { Down, Maintenance, Up };
/// Any thread.
LineState GetLineState();
/// Of the last call that was seen to fail. Any thread.
Result GetLastFailure();
/// What the service found when it last opened a damaged file: nothing while its file has been sound. Any thread.
std::optional<Damage> GetFileDamage();
/// Why the service's file could not be opened at the last try, with the file's name, as "service.db: database is
/// locked": a fault of the cabinet's own storage, not of the line. Nothing once it opened. Any thread.
std::optional<std::string> GetOpenFailure();
/// Why the last request that wrote the open file could not, as "service.db: database or disk is full": a fault of the
/// cabinet's own storage. Nothing once one could. Any thread.
std::optional<std::string> GetStorageFailure();

/// A request or a reply.
class Message {
public:
    Message();
    ZelNode* Get() const { return m_node; }

    template <class T>
    Message&& With(std::string_view path, const T& value) && {
        zel::Write(m_node, path, value);
        return std::move(*this);
    }

private:
    ZelTree m_tree;
    ZelNode* m_node;
};

struct Exchange;

/// A request under way. It runs to its end even when this is dropped. Main thread only.
class Call {
public:
    static constexpr zel::Duration kDefaultTimeout = std::chrono::seconds(10);

    /// A request that equals the method's last one, of which no success was seen, goes out as its resend.
    Call(std::string_view method, Message request, zel::Duration timeout = kDefaultTimeout);

    /// Nothing until the reply has come or the time is up; then always the same.
    std::optional<Result> Poll();
    /// After a success.
    ZelNode* GetReply() const;
    /// Sends the request again.
    void Repeat();

private:
    std::shared_ptr<Exchange> m_exchange;
    zel::Duration m_timeout;
    zel::Duration m_deadline{};
    std::optional<Result> m_result;
};

/// Sends a request whose reply nobody waits for. It is lost while the line is not up.
void Notify(std::string_view method, Message request);

/// Answers what has been sent, joins the thread and closes the file. The next call opens it again.
void Disconnect();

}  // namespace service
