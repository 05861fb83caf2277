#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/ulm/orbcoin.h"

namespace test_menu {

/// One entry of an e-money log in the fields of the log's table: 136 bytes.
struct VirtualCoinLogRow {
    std::array<char, 24> dateTime{};
    std::int32_t consumed = 0;  ///< Negative when unknown.
    std::int32_t supplied = 0;  ///< Negative when unknown.
    std::array<char, 4> reserved{};
    std::array<char, 100> card{};
};

}  // namespace test_menu

static_assert(sizeof(test_menu::VirtualCoinLogRow) == 136);

namespace test_menu {

/// A log holds at most this many records, and the table shows at most this many rows.
inline constexpr int kVirtualCoinLogRecords = 20;

}  // namespace test_menu

/// The numbered rows of an e-money log, with the date, the card and the consumed and supplied amounts of each
/// record. The counts that the service gives are kept within the log's size; nothing is drawn without records.
void DrawVirtualCoinLogTable(std::span<const test_menu::VirtualCoinLogRow> records, int recordCount, int rows);

namespace test_menu {

/// One text of the log's table, printed at the table's left on the line at `y`: in red for an unknown amount, else
/// in white. The texts of a line lie over each other, their spaces leaving what lies below.
struct LogTablePrint {
    int y = 0;
    bool unknown = false;
    std::string text;
};

/// What DrawVirtualCoinLogTable prints, in order: the header, then for each row its number, and for a row with a
/// record the date and card, the consumed amount and the supplied amount, each in its column.
std::vector<LogTablePrint> LayOutVirtualCoinLogTable(std::span<const VirtualCoinLogRow> records, int recordCount,
                                                     int rows);

/// The log's rows: the service's records first, in the table's fields with each text cut to its field, then empty
/// ones.
std::vector<VirtualCoinLogRow> ToLogRows(const std::vector<VirtualCoinLogRecord>& records);

}  // namespace test_menu
