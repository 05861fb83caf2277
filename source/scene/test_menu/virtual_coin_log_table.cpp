#include "scene/test_menu/virtual_coin_log_table.h"

#include <algorithm>
#include <string>

#include "platform/text/format.h"
#include "qz2d/font/font_manager.h"
#include "scene/test_menu/test_menu_base.h"

using namespace test_menu;

namespace {

constexpr int kTableX = 150;
constexpr int kHeaderY = 100;
constexpr int kFirstRowY = 124;
/// The columns in which the amounts end, under the header's CONSUME and SUPPLY.
constexpr int kConsumedEnd = 31;
constexpr int kSuppliedEnd = 38;

/// The text of a field, which need not end within it.
int FieldLength(std::span<const char> field) {
    return static_cast<int>(std::find(field.begin(), field.end(), '\0') - field.begin());
}

/// Copies as much of the text as the field holds with its terminator.
template <std::size_t Size>
void CopyBounded(const std::string& text, std::array<char, Size>& field) {
    const std::size_t length = std::min(text.size(), Size - 1);
    std::copy_n(text.begin(), length, field.begin());
    field[length] = '\0';
}

/// An amount that ends in its column; an unknown one is a red "-".
LogTablePrint AmountPrint(int y, std::int32_t amount, int columnEnd) {
    if (amount < 0)
        return {y, true, FormatString("%*s", columnEnd, "-")};
    return {y, false, FormatString("%*d", columnEnd, amount)};
}

}  // namespace

void DrawVirtualCoinLogTable(std::span<const VirtualCoinLogRow> records, int recordCount, int rows) {
    for (const LogTablePrint& print : LayOutVirtualCoinLogTable(records, recordCount, rows))
        FontManager::PrintEx(kTableX, print.y, print.unknown ? TestMenuColor::kCursor : TestMenuColor::kNormal,
                             FontManager::kGrowingFont, TextAlign::kLeft, "%s", print.text.c_str());
}

namespace test_menu {

std::vector<LogTablePrint> LayOutVirtualCoinLogTable(std::span<const VirtualCoinLogRow> records, int recordCount,
                                                     int rows) {
    std::vector<LogTablePrint> prints;
    if (records.empty())
        return prints;
    const int available = std::min(static_cast<int>(records.size()), kVirtualCoinLogRecords);
    recordCount = std::clamp(recordCount, 0, available);
    rows = std::clamp(rows, 0, kVirtualCoinLogRecords);
    prints.push_back({kHeaderY, false, "         DATE     TIME  CONSUME SUPPLY CARD"});
    for (int i = 0; i < rows; ++i) {
        const int y = kFirstRowY + TestMenuLayout::kLineHeight * i;
        const int number = -1 - i;
        if (i >= recordCount) {
            prints.push_back({y, false, FormatString("%3d", number)});
            continue;
        }
        const VirtualCoinLogRow& record = records[i];
        prints.push_back({y, false,
                          FormatString("%3d %.*s                 %.*s", number, FieldLength(record.dateTime),
                                       record.dateTime.data(), FieldLength(record.card), record.card.data())});
        prints.push_back(AmountPrint(y, record.consumed, kConsumedEnd));
        prints.push_back(AmountPrint(y, record.supplied, kSuppliedEnd));
    }
    return prints;
}

std::vector<VirtualCoinLogRow> ToLogRows(const std::vector<VirtualCoinLogRecord>& records) {
    std::vector<VirtualCoinLogRow> rows(kVirtualCoinLogRecords);
    const std::size_t filled = std::min(records.size(), rows.size());
    for (std::size_t i = 0; i < filled; ++i) {
        const VirtualCoinLogRecord& record = records[i];
        VirtualCoinLogRow& row = rows[i];
        CopyBounded(record.time, row.dateTime);
        CopyBounded(record.card, row.card);
        row.consumed = record.consumed;
        row.supplied = record.supplied;
    }
    return rows;
}

}  // namespace test_menu
