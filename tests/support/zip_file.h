#pragma once

#include <map>
#include <string>
#include <string_view>

#include "tests/support/sandbox.h"

namespace test {

/// Writes an image (a zip of names and contents) at a virtual path, making its folders.
void PutZip(const Sandbox& sandbox, std::string_view path, const std::map<std::string, std::string>& entries);

}  // namespace test
