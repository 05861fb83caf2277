/*
 * Gathers the sound library's log lines so that tests can compare or count them.
 */
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "sound/base/logger.h"

/// Collects the sound library's log while it exists.
class LibraryLog {
public:
    LibraryLog() {
        // The callback points at this object, so the destructor must take it back before the lines
        // are gone.
        QZSoundLib2017::GetSoundLibLogger().SetCallback([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LibraryLog() { QZSoundLib2017::GetSoundLibLogger().SetCallback({}); }

    // Matches whole lines, not parts of them.
    long Count(std::string_view line) const { return std::ranges::count(lines, line); }

    std::vector<std::string> lines;
};
