/*
 * Checks the virtual coin log from service result to screen: the message for a result, the
 * fixed-size rows made from records, and the table laid out from those rows. Layout yields
 * separate prints with positions, which Screen merges into lines of text so that a whole table can
 * be compared at once.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/text/sjis.h"
#include "scene/test_menu/virtual_coin_log_scenes.h"
#include "scene/test_menu/virtual_coin_log_table.h"

using namespace test_menu;

namespace {

using Result = UlmOrbcoinResult;

/// The table as the screen shows it, in its font of one width: the texts of a line laid over each other from the
/// top line down, each line after its y, and an unknown amount's red characters as '#'.
std::vector<std::string> Screen(const std::vector<LogTablePrint>& prints) {
    // The map keeps the lines sorted by y, so the order in which the prints were made does not
    // matter.
    std::map<int, std::string> lines;
    for (const LogTablePrint& print : prints) {
        std::string& line = lines[print.y];
        line.resize(std::max(line.size(), print.text.size()), ' ');
        for (std::size_t column = 0; column < print.text.size(); ++column) {
            // Blanks are padding that moves a column into place, so they must not wipe out what an
            // earlier print put there.
            if (print.text[column] != ' ')
                line[column] = print.unknown ? '#' : print.text[column];
        }
    }
    std::vector<std::string> screen;
    for (auto& [y, line] : lines) {
        // For a line of blanks only, find_last_not_of returns npos, and npos + 1 is 0, so the
        // whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        screen.push_back(std::to_string(y) + "|" + line);
    }
    return screen;
}

// Busy gives a null pointer rather than an empty text. The flag selects between two wordings for
// the same result, for a wrong password as well as for Locked.
TEST(VirtualCoinLogMessages, EachResultTellsWhatHappenedAndABusyOneNothing) {
    EXPECT_EQ(LogResultMessage(Result::Busy, false), nullptr);
    EXPECT_EQ(PasswordChangeMessage(Result::Busy), nullptr);
    EXPECT_STREQ(LogResultMessage(Result::WrongPassword, false), "パスワードが違います"_sjis);
    EXPECT_STREQ(LogResultMessage(Result::WrongPassword, true), "暗証番号が違います"_sjis);
    EXPECT_STREQ(LogResultMessage(Result::Locked, true), "Vorlixを利用できません"_sjis);
    EXPECT_STREQ(LogResultMessage(Result::Locked, false), "Vorlixの情報を取得できませんでした"_sjis);
    EXPECT_STREQ(PasswordChangeMessage(Result::Done), "パスワードを変更しました"_sjis);
    EXPECT_STREQ(PasswordChangeMessage(Result::Refused), "パスワードの変更に失敗した可能性があります"_sjis);
}

// The texts are cut to 23 and 99 characters, and the log's size holds both for 25 records and for
// none.
TEST(VirtualCoinLogRows, AlwaysTheLogsSizeWithEachTextCutToItsField) {
    std::vector<VirtualCoinLogRecord> records(25);
    records[0] = {std::string(40, '9'), 100, -1, std::string(300, 'C')};
    const std::vector<VirtualCoinLogRow> rows = ToLogRows(records);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kVirtualCoinLogRecords));
    EXPECT_EQ(std::string(rows[0].dateTime.data()), std::string(23, '9'));
    EXPECT_EQ(std::string(rows[0].card.data()), std::string(99, 'C'));
    EXPECT_EQ(rows[0].consumed, 100);
    EXPECT_EQ(ToLogRows({}).size(), static_cast<std::size_t>(kVirtualCoinLogRecords));
}

TEST(VirtualCoinLogTable, ShowsEachRecordInTheHeadersColumnsAndNumbersTheRowsWithout) {
    // An amount of -1 means unknown and prints as '#', whereas 0 is a real amount and prints as a
    // number. Lines lie 24 apart from 100 on, and the fourth row has no record, so it shows only
    // its number.
    const std::vector<VirtualCoinLogRow> rows = ToLogRows({
        {"2027-01-04 12:00:00", 1500, 0, "****-1234"},
        {"2027-01-03 09:30:00", -1, 300, "****-5678"},
        {"2027-01-02 18:45:10", 0, -1, ""},
    });
    const std::vector<std::string> expected = {
        "100|         DATE     TIME  CONSUME SUPPLY CARD",
        "124| -1 2027-01-04 12:00:00    1500      0  ****-1234",
        "148| -2 2027-01-03 09:30:00       #    300  ****-5678",
        "172| -3 2027-01-02 18:45:10       0      #",
        "196| -4",
    };
    EXPECT_EQ(Screen(LayOutVirtualCoinLogTable(rows, 3, 4)), expected);

    // Too many records for the rows are cut, a negative count acts as 0, and without rows the
    // header stands alone.
    const struct {
        int records;
        int rows;
        std::vector<std::string> expected;
    } cases[] = {
        {1, 2, {expected[0], expected[1], "148| -2"}},
        {0, 1, {expected[0], "124| -1"}},
        {-2, 1, {expected[0], "124| -1"}},
        {3, -1, {expected[0]}},
        {3, 0, {expected[0]}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Screen(LayOutVirtualCoinLogTable(rows, c.records, c.rows)), c.expected)
            << c.records << " records in " << c.rows << " rows";
    EXPECT_TRUE(LayOutVirtualCoinLogTable({}, 3, 4).empty()) << "nothing without records";
}

// The counts passed in may exceed the data. 99 rows are held to 20, so the last line lies at 100 +
// 20 * 24 = 580. With two rows of data and 99 records claimed, the third row gets only its number.
TEST(VirtualCoinLogTable, KeepsTheServicesCountsWithinTheLogsSize) {
    std::vector<VirtualCoinLogRow> rows = ToLogRows({});
    rows.back() = ToLogRows({{"2027-01-01 00:00:00", 1, 1, "LAST"}}).front();
    const std::vector<std::string> screen = Screen(LayOutVirtualCoinLogTable(rows, 99, 99));
    ASSERT_EQ(screen.size(), static_cast<std::size_t>(kVirtualCoinLogRecords + 1));
    EXPECT_EQ(screen.back(), "580|-20 2027-01-01 00:00:00       1      1  LAST");
    EXPECT_EQ(Screen(LayOutVirtualCoinLogTable(std::span(rows).first(2), 99, 3)).back(), "172| -3")
        << "no more records than the log holds";
}

}  // namespace
