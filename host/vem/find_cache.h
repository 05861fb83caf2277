#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "host/vem/clip.h"

namespace vem {

/// Where searches by path from a clip ended, kept while nothing at or below that clip has appeared, gone or been
/// renamed. The game looks up the same clips by name every frame, and a search walks many children.
class FindCache {
public:
    /// Null when the search has not been made since the clip last changed.
    Clip* Find(const Clip& start, std::string_view path, std::uint32_t pathHash) const;
    void Store(const Clip& start, std::string_view path, std::uint32_t pathHash, Clip& found);

private:
    static constexpr std::size_t kEntries = 1024;
    /// A longer path is searched every time: held in place, the paths cost no allocation when they are stored.
    static constexpr std::size_t kLongestPath = 127;

    struct Entry {
        std::uint32_t start = 0;  ///< The id of the clip searched from; 0 for none.
        std::uint32_t treeVersion = 0;
        std::uint32_t pathHash = 0;
        std::uint32_t foundId = 0;
        Clip* found = nullptr;
        std::uint8_t pathLength = 0;
        std::array<char, kLongestPath> path{};

        std::string_view Path() const { return {path.data(), pathLength}; }
    };

    static std::size_t Slot(const Clip& start, std::uint32_t pathHash);

    std::array<Entry, kEntries> m_entries;
};

}  // namespace vem
