#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <latch>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/zel/system.h"

namespace {

constexpr const char* kInChild = "HEAP_ARENAS_TEST_CHILD";

/// The heap's arenas, as it describes them.
int CountHeapArenas() {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&text, &size);
    if (!stream)
        return -1;
    malloc_info(0, stream);
    std::fclose(stream);
    int count = 0;
    for (std::string_view rest(text, size); rest.find("<heap nr=") != rest.npos; ++count)
        rest.remove_prefix(rest.find("<heap nr=") + 1);
    std::free(text);
    return count;
}

}  // namespace

// Threads that are all alive at once, each with a block of its own, share the arenas once there are as many as the
// limit. The heap takes its arenas once per process, so the check runs in a program of its own, whose only arena
// before is the main thread's.
TEST(HeapArenas, ThreadsStartedAfterTheLimitShareItsArenas) {
    if (!std::getenv(kInChild)) {
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const std::string command =
            std::string(kInChild) + "=1 '" + self +
            "' '--gtest_filter=HeapArenas.ThreadsStartedAfterTheLimitShareItsArenas' >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return;
    }
    constexpr int kThreads = 24;
    constexpr std::size_t kBlock = 64 << 10;
    zel::LimitHeapArenas();
    std::latch allHold(kThreads);
    std::latch counted(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            void* block = std::malloc(kBlock);
            allHold.count_down();
            counted.wait();
            std::free(block);
        });
    allHold.wait();
    const int arenas = CountHeapArenas();
    counted.count_down();
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_GE(arenas, 1);
    EXPECT_LE(arenas, zel::kHeapArenas);
}
