/*
 * Runs short scenarios through a session and checks that logged lines can be taken back only when
 * the scenario has a step that waits for or expects log text. Warnings are counted in the report
 * either way.
 */
#include "tools/drive/session.h"

#include <gtest/gtest.h>

#include "host/zel/log.h"
#include "tools/drive/failure_guard.h"

using namespace std::chrono_literals;

TEST(Session, KeepsWhatTheGameLogsOnlyForAScenarioThatReadsIt) {
    struct Case {
        const char* scenario;
        bool keeps;
    };
    constexpr Case kCases[] = {
        {"wait 10\nlevels", false},
        {"wait log \"lap\"", true},
        {"expect log \"lap\"", true},
        {"wait 10\nexpect no log \"lap\"", true},
    };
    drive::FailureGuard guard("a.scenario", 60s);
    for (const auto& [scenario, keeps] : kCases) {
        drive::Session session(drive::ParseScenario(scenario), {}, guard);
        ASSERT_FALSE(session.HasFailed()) << scenario;
        zel_log_info("test", "first lap");
        zel_log_warning("test", "second lap");
        EXPECT_EQ(session.TakeLog("first"), keeps) << scenario;
        EXPECT_EQ(session.TakeLog("second"), keeps) << scenario;
        // TakeLog uses up the line it finds: "first" and "second" have removed both lines, so
        // "lap" matches nothing even where lines are kept.
        EXPECT_FALSE(session.TakeLog("lap")) << scenario;
        EXPECT_EQ(session.GetReport().warnings.size(), 1U) << scenario;
    }
}
