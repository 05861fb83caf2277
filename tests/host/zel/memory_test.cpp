#include "host/zel/memory.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kPage = 4096;

struct Free {
    void operator()(unsigned char* block) const { std::free(block); }
};

std::size_t ResidentBytes() {
    std::FILE* file = std::fopen("/proc/self/statm", "r");
    long size = 0, resident = 0;
    if (file) {
        if (std::fscanf(file, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(file);
    }
    return static_cast<std::size_t>(resident) * sysconf(_SC_PAGESIZE);
}

}  // namespace

// Only the whole pages inside the range are given back, and they read as zeros; the bytes around them are kept.
TEST(Memory, ForgottenPagesReadAsZerosAndTheBytesAroundThemStay) {
    constexpr std::size_t kSize = 64 * kPage;
    const std::unique_ptr<unsigned char, Free> block(static_cast<unsigned char*>(std::aligned_alloc(kPage, kSize)));
    ASSERT_NE(block, nullptr);
    unsigned char* bytes = block.get();
    std::fill_n(bytes, kSize, 0xA5);

    constexpr std::size_t kFrom = 3 * kPage - 100;
    constexpr std::size_t kTo = 9 * kPage + 100;
    zel::ForgetPages(bytes + kFrom, kTo - kFrom);
    EXPECT_TRUE(std::all_of(bytes, bytes + 3 * kPage, [](unsigned char b) { return b == 0xA5; }));
    EXPECT_TRUE(std::all_of(bytes + 3 * kPage, bytes + 9 * kPage, [](unsigned char b) { return b == 0; }));
    EXPECT_TRUE(std::all_of(bytes + 9 * kPage, bytes + kSize, [](unsigned char b) { return b == 0xA5; }));

    zel::ForgetPages(bytes + 20 * kPage + 1, kPage);  // no whole page
    EXPECT_EQ(bytes[20 * kPage + 1], 0xA5);
    EXPECT_EQ(bytes[21 * kPage], 0xA5);
    zel::ForgetPages(nullptr, kSize);
}

// A heap that keeps what is freed (as the software renderer's device has it) holds the pages that a thread took in
// its own arena after the thread has freed them, until they are given back.
TEST(Memory, FreePagesThatAThreadsArenaKeptAreGivenBack) {
    constexpr std::size_t kBlock = 256 << 10;  // from the arena, not mapped apart
    constexpr int kBlocks = 128;
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 96 << 20);
    std::thread([&] {
        std::vector<std::unique_ptr<unsigned char, Free>> blocks;
        for (int i = 0; i < kBlocks; ++i) {
            blocks.emplace_back(static_cast<unsigned char*>(std::malloc(kBlock)));
            std::fill_n(blocks.back().get(), kBlock, 0xA5);
        }
        // The first stays, so that the arena's heap cannot go away as a whole.
        blocks.erase(blocks.begin() + 1, blocks.end());
        const std::size_t kept = ResidentBytes();
        zel::GiveBackFreePages();
        EXPECT_GT(kept - ResidentBytes(), kBlock * kBlocks / 4);
    }).join();
    // The heap's own defaults again.
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
}

// These hold the C library's heap: a sanitizer's allocator, which never hands a freed block out again at once, has no
// arena that a trim empties.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
namespace {

constexpr std::size_t kShareBytes = 16 << 20;
constexpr std::size_t kFrameBlock = 64 << 10;

long ThreadFaults() {
    rusage usage = {};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

/// The faults that this thread takes writing `kShareBytes` of fresh blocks after a trim on another thread, with as
/// much of its arena kept as `kept` says.
long FaultsOfAFrameAfterATrim(std::size_t kept) {
    std::vector<std::unique_ptr<unsigned char, Free>> blocks;
    const auto takeAndWrite = [&](std::size_t bytes) {
        for (std::size_t taken = 0; taken < bytes; taken += kFrameBlock) {
            blocks.emplace_back(static_cast<unsigned char*>(std::malloc(kFrameBlock)));
            std::fill_n(blocks.back().get(), kFrameBlock, 0xA5);
        }
    };
    // The scene before: pages that the arena keeps when they are freed, half as many as the share, whose other half
    // the arena does not back.
    zel::GiveBackFreePages();
    takeAndWrite(kShareBytes / 2);
    blocks.clear();

    zel::KeepHeapPagesThroughTrims(kept);
    zel::KeptHeapPages share;
    share.Take();
    std::thread([&] {
        zel::GiveBackFreePages();
        share.Touch();
        share.Release();
    }).join();

    const long before = ThreadFaults();
    takeAndWrite(kShareBytes);
    return ThreadFaults() - before;
}

}  // namespace

// The share that a load keeps of the main thread's arena through its trim, touched and handed back on the load's
// thread, is what the main thread's next blocks are given: it writes them without a fault a page, where after a trim
// that kept nothing it takes most of their pages anew.
TEST(Memory, AShareKeptThroughATrimGivesTheArenasNextBlocksWithoutFaults) {
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 96 << 20);
    constexpr long kPages = kShareBytes / kPage;
    const long bare = FaultsOfAFrameAfterATrim(0);
    const long kept = FaultsOfAFrameAfterATrim(kShareBytes);
    EXPECT_GT(bare, kPages / 2);
    EXPECT_LT(kept, kPages / 16);

    zel::KeepHeapPagesThroughTrims(0);
    zel::KeptHeapPages none;
    none.Take();
    EXPECT_EQ(none.Bytes(), 0u);
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    mallopt(M_TRIM_THRESHOLD, 128 << 10);
}
#endif
