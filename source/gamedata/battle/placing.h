#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

namespace gamedata {

/// Sorts by a key, the highest first, and sets each entry's `place`: ties share one and keep their order, and the
/// next place skips.
template <class Entry, class Key>
void AssignPlaces(std::vector<Entry>& entries, Key key) {
    std::ranges::stable_sort(entries, std::greater(), key);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool tied = i > 0 && std::invoke(key, entries[i]) == std::invoke(key, entries[i - 1]);
        entries[i].place = tied ? entries[i - 1].place : static_cast<int>(i) + 1;
    }
}

/// Scores come from peers, so their sums must not be undefined.
constexpr int AddWrapping(int a, int b) {
    return static_cast<int>(std::int64_t{a} + b);
}

}  // namespace gamedata
