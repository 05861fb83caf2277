#include "qz2d/text/layout_cache.h"

#include <gtest/gtest.h>

#include <string>

#include "qz2d/text/glyph_cache.h"

namespace {

constexpr std::uint32_t kMetrics = 1;
/// What the cache holds at most.
constexpr std::uint32_t kCapacity = 4096;

// Every layout stored is its text's own, in the room made a batch at a time, whether prepared or not, until the cache
// is full; a full cache stores nothing more.
TEST(LayoutCache, KeepsEachTextsOwnLayoutUntilItIsFull) {
    for (const bool prepared : {false, true}) {
        qz2d::LayoutCache cache;
        const qz2d::GlyphCache glyphs(64, 256, 256);
        if (prepared)
            cache.Prepare();
        EXPECT_EQ(cache.Count(), 0u);
        EXPECT_EQ(cache.Find("0", kMetrics), nullptr);
        qz2d::LayoutCache::Character record{};
        for (std::uint32_t code = 0; code <= kCapacity; ++code) {
            record.code = code;
            cache.Store(std::to_string(code), {&record, 1}, {}, glyphs);
        }
        EXPECT_EQ(cache.Count(), kCapacity);
        for (std::uint32_t code = 0; code < kCapacity; ++code) {
            const qz2d::LayoutCache::Layout* layout = cache.Find(std::to_string(code), kMetrics);
            ASSERT_TRUE(layout && layout->records.size() == 1) << code;
            ASSERT_EQ(layout->records[0].code, code);
        }
        EXPECT_EQ(cache.Find(std::to_string(kCapacity), kMetrics), nullptr);
    }
}

}  // namespace
