#pragma once

#include <string>
#include <vector>

#include "tools/content/layout/expander.h"

namespace content {

/// Layout sources that belong together, read and expanded. The job comes to depend on them, on what
/// they use of the kit, and on the code that draws them.
struct Layout {
    /// An .svg file counts as one <image> that is named after the file.
    Layout(Job& job, const std::vector<std::string>& files, Purpose purpose = Purpose::Game);

    Library library;
    std::vector<Element> declarations;
};

}  // namespace content
