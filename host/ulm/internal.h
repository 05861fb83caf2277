#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "host/service/line.h"
#include "host/service/status.h"

// What the files of the service library share.

namespace ulm {

/// A call to the service that is sent up to three times while no answer comes.
class Operation {
public:
    enum class Patience {
        ThreeSends,
        /// Once a send has had no answer, the service may have acted on it: the request goes on being sent, under the
        /// token of its first send, until an answer comes. The service acts on a token once, and answers its resends
        /// with what it answered then, so this learns what became of the first send without acting twice.
        UntilAnswered,
    };

    Operation(std::string_view method, service::Message request, Patience patience = Patience::ThreeSends)
        : m_method(method), m_call(method, std::move(request)), m_patience(patience) {}

    std::optional<service::Result> Poll();
    const ZelNode* GetReply() const { return m_call.GetReply(); }
    service::Status GetStatus() const { return zel::ReadOr(GetReply(), "status", service::Status::InvalidCard); }

private:
    std::string m_method;
    service::Call m_call;
    Patience m_patience;
    int m_sends = 1;
    bool m_inDoubt = false;
    bool m_askedAgain = false;
};

/// A number that outlives a restart; 0 at first. One outside 0 to `most` was not written by the library: it is
/// logged with the file set aside, and starts again from 0.
int LoadNumber(std::string_view name, int most = INT_MAX);
/// Stores the numbers; their file is written on a thread of its own.
void StoreNumbers(std::initializer_list<std::pair<std::string_view, int>> numbers);
/// A number as its file holds it now, which a kill at this moment would keep: the one counted once its write has
/// passed, or while the file cannot be written (then nothing is kept over a restart in any case).
int LoadKeptNumber(std::string_view name, int most = INT_MAX);
/// False while the numbers cannot be written (a full disk, a folder in the file's place), or while the room kept
/// beside their file is given up or cannot be made; the write is tried again every few seconds.
bool IsStoredStateKept();

void ForgetCard();

}  // namespace ulm
