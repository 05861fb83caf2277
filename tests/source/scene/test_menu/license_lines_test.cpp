/*
 * Checks that license text is split at line feeds, with carriage returns removed and an empty last
 * line after a closing line feed.
 */
#include <gtest/gtest.h>

#include "scene/test_menu/license_test_menu_scene.h"

namespace {

TEST(LicenseLines, WindowsLineEndsLeaveNoTraceAndAFinalLineFeedAnEmptyLine) {
    using Lines = std::vector<std::string>;
    EXPECT_EQ(test_menu::SplitLicenseLines("MIT\r\nCopyright\r\n"), (Lines{"MIT", "Copyright", ""}));
    EXPECT_EQ(test_menu::SplitLicenseLines("one\ntwo"), (Lines{"one", "two"}));
    EXPECT_EQ(test_menu::SplitLicenseLines(""), Lines{""});
}

}  // namespace
