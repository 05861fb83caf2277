/*
 * Checks what a cabinet shows and how it decides it: texts chosen, translated and formatted by
 * region, news placeholders, level labels, course masks, and the ROM version, notices, test
 * location and printer messages. The tests set global state, such as the region, the sandbox's
 * files and the application config, and then read the result through free functions. Expected
 * texts are bytes in the code page of their region, so literals carry _sjis or pass through
 * ConvertCodePage. A file must be put in the sandbox before the call or boot that reads it.
 */
#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/rules/course_mask.h"
#include "gamedata/rules/level_display.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/text/localized_text.h"
#include "gamedata/text/translations.h"
#include "platform/text/code_page.h"
#include "platform/text/sjis.h"
#include "tests/source/gamedata/rules/rules_fixture.h"
#include "tests/support/fake_service_link.h"

namespace {

using test::Xml;

using LocalizedTexts = test::RulesTest;
using CabinetRules = test::RulesTest;

TEST_F(LocalizedTexts, FollowTheRegion) {
    const std::string english = "[f:12][sz:22][c:ffffff]Please wait...";
    // The Korean text differs in font as well as in code page: it opens with [f:14], the others
    // with [f:12].
    const std::map<char, std::string> expected = {
        {'J', "[f:12][sz:22][c:ffffff]しばらくお待ちください"_sjis},
        {'K', ConvertCodePage("[f:14][sz:22][c:ffffff]잠시 기다려 주십시오.", platform::CodePage::Utf8,
                              platform::CodePage::Korean)},
        {'A', english},
        {'Y', english},
        {'U', english},
    };
    for (const auto& [letter, text] : expected) {
        SetRegion(letter);
        EXPECT_EQ(GetLocalizedText(gamedata::TextId::PleaseWait), text) << letter;
    }
    // A language given as an argument wins over the region. The map is walked in letter order, so
    // the region is still Y here.
    EXPECT_STREQ(GetLocalizedText(gamedata::TextId::ModeComingSoon, TextLanguage::Korean),
                 "[f:12][sz:18][c:ffffff]COMING SOON");
    // The id just past the last one gives an empty text, not a null pointer, which EXPECT_STREQ
    // would tell apart.
    EXPECT_STREQ(GetLocalizedText(gamedata::TextId{gamedata::kTextIdCount}), "");
}

TEST_F(LocalizedTexts, AreCompleteAndTakeTheArgumentsOfTheirCallers) {
    // Maps a text id to the arguments its callers pass, in order: d for a number, s for a string.
    // An id that is not listed takes none.
    const std::map<int, std::string> arguments = {{42, "d"}, {43, "d"}, {44, "d"},  {45, "d"},  {53, "d"},  {54, "d"},
                                                  {55, "d"}, {56, "d"}, {64, "ds"}, {143, "d"}, {157, "ss"}};
    for (int id = 0; id < gamedata::kTextIdCount; ++id) {
        const std::string letters = arguments.contains(id) ? arguments.at(id) : "";
        // The region's text must differ from the Japanese one, so an id left untranslated fails
        // here.
        EXPECT_NE(GetLocalizedText(gamedata::TextId{id}),
                  GetLocalizedText(gamedata::TextId{id}, TextLanguage::Japanese))
            << id;
        // The arguments go in as an initializer list, whose length and types are fixed where it is
        // written, so each shape needs its own call.
        const std::string text = letters == "d"    ? gamedata::FormatLocalizedText(gamedata::TextId{id}, {1})
                                 : letters == "ds" ? gamedata::FormatLocalizedText(gamedata::TextId{id}, {1, "a"})
                                 : letters == "ss" ? gamedata::FormatLocalizedText(gamedata::TextId{id}, {"a", "b"})
                                                   : gamedata::FormatLocalizedText(gamedata::TextId{id}, {});
        EXPECT_TRUE(text.starts_with("[f:12]")) << id;
    }
    // Formatting logs a line about arguments when the directives do not suit them, so a clean log
    // means that all the ids above matched the table.
    EXPECT_FALSE(log.Contains("arguments"));

    const auto tree = CZelProperty::Load("/data/others/localized_text.xml");
    const std::map<std::string_view, platform::CodePage> codePages = {{"ja", platform::CodePage::ShiftJis},
                                                                      {"en", platform::CodePage::ShiftJis},
                                                                      {"ko", platform::CodePage::Korean},
                                                                      {"zh", platform::CodePage::SimplifiedChinese}};
    for (platform::PropertyNode entry : tree.All("texts/text")) {
        // A character that the code page lacks does not survive the way there and back, so a text
        // the cabinet could not encode fails. English shares Shift-JIS with Japanese.
        for (const auto& [name, codePage] : codePages) {
            const std::string text = entry.GetText(name);
            EXPECT_EQ(ConvertCodePage(ConvertCodePage(text, platform::CodePage::Utf8, codePage), codePage,
                                      platform::CodePage::Utf8),
                      text);
        }
    }
    // The line break after the font tag must come out of the table as a real newline.
    EXPECT_TRUE(
        std::string_view(GetLocalizedText(gamedata::TextId::NotUntilSecondTrack)).starts_with("[f:12]\n*Cannot"));
}

TEST_F(LocalizedTexts, RefuseDirectivesThatDoNotSuitTheArguments) {
    // Replaces the table with one entry for ConfirmInput, whose arguments are a number and then a
    // string. The English has them in the wrong order. Neither text holds a font tag, so the
    // [f:12] in the results is added by the lookup.
    sandbox.Put("/data/others/localized_text.xml",
                R"(<texts><text id="64"><ja>%d at 100% %s</ja><en>%s for %d</en></text></texts>)");
    // The English asks for the string first and is refused, so the Japanese is used: %d becomes 7,
    // the lone percent after 100 stays, and %s becomes the argument. That argument is itself "%d"
    // and must not be read as a directive again.
    EXPECT_EQ(gamedata::FormatLocalizedText(gamedata::TextId::ConfirmInput, {7, "%d"}), "[f:12]7 at 100% %d");
    // One string suits neither language, so the Japanese comes back with its directives unfilled.
    EXPECT_EQ(gamedata::FormatLocalizedText(gamedata::TextId::ConfirmInput, {"x"}), "[f:12]%d at 100% %s");
    EXPECT_EQ(log.Count("arguments"), 2);
}

// The Japanese text itself is the key of a translation. Region J gets it back unchanged, and a
// text without an entry comes back unchanged in every region tried.
TEST_F(LocalizedTexts, TranslateTheGamesOwnJapaneseOutsideJapan) {
    const std::string weekly = "ウィークリー課題曲"_sjis;
    const std::string unknown = "未知のテキスト"_sjis;
    const std::string korean =
        "[f:14]" + ConvertCodePage("주간 과제곡", platform::CodePage::Utf8, platform::CodePage::Korean);
    const std::map<char, std::string> expected = {{'J', weekly}, {'K', korean}, {'A', "Weekly Songs"}};
    for (const auto& [letter, text] : expected) {
        SetRegion(letter);
        EXPECT_EQ(gamedata::TranslateText(weekly), text) << letter;
        EXPECT_EQ(gamedata::TranslateText(unknown), unknown) << letter;
    }

    // Each translation is printed with the arguments of its Japanese text.
    const std::regex directive("%[-+ #0-9.]*[a-z%]");
    // Reduces a text to the last letters of its directives, so "%02d of %s" gives "ds". Widths and
    // flags may differ between languages, but the kinds and their order may not, since the same
    // arguments are printed into each.
    const auto conversions = [&](const std::string& text) {
        std::string letters;
        for (auto at = std::sregex_iterator(text.begin(), text.end(), directive); at != std::sregex_iterator(); ++at)
            letters += at->str().back();
        return letters;
    };
    const auto tree = CZelProperty::Load("/data/others/translations.xml");
    std::set<std::string> translated;
    for (platform::PropertyNode entry : tree.All("translations/text")) {
        const std::string japanese = entry.GetText("ja");
        const std::string english = entry.GetText("en");
        // A text given twice would lose one of its translations.
        EXPECT_TRUE(translated.insert(japanese).second) << japanese;
        EXPECT_EQ(conversions(english), conversions(japanese)) << japanese;
        const std::string sjis = ConvertCodePage(english, platform::CodePage::Utf8, platform::CodePage::ShiftJis);
        EXPECT_EQ(ConvertCodePage(sjis, platform::CodePage::ShiftJis, platform::CodePage::Utf8), english);
        // The Korean is drawn with its own font, and its arguments with the one of their code page, which
        // returns to it after them.
        if (std::string hangul; entry.Read("ko", hangul)) {
            EXPECT_EQ(conversions(hangul), conversions(japanese)) << japanese;
            // Cuts out each %s that is wrapped in its font switch. Any font tag or %s still left
            // is a fault in the entry: a bare %s would draw its argument in the Korean font, and a
            // stray tag would change the font of the text around it.
            const std::string outside = std::regex_replace(hangul, std::regex(R"(\[f:12\]%s\[f:14\])"), "");
            EXPECT_EQ(outside.find("[f:"), std::string::npos) << japanese;
            EXPECT_EQ(outside.find("%s"), std::string::npos) << japanese;
            const std::string cp949 = ConvertCodePage(hangul, platform::CodePage::Utf8, platform::CodePage::Korean);
            EXPECT_EQ(ConvertCodePage(cp949, platform::CodePage::Korean, platform::CodePage::Utf8), hangul);
        }
    }
    // A text without Korean is read in English in Korea.
    SetRegion('K');
    EXPECT_EQ(gamedata::TranslateText("？？？？？"_sjis), "?????");
}

TEST_F(LocalizedTexts, GiveTheAppealCardsMessagesInTheRegionsLanguage) {
    CAppealCardInfoGameData cards;
    ASSERT_TRUE(cards.LoadDefaultList());
    // An empty list would let the loops below pass without a check, and front() needs a card.
    ASSERT_FALSE(cards.GetDefaultList().empty());
    // The cast matters where char is signed: a byte such as 0x83 would be negative there and count
    // as below 0x80.
    const auto isAscii = [](std::string_view text) {
        return std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    };
    for (const char letter : {'J', 'A', 'K'}) {
        SetRegion(letter);
        for (const AppealCardInfo& card : cards.GetDefaultList()) {
            for (std::size_t index = 0; index < card.messages.size(); ++index) {
                const std::string_view shown = card.GetShownMessage(index);
                EXPECT_FALSE(shown.empty()) << card.id << letter;
                // Works both ways: in region A each message must be pure ASCII, and in J and K
                // each must hold at least one other byte, so an English text left in either fails.
                EXPECT_EQ(isAscii(shown), letter == 'A') << card.id << ' ' << index << letter;
                EXPECT_EQ(shown.starts_with("[f:14]"), letter == 'K') << card.id << ' ' << index;
            }
        }
    }
    // The index just past the last message gives an empty text.
    EXPECT_EQ(cards.GetDefaultList().front().GetShownMessage(AppealCardInfo::kMessageCount), "");
}

TEST(NewsText, ExpandsPlaceholdersWithinTheRoom) {
    // A known name becomes its value, here 300, an unknown one becomes nothing, and a placeholder
    // that is never closed stays as written.
    EXPECT_EQ(ExpandValuePlaceholders("a[val VelmorCdCampaign]b[val Other]c[val open"), "a300bc[val open");
    // A name of 63 characters is too long to be looked up, so the placeholder stays in the text
    // instead of vanishing like an unknown one.
    const std::string longName = "[val " + std::string(63, 'n') + "]";
    EXPECT_EQ(ExpandValuePlaceholders(longName), longName);
    const std::string filler(1022, 'x');
    // After 1022 bytes the two-byte character would bring the text to 1024, which does not fit.
    // The output ends before it rather than in its middle, and the tail is dropped too, though a
    // part of it would still fit.
    EXPECT_EQ(ExpandValuePlaceholders(filler + "あ[val Other]tail"_sjis), filler);
}

// A tier that the style lacks, a style out of range and level 0 all give an empty text rather than
// null, so callers can use the label without a check.
TEST(LevelDisplay, GivesTheEmptyTextForWhatAStyleLacks) {
    EXPECT_STREQ(GetDifficultyFrameLabel(LevelDisplayStyle::Small, DifficultyKind::Orvelle), "level_small_rvl");
    EXPECT_STREQ(GetDifficultyFrameLabel(LevelDisplayStyle::ZudaRozud, DifficultyKind::Maximum), "h_base_diff_mxm");
    EXPECT_STREQ(GetDifficultyFrameLabel(LevelDisplayStyle::ZudaRozud, DifficultyKind::Orvelle), "");
    EXPECT_STREQ(GetDifficultyFrameLabel(LevelDisplayStyle{4}, DifficultyKind::Novice), "");
    EXPECT_STREQ(gamedata::GetLevelDigitLabel(LevelDisplayStyle::Small, 0), "");
}

TEST(CourseMask, HidesAtMost32Courses) {
    EXPECT_FALSE(ParseCourseMaskLine("64,1"));
    // The first number is the one that IsCourseMasked takes second, and the courses follow it. The
    // quoted 10 is read as a number, and x ends the list, so 12 stays unmasked although the line
    // is accepted.
    EXPECT_TRUE(ParseCourseMaskLine("3,10,\"10\",11,x,12"));
    EXPECT_TRUE(gamedata::IsCourseMasked(10, 3) && gamedata::IsCourseMasked(11, 3));
    EXPECT_FALSE(gamedata::IsCourseMasked(12, 3) || gamedata::IsCourseMasked(10, 4));
    // The masks add up over lines. Courses 10 and 11 are already held, so courses 0 to 29 fill the
    // 32 places and course 30 is refused. The repeated 10 above took no second place, or course 29
    // would fail as well.
    for (int course = 0; course <= 30; ++course)
        EXPECT_EQ(ParseCourseMaskLine("4," + std::to_string(course)), course < 30) << course;
    // A line of -1 lifts the masks set before it, which also keeps them from later tests.
    EXPECT_TRUE(ParseCourseMaskLine("-1"));
    EXPECT_FALSE(gamedata::IsCourseMasked(10, 3));
}

TEST_F(CabinetRules, ReadTheRomVersionOfEachBoot) {
    // A version is cut to its first 15 bytes.
    for (const auto& [content, version] : {std::pair<std::string, std::string>{"QMR-1.02 build\n", "QMR-1.02"},
                                           {"QMR-2.10 build\n", "QMR-2.10"},
                                           {"QMR-2.10-ABCDEFGHIJ\n", "QMR-2.10-ABCDEF"}}) {
        sandbox.Put("/001ROM.txt", content);
        Start();
        EXPECT_EQ(GetRomVersionText(), version);
    }
    // A file that holds no version that can be read in its first 65536 bytes is named, and reads as a missing one
    // does.
    for (const std::string& damaged : {std::string(), std::string(" \n"), std::string("\x8e\x01Q\xff\x10 x", 7),
                                       std::string("QMR\x7f"), std::string(65536, ' ') + "QMR-4.00"}) {
        sandbox.Put("/001ROM.txt", damaged);
        // The log keeps the lines of the earlier rounds, so each round checks for one more line
        // than before it.
        const int logged = log.Count("/001ROM.txt holds no version that can be read");
        Start();
        EXPECT_EQ(GetRomVersionText(), "-");
        EXPECT_EQ(log.Count("/001ROM.txt holds no version that can be read"), logged + 1);
    }
    // Only the start of a file is read, however large it claims to be: whole, this one would not fit in memory.
    for (const auto& [start, version] : {std::pair{"QMR-3.00 build\n", "QMR-3.00"}, {"\n", "-"}}) {
        sandbox.Put("/001ROM.txt", start);
        // Growing the file fills it with zero bytes, so the version must end at its own first
        // line, and a file that starts with an empty line has none.
        std::filesystem::resize_file(sandbox.HostPath("/001ROM.txt"), test::kLargerThanMemory);
        Start();
        EXPECT_EQ(GetRomVersionText(), version);
    }
}

TEST_F(CabinetRules, OrdersNoticesByTheirNumbers) {
    Start();
    std::string entries;
    // Notice 3 is of kind 6 and is left out. Of the rest, 2 comes first with the lower second
    // number, while 1 and 4 tie on all their numbers and the later one, 4, goes before 1.
    for (const auto& [id, kind, second, third] : {std::array{1, 5, 9, 0}, {2, 5, 0, 1}, {3, 6, 0, 9}, {4, 5, 9, 0}})
        entries += Xml("info", {{"extend_id", id},
                                {"extend_type", 1},
                                {"param_num_1", kind},
                                {"param_num_2", second},
                                {"param_num_3", third}});
    gamedata::GameData<CExtendGameData>().ReadExtend(Reply(Xml({{"extend", entries}})));
    std::vector<std::uint32_t> ids;
    // The count of ids found so far is the next index, and the null given past the last notice
    // ends the loop.
    while (const ExtendEntry* entry = GetExtendEntry(5, static_cast<int>(ids.size())))
        ids.push_back(entry->extend_id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{2, 4, 1}));
    EXPECT_EQ(GetExtendEntry(5, -1), nullptr);
}

TEST_F(CabinetRules, MatchesNoLocationWithAnUnsetTestLocation) {
    test::FakeServiceLink link;
    gamedata::SetServiceLink(&link);
    // Neither the service's location nor the settings hold a text yet, and two empty texts must
    // not count as a match.
    EXPECT_EQ(GetTestLocationKind(), gamedata::TestLocationKind::None);
    link.statusTexts["location/id"] = "LOC00002";
    EXPECT_EQ(GetTestLocationKind(), gamedata::TestLocationKind::None);
    // The setting is seen without a new boot, so the earlier answers of None were not kept.
    GetApplicationConfig().SetString("TEST_LOCATION_2", "LOC00002");
    EXPECT_EQ(GetTestLocationKind(), gamedata::TestLocationKind::Second);
    // The config outlives the test, so the setting is emptied for the tests that follow.
    GetApplicationConfig().SetString("TEST_LOCATION_2", "");
}

TEST_F(CabinetRules, ReadTheTestLocationOfEachBoot) {
    test::FakeServiceLink link;
    gamedata::SetServiceLink(&link);
    GetApplicationConfig().SetString("TEST_LOCATION_1", "LOC00001");
    GetApplicationConfig().SetString("TEST_LOCATION_2", "LOC00002");
    for (const auto& [id, kind] : {std::pair("LOC00002", gamedata::TestLocationKind::Second),
                                   {"LOC00001", gamedata::TestLocationKind::First},
                                   {"LOC00003", gamedata::TestLocationKind::None}}) {
        link.statusTexts["location/id"] = id;
        // The boot comes after the new id, so each kind is the one of its own boot and not that of
        // the round before.
        Start();
        EXPECT_EQ(GetTestLocationKind(), kind) << id;
    }
    GetApplicationConfig().SetString("TEST_LOCATION_1", "");
    GetApplicationConfig().SetString("TEST_LOCATION_2", "");
}

TEST_F(CabinetRules, ExplainsPrinterCodesInTheRegionsLanguage) {
    EXPECT_STREQ(GetPrinterStatusMessage(104), "Now printing. Wait until finished.");
    // Codes without a message, below or above the known ones, give an empty text and not null.
    EXPECT_STREQ(GetPrinterStatusMessage(0), "");
    EXPECT_STREQ(GetPrinterStatusMessage(9999), "");
    SetRegion('J');
    EXPECT_STREQ(GetPrinterStatusMessage(1013),
                 "プリンタードアが開いています。\nプリンタードアを閉めてください。"_sjis);
}

}  // namespace
