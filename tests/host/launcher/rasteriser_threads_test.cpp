#include "host/launcher/rasteriser_threads.h"

#include <gmock/gmock.h>
#include <sched.h>

#include <cstdlib>
#include <optional>
#include <string>

using namespace launcher;

namespace {

/// Restores the variable as the test found it.
class RasteriserThreads : public testing::Test {
protected:
    RasteriserThreads() {
        if (const char* value = std::getenv(kRasteriserThreadsVariable))
            m_saved = value;
        unsetenv(kRasteriserThreadsVariable);
    }
    ~RasteriserThreads() override {
        if (m_saved)
            setenv(kRasteriserThreadsVariable, m_saved->c_str(), 1);
        else
            unsetenv(kRasteriserThreadsVariable);
    }

private:
    std::optional<std::string> m_saved;
};

TEST_F(RasteriserThreads, LeaveOneProcessorToTheGame) {
    const struct { int processors, threads; } cases[] = {{1, 0}, {2, 1}, {8, 7}, {15, 14}};
    for (const auto& c : cases)
        EXPECT_EQ(RasteriserThreadsFor(c.processors), c.threads) << c.processors;
}

TEST_F(RasteriserThreads, FollowTheProcessorsThatTheGameMayRunOn) {
    // Kept to two of its processors, as a launcher started under taskset is, whatever the machine has.
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    cpu_set_t two;
    CPU_ZERO(&two);
    for (int processor = 0; processor < CPU_SETSIZE && CPU_COUNT(&two) < 2; ++processor) {
        if (CPU_ISSET(processor, &allowed))
            CPU_SET(processor, &two);
    }
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    ChooseRasteriserThreads();
    ASSERT_EQ(sched_setaffinity(0, sizeof allowed, &allowed), 0);
    const char* chosen = std::getenv(kRasteriserThreadsVariable);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen), std::to_string(CPU_COUNT(&two) - 1));
}

TEST_F(RasteriserThreads, KeepTheNumberThatTheEnvironmentNames) {
    setenv(kRasteriserThreadsVariable, "3", 1);
    ChooseRasteriserThreads();
    EXPECT_STREQ(std::getenv(kRasteriserThreadsVariable), "3");
}

}  // namespace
