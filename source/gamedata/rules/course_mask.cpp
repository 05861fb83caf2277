/*
 * Keeps one table of course and group pairs that IsCourseMasked looks up. A line is split into
 * fields: the first names a group or asks for a clear, and the rest are added as that group's
 * courses. Lines add up until one with -1 empties the table.
 */
#include "gamedata/rules/course_mask.h"

#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr std::size_t kMaxMaskedCourses = 32;
constexpr std::size_t kMaxFieldBytes = 31;
constexpr int kShowAll = -1;
constexpr int kLastCourseGroup = 63;

/// Course id and group id.
std::set<std::pair<int, int>> g_courseMaskTable;

/// Fields end at a comma outside double quotes, and at a line end.
std::vector<std::string> SplitFields(std::string_view text) {
    // Starts with one field, so front() is valid even for empty text, which then fails as a bad
    // group.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (; !text.empty(); text.remove_prefix(1)) {
        if (text.front() == '"') {
            quoted = !quoted;
        } else if (text.starts_with("\r\n")) {
            // Drops the \r; the loop's own step drops the \n.
            text.remove_prefix(1);
            fields.emplace_back();
        } else if (text.front() == ',' && !quoted) {
            fields.emplace_back();
        } else if (fields.back().size() < kMaxFieldBytes) {
            fields.back() += text.front();
        }
    }
    return fields;
}

std::optional<int> ReadLeadingNumber(const std::string& field) {
    int number = 0;
    return std::sscanf(field.c_str(), "%d", &number) == 1 ? std::optional(number) : std::nullopt;
}

}  // namespace

bool ParseCourseMaskLine(std::string_view arguments) {
    const std::vector<std::string> fields = SplitFields(arguments);
    const std::optional<int> group = ReadLeadingNumber(fields.front());
    if (!group || *group < kShowAll || *group > kLastCourseGroup)
        return false;
    if (*group == kShowAll) {
        g_courseMaskTable.clear();
        return true;
    }
    for (std::size_t n = 1; n < fields.size(); ++n) {
        const std::optional<int> course = ReadLeadingNumber(fields[n]);
        // The first field that is no course id, such as the empty one after a trailing comma, ends
        // the list without failing the line.
        if (!course || *course < 0)
            break;
        // A pair already in the table needs no new place, so it passes even when the table is
        // full. Courses added before a failure stay.
        if (g_courseMaskTable.size() == kMaxMaskedCourses && !gamedata::IsCourseMasked(*course, *group))
            return false;
        g_courseMaskTable.emplace(*course, *group);
    }
    return true;
}

namespace gamedata {

bool IsCourseMasked(int courseId, int groupId) {
    return g_courseMaskTable.contains({courseId, groupId});
}

}  // namespace gamedata
