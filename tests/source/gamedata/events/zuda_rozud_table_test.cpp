/*
 * Checks the table of zuda rozud courses and their entries: its shape as built, its handling of
 * numbers and musics that do not exist, and its texts in each region. The built table is read for
 * rules that hold across entries, such as which ones wait for others. The remaining tests write a
 * small file into the sandbox and boot afterwards, because that is when the table and its texts
 * are read. Lookups give a null pointer, an empty list or 0 for what is not there.
 */
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/zuda_rozud_rules.h"
#include "platform/text/code_page.h"
#include "platform/text/sjis.h"
#include "tests/support/game_data_fixture.h"

namespace {

using testing::ElementsAre;
using ZudaRozudTable = test::GameDataTest;

// Boots on the built data, for the tests that check the real courses and not a file of their own.
class BuiltZudaRozud : public test::GameDataTest {
protected:
    BuiltZudaRozud() : GameDataTest(test::Sandbox::Data::Built) { Boot(); }
};

/// The entries that an entry waits for, directly or through others.
std::set<int> Ancestors(int number) {
    // The number must be that of an existing entry, as the result of the lookup is used unchecked.
    // The recursion ends because prerequisites have lower numbers than the entry that names them,
    // which the next test checks; a circle would never end. Entries reached by two ways are kept
    // once.
    std::set<int> found;
    for (const int before : GetZudaRozudEntry(number)->prerequisites) {
        found.insert(before);
        found.merge(Ancestors(before));
    }
    return found;
}

TEST_F(BuiltZudaRozud, EveryCourseIsFullAndEndsInAnEntryThatNeedsAllOfIt) {
    std::vector<int> sizes;
    std::set<int> musics;
    int shadowless = 0;
    for (int course = 0; course < gamedata::kZudaRozudCourseCount; ++course) {
        const std::vector<int> entries = gamedata::GetZudaRozudCourseEntries(course);
        sizes.push_back(static_cast<int>(entries.size()));
        // Fatal, because the last entry is read below and an empty course has none.
        ASSERT_FALSE(entries.empty()) << course;
        int starting = 0;
        for (const int number : entries) {
            const ZudaRozudEntry* entry = GetZudaRozudEntry(number);
            ASSERT_NE(entry, nullptr) << number;
            EXPECT_TRUE(musics.insert(entry->musicId).second) << number;
            starting += entry->prerequisites.empty();
            shadowless += entry->shadowImage.empty();
            // Entries without a shadow image are exactly the starting ones of courses 9 and 10,
            // eight altogether.
            EXPECT_EQ(entry->shadowImage.empty(), course >= 9 && entry->prerequisites.empty()) << number;
            EXPECT_EQ(entry->matchingEffect.has_value(), number == 71) << number;
            for (const int before : entry->prerequisites) {
                // An entry waits only for lower numbers of its own course, so a course can be
                // played in the order of its numbers.
                EXPECT_LT(before, number);
                EXPECT_EQ(GetZudaRozudEntry(before)->course, course) << number;
            }
            ASSERT_EQ(entry->dialoguePages.size(), 4u) << number;
            for (const auto& page : entry->dialoguePages) {
                // Begins anew for each page: two lines of one page may not share a bubble, but the
                // next page may use it again.
                std::set<std::string> bubbles;
                for (const ZudaRozudDialogueLine& line : page)
                    EXPECT_TRUE(bubbles.insert(line.bubbleLayer).second) << number;
                EXPECT_FALSE(page.empty()) << number;
            }
        }
        EXPECT_GE(starting, 2) << course;
        EXPECT_LE(starting, 4) << course;
        // The last entry has to wait, directly or through others, for all the rest of its course.
        // In a course of seven that is six entries, even if it names only two itself.
        const std::set<int> before(entries.begin(), entries.end() - 1);
        EXPECT_EQ(Ancestors(entries.back()), before) << course;
    }
    // The sizes add up to 78 entries.
    EXPECT_THAT(sizes, ElementsAre(7, 8, 7, 7, 7, 7, 7, 7, 7, 7, 7));
    EXPECT_EQ(shadowless, 8);
    EXPECT_EQ(GetZudaRozudEntry(71)->prerequisites.size(), 2u);
}

TEST_F(BuiltZudaRozud, AMusicFindsItsEntryAndEveryEntryHasTheSameHitPoints) {
    for (int number = 1; number < gamedata::kZudaRozudEntryCount; ++number) {
        const ZudaRozudEntry* entry = GetZudaRozudEntry(number);
        ASSERT_NE(entry, nullptr) << number;
        EXPECT_EQ(FindZudaRozudEntryByMusic(entry->musicId), number);
        // The whole map is compared, so hit points for a further chart would fail as well as a
        // wrong number.
        EXPECT_EQ(entry->hitPoints, (std::map<int, int>{{gamedata::kChartNovice, 1000},
                                                        {gamedata::kChartAdvanced, 2500},
                                                        {gamedata::kChartExhaust, 5000},
                                                        {gamedata::kChartMaximum, 10000}}))
            << number;
    }
    EXPECT_EQ(FindZudaRozudEntryByMusic(0), 0);
    EXPECT_EQ(FindZudaRozudEntryByMusic(999999), 0) << "a music of no entry";
}

TEST_F(ZudaRozudTable, ACourseWithoutEntriesIsNeverComplete) {
    // Course 0 has no entries, so a plain test that all of them are done would find nothing
    // missing and call it complete. That would open course 9, which comes after it, and mark
    // course 0 as done.
    sandbox.Put("/data/others/zuda_rozud.xml", R"(<zuda_rozud>
        <course number="0" title="Empty"/>
        <course number="9" title="Last" after="0"/>
    </zuda_rozud>)");
    Boot();
    EXPECT_TRUE(gamedata::GetZudaRozudCourseEntries(0).empty());
    for (const int chart : {gamedata::kChartNovice, gamedata::kChartExhaust, gamedata::kChartMaximum})
        EXPECT_FALSE(IsZudaRozudCourseComplete(0, chart)) << chart;
    EXPECT_FALSE(IsZudaRozudCourseOpen(9));
    MarkCompletedZudaRozudCourses();
    EXPECT_EQ(gamedata::GetPlayerParam(gamedata::Param::ZudaRozudCourseDone[0]), 0);
}

// Entry 0 is the empty one, and numbers past the tables are left out.
TEST_F(ZudaRozudTable, NumbersOutsideTheTablesGiveNothing) {
    // The entries are wrong in different ways: 0 is reserved, 79 and -1 are outside the table, and
    // entry 1 is a good number inside course 11, which is itself outside and takes the entry with
    // it.
    sandbox.Put("/data/others/zuda_rozud.xml", R"(<zuda_rozud>
        <course number="0" title="First"><entry number="0" music="1" picture="a"/></course>
        <course number="-1" title="Before"/>
        <course number="11" title="After"><entry number="1" music="1" picture="a"/></course>
        <course number="10" title="Last">
            <entry number="79" music="1" picture="a"/><entry number="-1" music="1" picture="a"/>
        </course>
    </zuda_rozud>)");
    // Music 1 exists, so no entry can be missing on account of its music.
    BootWithMusics(test::MusicXml(1, ""));
    for (const int entry : {0, -1, 1, gamedata::kZudaRozudEntryCount}) {
        EXPECT_EQ(GetZudaRozudEntry(entry), nullptr) << entry;
        EXPECT_FALSE(IsZudaRozudEntryOpen(entry, gamedata::kChartNovice)) << entry;
    }
    EXPECT_EQ(FindZudaRozudEntryByMusic(1), 0);
    for (const int course : {-1, gamedata::kZudaRozudCourseCount}) {
        EXPECT_EQ(GetZudaRozudCourse(course), nullptr) << course;
        EXPECT_FALSE(IsZudaRozudCourseComplete(course, gamedata::kChartNovice)) << course;
        // An unknown course counts as open, although it has no data and is never complete. A
        // caller that needs a real course has to look it up too.
        EXPECT_TRUE(IsZudaRozudCourseOpen(course)) << course;
    }
    EXPECT_TRUE(gamedata::GetZudaRozudCourseEntries(10).empty());
}

TEST_F(ZudaRozudTable, AnEntryWhoseMusicIsGoneIsNotOfferedButKeepsItsLoadingEffect) {
    // Music 999999 is not among the booted ones, which makes the lookup give null. The effect is
    // still due, as entry 1 has not been played.
    sandbox.Put("/data/others/zuda_rozud.xml", R"(<zuda_rozud>
        <course number="0" title="Gone">
            <entry number="1" music="999999" picture="a"><effect package="302" movie="m" sound="s" priority="1"/></entry>
        </course>
    </zuda_rozud>)");
    Boot();
    EXPECT_EQ(GetZudaRozudEntry(1), nullptr);
    EXPECT_TRUE(IsZudaRozudMatchingEffectDue(1)) << "the effect goes with the entry, not with its music";
}

TEST_F(ZudaRozudTable, TextsAreInTheRegionsLanguageAndFallBackToEnglish) {
    // The course's title is in the code page of a built table, as the translations table knows it.
    sandbox.Put("/data/others/translations.xml",
                "<translations><text><ja>余白</ja><en>Margins</en><ko>여백</ko></text></translations>");
    // The raw string is broken off to insert the title's bytes in Shift-JIS; the other Japanese
    // texts in the file stay as they are written here.
    sandbox.Put("/data/others/zuda_rozud.xml", R"(<zuda_rozud>
        <course number="0" title="The Margins" ja=")" +
                                                   std::string("余白"_sjis) + R"(">
            <guide icon="owl" name="Old Quire" ja="先に解放しよう。">Free them first.</guide>
            <entry number="1" music="1" picture="a" character="Doodle">
                <open ja="戻してあげよう。">Play it back.</open>
                <page><line bubble="2" ja="遊ぼう！">Play with me!</line><line>Unsaid</line></page>
            </entry>
        </course>
    </zuda_rozud>)");
    struct Case {
        char region;
        std::vector<std::string> texts;
    };
    // The texts are listed as title, locked text, open text and the two lines. "Unsaid" has no
    // Japanese and is the same everywhere. For Korea only the title is in the translations table,
    // so it alone turns Korean, with a font mark in front, and the others fall back to English.
    for (const Case& c :
         {Case{'A', {"The Margins", "Free them first.", "Play it back.", "Play with me!", "Unsaid"}},
          Case{'J', {"余白"_sjis, "先に解放しよう。", "戻してあげよう。", "遊ぼう！", "Unsaid"}},
          // Korea reads the translations table's Korean of a Japanese text, where it has one.
          Case{'K',
               {"[f:14]" + ConvertCodePage("여백", platform::CodePage::Utf8, platform::CodePage::Korean),
                "Free them first.", "Play it back.", "Play with me!", "Unsaid"}}}) {
        // The region is set before booting, since the texts are picked while the table is read;
        // each case boots again for that reason.
        SetRegion(c.region);
        BootWithMusics(test::MusicXml(1, ""));
        const ZudaRozudEntry* entry = GetZudaRozudEntry(1);
        ASSERT_NE(entry, nullptr) << c.region;
        const auto lines = entry->GetDialogue(gamedata::kChartNovice);
        ASSERT_EQ(lines.size(), 2u) << c.region;
        EXPECT_THAT((std::vector{GetZudaRozudCourse(0)->title, entry->lockedText, entry->openText, lines[0].text,
                                 lines[1].text}),
                    testing::ElementsAreArray(c.texts))
            << c.region;
        EXPECT_EQ(entry->guideName, "Old Quire");
        // The lines name no speaker of their own, so the entry's character speaks them.
        EXPECT_EQ(lines[0].speaker, "Doodle");
        EXPECT_EQ(lines[0].bubbleLayer, "fukidashi_2_usr");
        EXPECT_EQ(lines[1].bubbleLayer, "fukidashi_1_usr") << "a line without its bubble";
    }
}

}  // namespace
