#include "host/zel/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

constexpr std::size_t kPage = 4096;

struct Free {
    void operator()(unsigned char* block) const { std::free(block); }
};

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
