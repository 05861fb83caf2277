/*
 * Builds numbered menu rows from a list of texts and formats them for drawing.
 */
#include "scene/developer/adventure/menu_rows.h"

#include "platform/text/format.h"
#include "scene/developer/page_controls.h"

namespace PellinorTest {

std::vector<MenuRow> MakeMenuRows(const std::vector<const char*>& texts) {
    std::vector<MenuRow> rows;
    // The size before the push is the id, so ids run 0, 1, 2. Only the pointers are kept: the
    // texts must outlive the rows.
    for (const char* text : texts)
        rows.push_back({static_cast<std::int32_t>(rows.size()), text, 0});
    return rows;
}

std::string FormatMenuRow(const MenuRow& row, bool current) {
    std::string text = developer::RowMark(current);
    text += row.text;
    if (text.find("%d") != std::string::npos)
        return FormatString(text.c_str(), row.value);
    return text;
}

}  // namespace PellinorTest
