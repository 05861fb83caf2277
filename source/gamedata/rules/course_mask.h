#pragma once

#include <string_view>

// The skill-analyzer courses that the service hides. Main thread only.

/// Takes what follows "coursemask:": a course group from 0 to 63 and the ids of its courses to hide, or -1 to show
/// all again. False for a bad group, and when the 32 places are used up.
bool ParseCourseMaskLine(std::string_view arguments);

namespace gamedata {

bool IsCourseMasked(int courseId, int groupId);

}  // namespace gamedata
