#include <gtest/gtest.h>

#include <string>

#include "platform/text/sjis.h"
#include "scene/test_menu/virtual_coin_log_scenes.h"
#include "scene/test_menu/virtual_coin_log_table.h"

using namespace test_menu;

namespace {

using Result = UlmOrbcoinResult;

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

}  // namespace
