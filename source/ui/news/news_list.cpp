/*
 * Builds the news list one entry at a time, with the place found on insertion so that readers need
 * no sort, and loads the pictures in a separate step.
 */
#include "ui/news/news_list.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "gamedata/rules/cabinet_queries.h"
#include "qz2d/packages/package_loading.h"

bool RecentInformationList::AddNews(std::string_view title, std::string_view body, std::uint32_t date, int order) {
    RecentInformationEntry entry{std::string(title), ExpandValuePlaceholders(body), date, order};
    const std::size_t needed = entry.title.size() + 1 + entry.body.size() + 1;
    if (m_entries.size() >= kMaxEntries || m_textUsed + needed > kTextCapacity)
        return false;
    m_textUsed += needed;

    // Both refuse a name that leads out of the graphics folder.
    GraphicUtility::LoadIfsFromText(entry.body);
    entry.images = RichText::Parse(entry.body);
    entry.images.resize(std::min(entry.images.size(), kMaxImages));

    const auto rank = [](const RecentInformationEntry& news) { return std::pair(news.order, news.date); };
    // Lands behind entries with an equal pair, so ties keep the order in which they were added:
    // with (5, 200) and (5, 100) held, a new (5, 200) goes between them.
    const auto place = std::ranges::upper_bound(m_entries, rank(entry), std::greater{}, rank);
    m_entries.insert(place, std::move(entry));
    return true;
}

void RecentInformationList::PreloadImages() {
    for (RecentInformationEntry& entry : m_entries)
        RichText::LoadImages(entry.images);
}
