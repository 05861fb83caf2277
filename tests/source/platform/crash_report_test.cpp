/*
 * Kills child processes in several ways and checks the report each leaves behind. ReportOf is the
 * common path: it runs a fault in the child of a death test, with the dump and the reporter
 * installed, and the parent then reads the file the child wrote. The last test looks at how the
 * process ends instead of at its report.
 */
#include "platform/diagnostics/crash_report.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <stdexcept>

#include "host/zel/fs.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/files.h"
#include "platform/text/strings.h"
#include "platform/thread.h"
#include "tests/support/sandbox.h"

using testing::HasSubstr;
using testing::MatchesRegex;

namespace {

// The sanitizers are off so that the write raises the real fault instead of being caught by their
// own checks, and volatile keeps the store from being dropped.
[[gnu::no_sanitize("address", "undefined")]] void WriteTo(std::uintptr_t address) {
    *reinterpret_cast<volatile int*>(address) = 1;
}

// Uses up the stack: depth counts upwards from 0, so the base case is not met before the stack
// ends. Each call holds a 1 KiB frame, and reading it after the inner call keeps the recursion
// from becoming a loop.
int Recurse(int depth) {
    volatile char frame[1024] = {1};
    return depth < 0 ? 0 : Recurse(depth + 1) + frame[0];
}

class CrashReportDeathTest : public testing::Test {
protected:
    /// Lets a child process with the reporter installed die of `fault`, and gives the report.
    static std::string ReportOf(const std::function<void()>& fault) {
        const auto crash = [&] {
            platform::DebugDumpStart();
            CrashReportInstall([] { return platform::CrashPosition{2, 345}; });
            log_change_abort(AbortOnFatalLog);
            fault();
        };
        // Without this, a child that wrote nothing would seem to have left the report of the call
        // before.
        zel_fs_remove(platform::kCrashReportFile);
        EXPECT_DEATH(crash(), "");
        return zel::ReadFile(platform::kCrashReportFile).value_or("no report");
    }

    static void OnThread(std::function<void()> body) { ZelX::Threading::ZelThread("test", std::move(body)).Start(); }

    test::Sandbox sandbox;
};

}  // namespace

TEST_F(CrashReportDeathTest, ASegfaultLeavesItsPlaceTheBreadcrumbsAndTheDump) {
    const std::string report = ReportOf([] {
        for (int i = 0; i < 70; ++i)
            CrashReportPrintf("step%d", i);
        CrashReportPrintf("%s", std::string(100, 'x').c_str());
        WriteTo(0x10);
    });
    const std::vector<std::string> lines = SplitString(report, "\n");
    ASSERT_EQ(lines.size(), 2u) << report;
    // The last field is the faulting address and the kind of access: the write to 0x10 gives
    // x10(w).
    EXPECT_THAT(lines[0], MatchesRegex("test_pla;x[0-9a-f]{1,8};x10\\(w\\)"));
    const std::vector<std::string> crumbs = SplitString(lines[1], ",");
    ASSERT_EQ(crumbs.size(), 65u);
    // The newest breadcrumb comes first, and its 100 characters are cut to 63. The steps follow
    // downwards, so index 1 holds step69 and index 63 holds step7.
    EXPECT_EQ(crumbs[0], std::string(63, 'x'));
    EXPECT_EQ(crumbs[1], "step69");
    EXPECT_EQ(crumbs[63], "step7");

    EXPECT_THAT(zel::ReadFile("debug/dump/qmrw.txt").value_or(""), HasSubstr(",[L2C345]0,{}{}5 0 0,L2C345,"));
    EXPECT_FALSE(FileExists("debug/dump/cache.dat"));
}

TEST_F(CrashReportDeathTest, EachKindOfFaultHasItsCode) {
    EXPECT_THAT(ReportOf([] { zel_log_fatal("test", "stop"); }), MatchesRegex("[^;]+;x[0-9a-f]+;x109fa7a1\n"));
    EXPECT_THAT(ReportOf([] { std::raise(SIGFPE); }), HasSubstr(";xc0000094\n"));
    EXPECT_THAT(ReportOf([] { OnThread([] { throw std::runtime_error("lost"); }); }), HasSubstr(";xe06d7363\n"));
    // The thread's own stack is full when the fault arrives, so the report has to be written from
    // another one.
    EXPECT_THAT(ReportOf([] { OnThread([] { Recurse(0); }); }), HasSubstr("(w)\n"));
    EXPECT_EQ(ReportOf([] {
                  // Exiting with 1 gives EXPECT_DEATH the nonzero status it needs.
                  CrashReportOutOfMemory(4096);
                  std::_Exit(1);
              }),
              "M:4096");
}

TEST_F(CrashReportDeathTest, TheSignalStillEndsTheProcess) {
    const auto crash = [] {
        std::signal(SIGILL, SIG_DFL);
        CrashReportInstall();
        // The process must die of SIGILL itself; an exit with a code would not satisfy
        // KilledBySignal.
        std::raise(SIGILL);
    };
    EXPECT_EXIT(crash(), testing::KilledBySignal(SIGILL), "");
}
