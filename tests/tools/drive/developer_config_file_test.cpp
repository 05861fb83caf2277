#include "tools/drive/developer_config_file.h"

#include <gtest/gtest.h>

#include "host/zel/fs.h"
#include "io/developer_config.h"
#include "tests/support/sandbox.h"

TEST(DeveloperConfigFile, IsWrittenAndAnEmptyTextTakesAnEarlierOneAway) {
    test::Sandbox sandbox;
    drive::PutDeveloperConfig("[DEBUGAUTOSTART]3");
    EXPECT_EQ(zel::ReadFile(io::kDeveloperConfigFile), "[DEBUGAUTOSTART]3");

    // A later run on the same state folder that names no configuration starts without one.
    drive::PutDeveloperConfig("");
    EXPECT_FALSE(zel_fs_stat(io::kDeveloperConfigFile));
    drive::PutDeveloperConfig("");
    EXPECT_FALSE(zel_fs_stat(io::kDeveloperConfigFile));
}
