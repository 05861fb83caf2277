#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "qz2d/font/text_line.h"
#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"

namespace scene {

/// The licence and trademark notices of "/data/others/notices.xml", a page at a time. The notice of songs shows only
/// for those that the cabinet has.
class NoticePages {
public:
    /// An entry takes up to four lines; a blank entry is one empty line. A page holds at most 52 lines.
    struct Entry {
        std::vector<std::string> lines;
        std::string logo;
    };

    explicit NoticePages(int package);

    bool HasNextPage() const;
    /// False when there is none.
    bool ShowNoticePage();
    void Draw();

private:
    struct Line {
        /// Places the line, and draws it unless it is Korean.
        ClipTextLine text;
        /// A Korean line, which the faces of the text line lack, drawn where the text line stands.
        std::optional<CKazariFont> korean;
        std::string logo;
    };

    std::vector<Entry> m_entries;
    /// Where each page's entries begin, and the end of the last.
    std::vector<std::size_t> m_pageStarts;
    std::size_t m_nextPage = 0;
    QZ2D::LayerPtr m_layer;
    std::vector<Line> m_lines;
};

/// The entries, whole, on the fewest pages of at most 52 lines, and the lines spread as evenly over those pages as
/// whole entries allow, so that the last page is no lone notice under an empty sheet. Gives where each page begins,
/// and the end of the last; nothing for no entries.
std::vector<std::size_t> BuildNoticePages(std::span<const std::size_t> entryLines);

/// From any thread: rasterises ahead the glyphs of the notices' lines in the cabinet's language, and of the songs'
/// titles that the file gives, so that the frame which shows a page only gives them their cells. The titles that come
/// from the music database are left to that frame.
void PrepareNoticeGlyphs();

/// The notices in the cabinet's language, less those of songs that it lacks.
std::vector<NoticePages::Entry> BuildNoticeEntries();

}  // namespace scene
