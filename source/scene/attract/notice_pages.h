#pragma once

#include <string>
#include <vector>

#include "qz2d/font/text_line.h"
#include "qz2d/layers/layer.h"

namespace scene {

/// The licence and trademark notices of "/data/others/notices.xml", a page at a time. The notice of songs shows only
/// for those that the cabinet has.
class NoticePages {
public:
    /// An entry takes up to four lines, and a page holds thirteen entries.
    struct Entry {
        std::vector<std::string> lines;
        std::string logo;
    };

    explicit NoticePages(int package);

    bool HasNextPage() const;
    /// False when there is none.
    bool ShowNextPage();
    void Draw();

private:
    struct Line {
        ClipTextLine text;
        std::string logo;
    };

    std::vector<Entry> m_entries;
    std::size_t m_perPage;
    std::size_t m_nextPage = 0;
    QZ2D::LayerPtr m_layer;
    std::vector<Line> m_lines;
};

/// Up to thirteen entries a page, spread evenly over the fewest pages that hold them all, so that the last page is no
/// lone notice under an empty sheet.
std::size_t GetNoticesPerPage(std::size_t entries);

/// The notices in the cabinet's language, less those of songs that it lacks.
std::vector<NoticePages::Entry> BuildNoticeEntries();

}  // namespace scene
