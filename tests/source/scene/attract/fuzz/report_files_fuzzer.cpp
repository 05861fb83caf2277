#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "platform/diagnostics/crash_report.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/diagnostics/debug_dump_upload.h"
#include "platform/diagnostics/shutter_log.h"
#include "scene/attract/exception_upload.h"

namespace {

/// Enough steps for an upload to read, send, see the answer and remove its file.
constexpr int kSteps = 8;

/// Takes every text and answers each as sent, so that the file is then removed.
class Sender : public platform::IDebugDumpSender {
public:
    bool Send(std::string_view text) override {
        m_bytes += text.size();
        return true;
    }
    Status GetStatus() const override { return Status::Done; }

private:
    std::size_t m_bytes = 0;
};

/// A state folder of the fuzzer's own, made once.
void MountStorage() {
    static const bool mounted = [] {
        const std::filesystem::path root = "/tmp/report-files-fuzzer-" + std::to_string(getpid());
        for (const char* folder : {"dev/raw/shutter", "debug/dump"})
            std::filesystem::create_directories(root / folder);
        zel::MountHostFolders("/", {root.string()}, zel::Access::Writable);
        zel::SetEnvString("/env/profile/soft_id_code", "QXR:J:F:A:2026010100");
        zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
        platform::DebugDumpStart();
        return true;
    }();
    (void)mounted;
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-report-files. The input is the text of a scene-change log left by
/// a run that was killed, of a crash report and of the log dump, each sent with the next report.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    MountStorage();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    zel::WriteFile("/dev/raw/shutter/1.log", text);
    zel::WriteFile(platform::kCrashReportFile, text);
    zel::WriteFile(platform::DebugDumpGetPath(), text);

    const ShutterLog::ShutterStackChecker& checker = ShutterLog::GetShutterStackChecker();
    (void)checker.OpenStackedLogs();
    checker.CleanFolder();
    Sender sender;
    scene::ExceptionReportUpload report;
    for (int step = 0; step < kSteps && !report.Step(sender); ++step) {
    }
    platform::DebugDumpRestartUpload();
    for (int step = 0; step < kSteps; ++step)
        DebugDumpUploadStep(sender);
    return 0;
}
