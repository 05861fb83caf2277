/*
 * Sends the crash report file through the given sender, one state per call. Send reads the file
 * and hands it over; Wait polls the sender, then removes the file on success or goes back to Send
 * on failure. Done is final, and the one shared object keeps it for the rest of the run.
 */
#include "scene/attract/exception_upload.h"

#include <algorithm>
#include <string>

#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "io/developer_config.h"
#include "io/input.h"
#include "network/service/cabinet_requests.h"
#include "platform/clock.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/debug_dump_upload.h"
#include "platform/text/format.h"

namespace {

constexpr int kMaxAttempts = 3;

// An empty or oversized report is replaced by a short notice, so it still counts as sent and its
// file is removed. Line ends become commas: "a\r\nb" turns into "a,b".
std::string ToOneLine(std::string report) {
    if (report.empty())
        return "no data.";
    if (report.size() > network::kMaxServiceLogBytes)
        return "data size over.";
    std::erase(report, '\r');
    std::ranges::replace(report, '\n', ',');
    return report;
}

void KeepCopyForDevelopers() {
    if (!IOUtility::IsAgingMode() && !(io::GetDeveloperConfig().debugFlags & io::DeveloperConfig::kKeypadCommands))
        return;
    const ZelDate now = zel_time_to_date(platform::GetLocalTimeMs() / 1000);
    // The name holds day, hour and minute only, so two copies within one minute share it.
    zel_fs_copy(platform::kCrashReportFile,
                FormatString("debug/dump/exception%02d%02d%02d.txt", now.day, now.hour, now.minute));
}

}  // namespace

namespace scene {

bool ExceptionReportUpload::Step(platform::IDebugDumpSender& sender) {
    if (m_state != State::Done)
        m_state = m_state == State::Send ? Send(sender) : Wait(sender);
    return m_state == State::Done;
}

ExceptionReportUpload::State ExceptionReportUpload::Send(platform::IDebugDumpSender& sender) {
    ++m_attempts;
    // One past what the service takes is not sent, so no more than that is read, whatever its size.
    const std::optional<std::string> report =
        zel::ReadFileStart(platform::kCrashReportFile, network::kMaxServiceLogBytes + 1);
    if (!report && zel_fs_stat(platform::kCrashReportFile))
        zel_log_warning("ExceptionReport", "%.*s cannot be read; it is not sent, and it is left where it is",
                        static_cast<int>(platform::kCrashReportFile.size()), platform::kCrashReportFile.data());
    // A missing or unreadable file, or a sender that refuses, ends the upload without another
    // attempt.
    return report && sender.Send(ToOneLine(*report)) ? State::Wait : State::Done;
}

ExceptionReportUpload::State ExceptionReportUpload::Wait(const platform::IDebugDumpSender& sender) const {
    const platform::IDebugDumpSender::Status status = sender.GetStatus();
    if (status == platform::IDebugDumpSender::Status::Running)
        return State::Wait;
    if (status == platform::IDebugDumpSender::Status::Failed)
        return m_attempts < kMaxAttempts ? State::Send : State::Done;
    // The copy is taken from the report file, so it must come before the removal.
    KeepCopyForDevelopers();
    zel_fs_remove(platform::kCrashReportFile);
    return State::Done;
}

ExceptionReportUpload& GetExceptionReportUpload() {
    static ExceptionReportUpload upload;
    return upload;
}

bool ExceptionReportUploadStep(platform::IDebugDumpSender& sender) {
    return GetExceptionReportUpload().Step(sender);
}

}  // namespace scene
