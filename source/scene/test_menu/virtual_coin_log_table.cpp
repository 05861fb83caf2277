#include "scene/test_menu/virtual_coin_log_table.h"

#include <algorithm>
#include <string>

#include "qz2d/font/font_manager.h"
#include "scene/test_menu/test_menu_base.h"

using namespace test_menu;

namespace {

constexpr int kTableX = 150;
constexpr int kHeaderY = 100;
constexpr int kFirstRowY = 124;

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

void PrintAt(int y, const QZ2D::ColorF& color, const char* format, auto... values) {
    FontManager::PrintEx(kTableX, y, color, FontManager::kGrowingFont, TextAlign::kLeft, format, values...);
}

}  // namespace

void DrawVirtualCoinLogTable(std::span<const VirtualCoinLogRow> records, int recordCount, int rows) {
    if (records.empty())
        return;
    const int available = std::min(static_cast<int>(records.size()), kVirtualCoinLogRecords);
    recordCount = std::clamp(recordCount, 0, available);
    rows = std::clamp(rows, 0, kVirtualCoinLogRecords);
    PrintAt(kHeaderY, TestMenuColor::kNormal, "%s", "         DATE     TIME  CONSUME SUPPLY CARD");
    for (int i = 0; i < rows; ++i) {
        const int y = kFirstRowY + TestMenuLayout::kLineHeight * i;
        const int number = -1 - i;
        if (i >= recordCount) {
            PrintAt(y, TestMenuColor::kNormal, "%3d", number);
            continue;
        }
        const VirtualCoinLogRow& record = records[i];
        PrintAt(y, TestMenuColor::kNormal, "%3d %.*s                 %.*s", number, FieldLength(record.dateTime),
                record.dateTime.data(), FieldLength(record.card), record.card.data());
        if (record.consumed < 0)
            PrintAt(y, TestMenuColor::kCursor, "%31s", "-");
        else
            PrintAt(y, TestMenuColor::kNormal, "%31d", record.consumed);
        if (record.supplied < 0)
            PrintAt(y, TestMenuColor::kCursor, "%38s", "-");
        else
            PrintAt(y, TestMenuColor::kNormal, "%38d", record.supplied);
    }
}

namespace test_menu {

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
