#include <gmock/gmock.h>

#include "platform/property.h"
#include "scene/attract/notice_pages.h"
#include "tests/support/game_data_fixture.h"

namespace {

using scene::BuildNoticeEntries;
using scene::GetNoticesPerPage;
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
            for (const std::string& line : entry.lines)
                EXPECT_FALSE(line.empty()) << region;
        }
    }
    // The page shows four lines of an entry and cuts the rest, so the table itself holds no longer notice.
    const CZelProperty table = CZelProperty::Load("/data/others/notices.xml");
    EXPECT_GE(table.All("notices/notice").size(), kNotices);
    for (const platform::PropertyNode notice : table.All("notices/notice")) {
        const std::size_t songLine = notice.Has("music") ? 1 : 0;
        for (const char* language : {"ja", "en"})
            EXPECT_LE(notice.All(language).size() + songLine, kLines) << language << ": " << notice.GetSjis("en");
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

// Forty notices fill four pages of ten, not three full pages and a fourth with one; a page never holds more than
// thirteen.
TEST(NoticePaging, SpreadsTheEntriesEvenlyOverTheFewestPages) {
    struct Case {
        std::size_t entries;
        std::size_t perPage;
    };
    for (const Case c : {Case{0, 13}, Case{1, 1}, Case{13, 13}, Case{14, 7}, Case{27, 9}, Case{40, 10}, Case{52, 13}})
        EXPECT_EQ(GetNoticesPerPage(c.entries), c.perPage) << c.entries;
}

}  // namespace
