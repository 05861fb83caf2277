#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace PellinorTest {

/// A row of the adventure pages' menus: its position, a label or a format with one `%d`, and the value shown.
struct MenuRow {
    std::int32_t id = 0;
    const char* text = "";
    std::int32_t value = 0;
};

/// The rows of a constant list, numbered from 0, every value 0.
std::vector<MenuRow> MakeMenuRows(const std::vector<const char*>& texts);
/// The row as the menu shows it: its mark, then its text with its value.
std::string FormatMenuRow(const MenuRow& row, bool current);

}  // namespace PellinorTest
