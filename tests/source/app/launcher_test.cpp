/*
 * Runs the check-launcher script of the checkout through a shell on quillmarrow from the program
 * folder, and shows the script's output if its exit code is not 0.
 */
#include <gtest/gtest.h>

#include "host/launcher/boot.h"
#include "tests/support/sandbox.h"
#include "tests/support/shell.h"

TEST(Launcher, ReachesTheTitleAndStartsAGameByRealKeys) {
    const test::ShellResult result =
        test::RunShell(test::Quoted(test::CheckoutFolder() / "scripts/check-launcher") + " " +
                       test::Quoted(launcher::Options::ProgramFolder() / "quillmarrow"));
    EXPECT_EQ(result.exitCode, 0) << result.output;
}
