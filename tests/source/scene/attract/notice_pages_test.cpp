#include <gmock/gmock.h>

#include "scene/attract/notice_pages.h"
#include "tests/support/game_data_fixture.h"

namespace {

using scene::BuildNoticeEntries;
using scene::NoticePages;

class BuiltNotices : public test::GameDataTest {
protected:
    BuiltNotices() : GameDataTest(test::Sandbox::Data::Built) {}
};

// The warning scene pages through forty notices; a short table would still page, only through fewer.
TEST_F(BuiltNotices, HoldFortyNoticesOfAtMostFourLinesInBothLanguages) {
    constexpr std::size_t kNotices = 40;
    constexpr std::size_t kLines = 4;
    for (const char region : {'A', 'J'}) {
        SetRegion(region);
        Boot();
        const std::vector<NoticePages::Entry> entries = BuildNoticeEntries();
        EXPECT_EQ(entries.size(), kNotices) << region;
        for (const NoticePages::Entry& entry : entries) {
            EXPECT_LE(entry.lines.size(), kLines) << region;
            for (const std::string& line : entry.lines)
                EXPECT_FALSE(line.empty()) << region;
        }
    }
}

TEST_F(BuiltNotices, ASongNoticeNamesOnlyTheSongsThatTheCabinetHas) {
    sandbox.Put("/data/others/notices.xml",
                "<notices><notice><en>Songs of Somebody:</en><music id=\"87\"/><music id=\"4000\"/></notice>"
                "<notice><en>Songs of Nobody:</en><music id=\"4001\"/></notice><notice/></notices>");
    Boot();
    const std::vector<NoticePages::Entry> entries = BuildNoticeEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_THAT(entries[0].lines, testing::ElementsAre("Songs of Somebody:", "Inkwell Sunrise"));
    EXPECT_TRUE(entries[1].lines.empty());
}

}  // namespace
