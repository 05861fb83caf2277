#pragma once

// Sends the debug dump file to the online service and deletes it once it has arrived. Main thread only.

#include <string_view>

namespace platform {

/// The request that carries a dump to the service.
class IDebugDumpSender {
public:
    enum class Status { Running, Done, Failed };

    virtual ~IDebugDumpSender() = default;

    /// Enqueues the request with a text of at most 5120 bytes; false when it is refused.
    virtual bool Send(std::string_view text) = 0;
    virtual Status GetStatus() const = 0;
};

/// Begins a new pass. After four failed ones nothing more is sent.
void DebugDumpRestartUpload();

}  // namespace platform

/// One step of the pass; call it once per frame.
void DebugDumpUploadStep(platform::IDebugDumpSender& sender);

namespace platform {

/// For developers: keep a copy of each dump that was sent, named by day and time.
void DebugDumpSetKeepCopy(bool keep);

}  // namespace platform
