#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "host/zel/system.h"

namespace {

// A variable's value is all that follows its first '=', whatever it holds, and an empty one is kept.
TEST(System, ReadsEachVariableOfTheEnvironmentWithItsWholeValue) {
    const struct {
        const char* name;
        const char* value;
    } variables[] = {{"SYSTEM_TEST_PLAIN", "value"}, {"SYSTEM_TEST_EQUALS", "a=b=c"}, {"SYSTEM_TEST_EMPTY", ""}};
    for (const auto& variable : variables)
        ASSERT_EQ(setenv(variable.name, variable.value, 1), 0);
    const std::map<std::string, std::string> read = zel::ReadProcessEnvironment();
    for (const auto& variable : variables) {
        ASSERT_TRUE(read.contains(variable.name)) << variable.name;
        EXPECT_EQ(read.at(variable.name), variable.value) << variable.name;
        unsetenv(variable.name);
    }
    EXPECT_EQ(read.count("PATH"), std::getenv("PATH") ? 1u : 0u);
}

// What the machine has and uses, in bytes: some of its memory is used and some is free.
TEST(System, GivesTheMachinesMemoryInBytes) {
    constexpr std::uint64_t kMebibyte = 1 << 20;
    const zel::SystemMemory memory = zel::GetSystemMemory();
    EXPECT_GT(memory.totalBytes, 64 * kMebibyte);
    EXPECT_GT(memory.usedBytes, 0u);
    EXPECT_LT(memory.usedBytes, memory.totalBytes);
    EXPECT_LE(memory.usedSwapBytes, memory.totalSwapBytes);
}

}  // namespace
