#include "host/zel/large_frees.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

/// More than the heap ever keeps in its arenas, so that it is always mapped apart.
constexpr std::size_t kLargeBlock = std::size_t{64} << 20;
constexpr std::size_t kSmallBlock = 1024;
constexpr auto kPatience = std::chrono::seconds(10);
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kHeapIsTheSanitizers = true;
#else
constexpr bool kHeapIsTheSanitizers = false;
#endif

bool FreedApartWithin(std::int64_t count) {
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (zel::CountLargeBlocksFreedApart() < count) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace

// Until the thread runs every block is the caller's to free; then a large block mapped apart goes to it, from any
// thread, and is freed there, and a block of the heap's arenas stays the caller's. A sanitizer's allocator owns every
// block, so there each stays the caller's.
TEST(LargeFrees, OnlyLargeBlocksMappedApartGoToTheThreadOnceItRuns) {
    if constexpr (kHeapIsTheSanitizers) {
        zel::StartFreeingLargeBlocksApart();
        void* block = std::malloc(kLargeBlock);
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(zel::FreeLargeBlockApart(block));
        std::free(block);
        return;
    }
    void* early = std::malloc(kLargeBlock);
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(zel::FreeLargeBlockApart(early));
    std::free(early);
    EXPECT_FALSE(zel::FreeLargeBlockApart(nullptr));

    zel::StartFreeingLargeBlocksApart();
    zel::StartFreeingLargeBlocksApart();
    const std::int64_t before = zel::CountLargeBlocksFreedApart();
    void* small = std::malloc(kSmallBlock);
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(zel::FreeLargeBlockApart(small));
    std::free(small);

    void* large = std::malloc(kLargeBlock);
    void* aligned = std::aligned_alloc(4096, kLargeBlock);
    ASSERT_NE(large, nullptr);
    ASSERT_NE(aligned, nullptr);
    EXPECT_TRUE(zel::FreeLargeBlockApart(large));
    bool tookFromAnotherThread = false;
    std::thread([&] { tookFromAnotherThread = zel::FreeLargeBlockApart(aligned); }).join();
    EXPECT_TRUE(tookFromAnotherThread);
    if (!tookFromAnotherThread)
        std::free(aligned);
    EXPECT_TRUE(FreedApartWithin(before + 2));
    EXPECT_FALSE(zel::FreeLargeBlockApart(nullptr));
}
