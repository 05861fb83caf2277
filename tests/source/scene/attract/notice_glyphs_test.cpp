#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "host/zel/allocation_tally.h"
#include "host/zel/counting_allocator.h"
#include "platform/text/sjis.h"
#include "qz2d/font/font.h"
#include "qz2d/font/font_manager.h"
#include "scene/attract/notice_pages.h"
#include "tests/support/text_stage.h"

namespace {

class NoticeGlyphs : public test::TextStage {
protected:
    static constexpr std::string_view kCountedAs = "notice drawn";

    /// The line as a notice's page draws it, and the allocation calls that its draw made.
    std::pair<gfx::Image, std::int64_t> Draw(const std::string& line) {
        const zel::CountingName counted(kCountedAs);
        const std::int64_t before = zel::CountedAllocations(kCountedAs);
        {
            const zel::AllocationsCountedAs drawing(counted);
            FontManager::PrintEx(10, 40, vem::kWhite, FontManager::kMediumFont, TextAlign::kLeft, "%s", line.c_str());
        }
        const std::int64_t calls = zel::CountedAllocations(kCountedAs) - before;
        return {Frame(), calls};
    }
};

// The warning scene rasterises its notices' glyphs on the background worker as it attaches: the page that sets them
// later only gives each its cell, and draws them as it would have painted them itself.
TEST_F(NoticeGlyphs, PreparedOnAnotherThreadTheyAreNotRasterisedAgainAsThePageDrawsThem) {
    ASSERT_TRUE(zel::AreAllocationsCounted());
    m_sandbox.Put("/data/others/notices.xml", "<notices><notice><en>光と音の演出に</en></notice></notices>");
    const std::string drawn = "光と音の演出に"_sjis;
    constexpr int kCharacters = 7;

    const auto [painted, painting] = Draw(drawn);
    ASSERT_FALSE(Ink(painted).IsEmpty());
    ASSERT_EQ(QZ2D::FONT::RemoveFont(FontManager::kMediumFont), QZ2D::FONT::Result::Ok);
    std::thread(scene::PrepareNoticeGlyphs).join();
    const auto [prepared, giving] = Draw(drawn);
    EXPECT_EQ(prepared.pixels, painted.pixels);
    // A glyph rasterised takes a dozen allocation calls more than one whose picture was painted ahead.
    EXPECT_GE(painting - giving, 10 * kCharacters);
}

}  // namespace
