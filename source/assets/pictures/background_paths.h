#pragma once

#include <string>

struct SysBgEntry;

/// The package, picture or movie of a menu background; empty for one without a source.
std::string GetSysBgPath(const SysBgEntry& entry);
