/*
 * Moves the dump file through a small state machine: read it, hand it to the sender, wait for the
 * answer, then rest. Each step handles one state, so a pass is spread over several calls, and a
 * new one begins only on a restart. Success deletes the file and clears the count of failures;
 * failure leaves the file for a later pass.
 */
#include "platform/diagnostics/debug_dump_upload.h"

#include <cstdint>
#include <optional>
#include <string>

#include "host/zel/fs.h"
#include "host/zel/time.h"
#include "platform/clock.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/text/characters.h"
#include "platform/text/format.h"

namespace {

// Decides only whether a note is logged; `kMaxSentSize` bounds what is sent. A full ring, 64 times
// 256 bytes, comes to exactly this size.
constexpr std::size_t kMaxFileSize = 16384;
constexpr std::size_t kMaxSentSize = 5120;
constexpr int kMaxAttempts = 4;

class Upload {
public:
    // The failed attempts are kept, so they add up over the passes until one succeeds.
    void Restart() { m_state = State::Read; }
    void SetKeepCopy(bool keep) { m_keepCopy = keep; }

    void Step(platform::IDebugDumpSender& sender) {
        switch (m_state) {
            case State::Read: m_state = Read(); break;
            case State::Send: m_state = sender.Send(m_text) ? State::Wait : Fail(); break;
            case State::Wait: m_state = Wait(sender.GetStatus()); break;
            case State::Idle: break;
        }
    }

private:
    enum class State { Read, Send, Wait, Idle };

    State Read() {
        // Pending marks are written out first, so that this pass already reads them.
        if (const int pending = platform::DebugDumpGetPendingCount(); pending > 0) {
            DebugDumpPrintf("delay%d", pending);
            DebugDumpWrite();
        }
        // Comes after the write, so marks still reach the file once sending has been given up.
        if (m_failedAttempts >= kMaxAttempts)
            return State::Idle;
        // A dump begins with its newest lines, and no more than those sent is read, whatever its size.
        const auto status = zel_fs_stat(platform::DebugDumpGetPath());
        const std::optional<std::string> dump =
            status ? zel::ReadFileStart(platform::DebugDumpGetPath(), kMaxSentSize) : std::nullopt;
        // A missing or unreadable file ends the pass without counting as a failure.
        if (!dump)
            return State::Idle;

        // The text has been read by now, so these notes go into the ring for a later dump.
        if (status->size == 0)
            DebugDumpPrintf("DebugException file no data.");
        else if (status->size > static_cast<std::int64_t>(kMaxFileSize))
            DebugDumpPrintf("DebugException file data size over.");
        m_text = platform::CutToBytes(*dump, kMaxSentSize);
        return State::Send;
    }

    State Wait(platform::IDebugDumpSender::Status status) {
        if (status == platform::IDebugDumpSender::Status::Running)
            return State::Wait;
        if (status == platform::IDebugDumpSender::Status::Failed)
            return Fail();

        platform::DebugDumpRestartSequence();
        if (m_keepCopy) {
            // The date is made from seconds, the clock gives milliseconds. On the 7th at 09:05 the
            // copy is `qmrw070905.txt`; another one with the same day and minute gets the same
            // name.
            const ZelDate now = zel_time_to_date(platform::GetLocalTimeMs() / 1000);
            zel_fs_copy(platform::DebugDumpGetPath(),
                        FormatString("debug/dump/qmrw%02d%02d%02d.txt", now.day, now.hour, now.minute));
        }
        zel_fs_remove(platform::DebugDumpGetPath());
        m_failedAttempts = 0;
        return State::Idle;
    }

    State Fail() {
        ++m_failedAttempts;
        return State::Idle;
    }

    State m_state = State::Read;
    int m_failedAttempts = 0;
    bool m_keepCopy = false;
    std::string m_text;
};

Upload g_upload;

}  // namespace

namespace platform {

void DebugDumpRestartUpload() {
    g_upload.Restart();
}

}  // namespace platform

void DebugDumpUploadStep(platform::IDebugDumpSender& sender) {
    g_upload.Step(sender);
}

namespace platform {

void DebugDumpSetKeepCopy(bool keep) {
    g_upload.SetKeepCopy(keep);
}

}  // namespace platform
