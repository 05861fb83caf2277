/*
 * Checks that an identity is split into groups of four joined by dashes, and that one made of
 * dashes alone passes through unchanged.
 */
#include <gtest/gtest.h>

#include "scene/test_menu/system_test_menu_scenes.h"

namespace {

TEST(GroupIdentity, GroupsByFourButLeavesAnUnreadIdentity) {
    const struct {
        const char* text;
        const char* shown;
    } kCases[] = {
        {"ABCDEFGHIJ", "ABCD-EFGH-IJ"},
        {"24C907C6604401CFCA27", "24C9-07C6-6044-01CF-CA27"},
        {"ABCD", "ABCD"},
        {"A", "A"},
        {"", ""},
        {"------------------------", "------------------------"},
    };
    for (const auto& entry : kCases)
        EXPECT_EQ(test_menu::GroupIdentity(entry.text), entry.shown) << entry.text;
    // 400 characters with 99 dashes would make 499, so the result is cut to 255.
    EXPECT_EQ(test_menu::GroupIdentity(std::string(400, 'A')).size(), 255u);
}

}  // namespace
