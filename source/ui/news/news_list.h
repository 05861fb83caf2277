#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "qz2d/text/rich_text.h"

struct RecentInformationEntry {
    std::string title;
    std::string body;
    std::uint32_t date = 0;  ///< Seconds since 1970.
    int order = 0;
    RichText::Elements images;
};

/// The news, by falling order and then the newest first.
class RecentInformationList {
public:
    static constexpr std::size_t kMaxEntries = 256;
    /// Of all titles and bodies, each with a terminator.
    static constexpr std::size_t kTextCapacity = 1 << 20;
    static constexpr std::size_t kMaxImages = 16;

    /// Fills in the body's values and loads the packages that it names. False, with nothing changed, when it is full.
    bool AddNews(std::string_view title, std::string_view body, std::uint32_t date, int order);
    /// For the load thread, while nobody else uses the list.
    void PreloadImages();

    std::span<const RecentInformationEntry> GetEntries() const { return m_entries; }

private:
    std::vector<RecentInformationEntry> m_entries;
    std::size_t m_textUsed = 0;
};
