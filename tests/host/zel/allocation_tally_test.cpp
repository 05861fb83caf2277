#include <gtest/gtest.h>
#include <malloc.h>
#include <pthread.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <string_view>
#include <thread>

#include "host/zel/allocation_tally.h"
#include "host/zel/counting_allocator.h"

namespace {

constexpr std::size_t kAlignment = 64;
constexpr std::size_t kSize = 100;

/// Held so that the compiler keeps each call.
void* volatile g_block = nullptr;

void KeepAndFree(void* block) {
    g_block = block;
    std::free(block);
}

/// A name that no thread has taken yet. The tallies last as long as the program, which may run a test more than once.
std::string UntakenName(std::string_view stem) {
    static std::atomic<int> taken = 0;
    return std::string(stem) + " " + std::to_string(taken++);
}

/// The calls that the thread of that name made while the work ran.
std::int64_t CountWhile(std::string_view name, const std::function<void()>& work) {
    const std::int64_t before = zel::CountedAllocations(name);
    work();
    return zel::CountedAllocations(name) - before;
}

/// Every function that hands out memory counts one call, the aligned ones too.
TEST(AllocationTally, CountsEveryKindOfAllocation) {
    const std::pair<std::string_view, std::function<void()>> kCalls[] = {
        {"malloc", [] { KeepAndFree(std::malloc(kSize)); }},
        {"calloc", [] { KeepAndFree(std::calloc(2, kSize)); }},
        {"realloc", [] { KeepAndFree(std::realloc(nullptr, kSize)); }},
        {"reallocarray", [] { KeepAndFree(reallocarray(nullptr, 2, kSize)); }},
        {"aligned_alloc", [] { KeepAndFree(std::aligned_alloc(kAlignment, kAlignment * 2)); }},
        {"memalign", [] { KeepAndFree(memalign(kAlignment, kSize)); }},
        {"valloc", [] { KeepAndFree(valloc(kSize)); }},
        {"pvalloc", [] { KeepAndFree(pvalloc(kSize)); }},
        {"posix_memalign",
         [] {
             void* block = nullptr;
             EXPECT_EQ(posix_memalign(&block, kAlignment, kSize), 0);
             KeepAndFree(block);
         }},
        {"aligned operator new",
         [] {
             void* const block = ::operator new (kSize, std::align_val_t{kAlignment});
             g_block = block;
             ::operator delete (block, std::align_val_t{kAlignment});
         }},
    };
    std::thread([&] {
        constexpr std::string_view kName = "kinds test";
        zel::TallyAllocationsAs(kName);
        for (const auto& [call, work] : kCalls)
            EXPECT_EQ(CountWhile(kName, work), 1) << call;
    }).join();
}

// These two hold the program's own allocator. A sanitized build has the sanitizer's in its place, which stops at a
// bad alignment, and whose runtime allocates on a new thread before its body runs, under the name it inherited.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
/// A bad alignment fails as the C library's does.
TEST(AllocationTally, RefusesAnAlignmentThatIsNoPowerOfTwo) {
    void* block = nullptr;
    EXPECT_EQ(posix_memalign(&block, kAlignment + sizeof(void*), kSize), EINVAL);
    EXPECT_EQ(posix_memalign(&block, 2, kSize), EINVAL);
    EXPECT_EQ(block, nullptr);
    const volatile std::size_t tooMany = SIZE_MAX;
    EXPECT_EQ(reallocarray(nullptr, tooMany, 2), nullptr);
}

/// A thread that took no name counts under the one that the system knows it by, or as unnamed when it only has the
/// name inherited from the thread that started it.
TEST(AllocationTally, CountsThreadsThatTookNoName) {
    constexpr std::string_view kParent = "tally parent";
    constexpr std::string_view kSystemNamed = "system named";
    std::int64_t parent = -1, unnamed = -1, systemNamed = -1;
    std::thread([&] {
        zel::TallyAllocationsAs(kParent);
        pthread_setname_np(pthread_self(), std::string(kParent).c_str());
        std::thread([&] {
            parent = zel::CountedAllocations(kParent);
            unnamed = CountWhile("unnamed", [] { KeepAndFree(std::malloc(kSize)); });
            parent = zel::CountedAllocations(kParent) - parent;
        }).join();
        std::thread([&] {
            pthread_setname_np(pthread_self(), std::string(kSystemNamed).c_str());
            systemNamed = CountWhile(kSystemNamed, [] { KeepAndFree(std::malloc(kSize)); });
        }).join();
    }).join();
    EXPECT_EQ(parent, 0);
    EXPECT_EQ(unnamed, 1);
    EXPECT_EQ(systemNamed, 1);
}
#endif

/// The graphics driver's allocations count apart from the thread's own, and the thread's count comes back after.
TEST(AllocationTally, CountsTheGraphicsDriversCallsApart) {
    std::thread([] {
        const std::string name = UntakenName("tally test");
        const std::string driverName = zel::GraphicsDriverTallyName(name);
        EXPECT_FALSE(zel::IsTallied(name));
        zel::TallyAllocationsAs(name);
        EXPECT_TRUE(zel::IsTallied(name));
        const std::int64_t ownBefore = zel::CountedAllocations(name);
        zel::NoteAllocation();
        std::int64_t driverBefore = 0;
        {
            const zel::GraphicsDriverCalls driver;
            driverBefore = zel::CountedAllocations(driverName);
            zel::NoteAllocation();
            KeepAndFree(std::malloc(kSize));
            const zel::GraphicsDriverCalls nested;
            zel::NoteAllocation();
        }
        zel::NoteAllocation();
        EXPECT_EQ(zel::CountedAllocations(name) - ownBefore, 2);
        EXPECT_EQ(zel::CountedAllocations(driverName) - driverBefore, 3);
    }).join();
}

/// A thread that does another's work for a while counts it under that name, its calls into the driver too, and then
/// under its own again.
TEST(AllocationTally, CountsWorkUnderAnotherNameWhileItLasts) {
    constexpr std::string_view kOwn = "tally own work";
    constexpr std::string_view kOther = "tally other work";
    const std::string otherDriver = zel::GraphicsDriverTallyName(kOther);
    const std::string ownDriverName = zel::GraphicsDriverTallyName(kOwn);
    std::thread([&] {
        zel::TallyAllocationsAs(kOwn);
        const zel::CountingName other(kOther);
        std::int64_t own = zel::CountedAllocations(kOwn);
        {
            const zel::AllocationsCountedAs counted(other);
            EXPECT_EQ(CountWhile(kOther, [] { KeepAndFree(std::malloc(kSize)); }), 1);
            EXPECT_EQ(CountWhile(otherDriver,
                                 [] {
                                     const zel::GraphicsDriverCalls driver;
                                     KeepAndFree(std::malloc(kSize));
                                 }),
                      1);
        }
        EXPECT_EQ(zel::CountedAllocations(kOwn) - own, 0);
        own = zel::CountedAllocations(kOwn);
        const std::int64_t ownDriver = zel::CountedAllocations(ownDriverName);
        {
            const zel::GraphicsDriverCalls driver;
            KeepAndFree(std::malloc(kSize));
        }
        KeepAndFree(std::malloc(kSize));
        EXPECT_EQ(zel::CountedAllocations(kOwn) - own, 1);
        EXPECT_EQ(zel::CountedAllocations(ownDriverName) - ownDriver, 1);
    }).join();
}

/// An unnamed thread's calls into the driver count apart from its own as well.
TEST(AllocationTally, CountsAnUnnamedThreadsDriverCallsApart) {
    const std::string driverName = zel::GraphicsDriverTallyName("unnamed");
    std::int64_t driver = -1;
    std::thread([&] {
        const zel::GraphicsDriverCalls calls;
        driver = CountWhile(driverName, [] { KeepAndFree(std::malloc(kSize)); });
    }).join();
    EXPECT_EQ(driver, 1);
}

}  // namespace
