#include <gmock/gmock.h>

#include "platform/property.h"
#include "scene/attract/notice_pages.h"
#include "tests/support/game_data_fixture.h"

namespace {

using scene::BuildNoticeEntries;
using scene::BuildNoticePages;
using scene::NoticePages;

/// Without the package, a page places its lines nowhere; the paging is the same.
constexpr int kNoPackage = -1;

class BuiltNotices : public test::GameDataTest {
protected:
    BuiltNotices() : GameDataTest(test::Sandbox::Data::Built) {}
};

// The warning scene pages through forty notices; a short table would still page, only through fewer.
TEST_F(BuiltNotices, HoldFortyNoticesOfAtMostFourLinesInEachLanguage) {
    constexpr std::size_t kNotices = 40;
    constexpr std::size_t kLines = 4;
    for (const char region : {'A', 'J', 'K'}) {
        SetRegion(region);
        Boot();
        const std::vector<NoticePages::Entry> entries = BuildNoticeEntries();
        EXPECT_EQ(entries.size(), kNotices) << region;
        for (const NoticePages::Entry& entry : entries) {
            ASSERT_FALSE(entry.lines.empty()) << region;
            for (const std::string& line : entry.lines)
                EXPECT_TRUE(!line.empty() || entry.lines.size() == 1) << region << ": only a blank notice is empty";
        }
    }
    // The page shows four lines of an entry and cuts the rest, so the table itself holds no longer notice.
    const CZelProperty table = CZelProperty::Load("/data/others/notices.xml");
    EXPECT_GE(table.All("notices/notice").size(), kNotices);
    for (const platform::PropertyNode notice : table.All("notices/notice")) {
        const std::size_t songLine = notice.Has("music") ? 1 : 0;
        for (const char* language : {"ja", "en", "ko"})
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
    EXPECT_THAT(entries[1].lines, testing::ElementsAre("")) << "a blank notice is one empty line";
}

// A song that the cabinet lists but cannot play is left out of its notice as one that it lacks; a notice keeps its
// first four lines, and the table its first forty notices.
TEST_F(BuiltNotices, ANoticeKeepsItsFirstFourLinesAndItsAvailableSongsAndTheTableItsFirstForty) {
    std::string notices =
        "<notices><notice><en>1</en><en>2</en><en>3</en><en>4</en><en>5</en></notice>"
        "<notice><en>Songs:</en><music id=\"88\"/><music id=\"87\"/></notice>";
    for (int notice = 0; notice < 40; ++notice)
        notices += "<notice><en>more</en><en>lines</en></notice>";
    sandbox.Put("/data/others/notices.xml", notices + "</notices>");
    BootWithMusics(test::MusicXml(87, test::Xml({{"title_name", "Open"}})) +
                   test::MusicXml(88, test::Xml({{"title_name", "Locked"}}), test::ChartXml("novice", 0)));
    const std::vector<NoticePages::Entry> entries = BuildNoticeEntries();
    ASSERT_EQ(entries.size(), 40u);
    EXPECT_THAT(entries[0].lines, testing::ElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(entries[1].lines, testing::ElementsAre("Songs:", "Open"));

    // The forty entries, of 82 lines, fill two pages.
    NoticePages pages(kNoPackage);
    for (int page = 0; page < 2; ++page) {
        EXPECT_TRUE(pages.HasNextPage()) << page;
        EXPECT_TRUE(pages.ShowNoticePage()) << page;
    }
    EXPECT_FALSE(pages.HasNextPage());
    EXPECT_FALSE(pages.ShowNoticePage());
}

// Korea reads a notice's Korean in the Korean face, and the English of one that has no Korean; the titles of its songs
// stay in the faces of code page 932.
TEST_F(BuiltNotices, KoreaReadsTheKoreanLinesInTheirOwnFace) {
    sandbox.Put("/data/others/notices.xml",
                "<notices><notice><en>Songs of Somebody:</en><ja>Somebody</ja><ko>악곡</ko>"
                "<music id=\"87\"/></notice><notice><en>Made here.</en><ja>Made</ja></notice></notices>");
    SetRegion('K');
    Boot();
    const std::vector<NoticePages::Entry> entries = BuildNoticeEntries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_THAT(entries[0].lines, testing::ElementsAre("[f:14]\xBE\xC7\xB0\xEE", "Inkwell Sunrise"));
    EXPECT_THAT(entries[1].lines, testing::ElementsAre("Made here."));
}

// A page holds whole entries and at most 52 lines; the lines of the fewest pages are spread as evenly as whole entries
// allow, so 77 lines make pages of 38 and 39, not 52 and 25.
TEST(NoticePaging, PagesWholeEntriesOfAtMostFiftyTwoLinesSpreadEvenly) {
    const auto repeat = [](std::size_t count, std::size_t lines) { return std::vector<std::size_t>(count, lines); };
    std::vector<std::size_t> table = {2, 2, 2, 2, 2, 1, 2, 2, 2, 1, 2, 1, 1, 2};
    std::ranges::copy(repeat(25, 2), std::back_inserter(table));
    table.push_back(3);
    struct Case {
        std::vector<std::size_t> entryLines;
        std::vector<std::size_t> starts;
    };
    const Case cases[] = {
        {{}, {}},
        {{3}, {0, 1}},
        {{0, 0}, {0, 2}},
        {repeat(52, 1), {0, 52}},
        {repeat(53, 1), {0, 27, 53}},
        {repeat(54, 1), {0, 27, 54}},
        {repeat(13, 4), {0, 13}},
        {repeat(14, 4), {0, 7, 14}},
        {repeat(40, 4), {0, 10, 20, 30, 40}},
        {{4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 3, 2}, {0, 7, 14}},
        {table, {0, 21, 40}},
    };
    for (const Case& c : cases) {
        const std::vector<std::size_t> starts = BuildNoticePages(c.entryLines);
        EXPECT_EQ(starts, c.starts) << c.entryLines.size();
        for (std::size_t page = 0; page + 1 < starts.size(); ++page) {
            std::size_t lines = 0;
            for (std::size_t i = starts[page]; i < starts[page + 1]; ++i)
                lines += c.entryLines[i];
            EXPECT_LE(lines, 52u);
        }
    }
}

}  // namespace
