#include "scene/test_menu/virtual_coin_log_table.h"

#include <algorithm>

#include "qz2d/font/font_manager.h"
#include "scene/test_menu/test_menu_base.h"

namespace {

constexpr int kTableX = 150;
constexpr int kHeaderY = 100;
constexpr int kFirstRowY = 124;

/// The text of a field, which need not end within it.
int FieldLength(std::span<const char> field) {
    return static_cast<int>(std::find(field.begin(), field.end(), '\0') - field.begin());
}

void PrintAt(int y, const QZ2D::ColorF& color, const char* format, auto... values) {
    FontManager::PrintEx(kTableX, y, color, FontManager::kGrowingFont, TextAlign::kLeft, format, values...);
}

}  // namespace

void DrawVirtualCoinLogTable(std::span<const VirtualCoinLogRecord> records, int recordCount, int rows) {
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
        const VirtualCoinLogRecord& record = records[i];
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
