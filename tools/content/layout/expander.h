#pragma once

#include <vector>

#include "tools/content/layout/library.h"

namespace content {

enum class Purpose {
    Game,
    Preview,  ///< Sets the variable `preview`, with which slots show sample content.
};

/// Carries out templates, repetition, conditions, variables and shape files. What is left are the
/// built-in elements, with plain numbers in their boxes.
std::vector<Element> Expand(const std::vector<Element>& elements, Library& library, Purpose purpose);

}  // namespace content
