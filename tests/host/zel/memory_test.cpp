#include "host/zel/memory.h"

#include <gtest/gtest.h>
#include <malloc.h>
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
