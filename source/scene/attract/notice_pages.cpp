#include "scene/attract/notice_pages.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/text/localized_text.h"
#include "platform/property.h"
#include "platform/text/format.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/text/font_ex.h"

namespace {

constexpr std::string_view kNoticesFile = "/data/others/notices.xml";
constexpr std::size_t kLinesPerPage = 52;
constexpr std::size_t kLinesPerEntry = 4;
constexpr std::size_t kMaxEntries = 40;
constexpr QZ2D::Priority kPagePriority = 51;
constexpr QZ2D::Priority kTextPriority = 50;
constexpr QZ2D::Point kLogoOffset = {-108, 26};
/// The column under the page's title: every line's placeholder is at its head, and the page sets the lines below it.
constexpr int kLinePitch = 29;
constexpr int kColumnHeight = 1600;
/// A logo beside an entry stands as tall as two lines.
constexpr std::size_t kLogoLines = 2;
/// A Korean line is set at the size of the medium font that draws the others.
constexpr std::string_view kKoreanSize = "[sz:22]";
/// Entries are spaced by up to a line, less where a full page needs the room.
constexpr int kMostEntryGap = kLinePitch;

/// Where each page begins when each takes whole entries while they fit within the limit, and the end of the last.
std::vector<std::size_t> FillPages(std::span<const std::size_t> entryLines, std::size_t limit) {
    std::vector<std::size_t> starts;
    std::size_t onPage = 0;
    for (std::size_t i = 0; i < entryLines.size(); ++i) {
        if (starts.empty() || onPage + entryLines[i] > limit) {
            starts.push_back(i);
            onPage = 0;
        }
        onPage += entryLines[i];
    }
    starts.push_back(entryLines.size());
    return starts;
}

/// The gap that spreads a page's entries of these heights down the column without running past its foot.
int EntryGap(std::span<const int> heights) {
    if (heights.size() < 2)
        return 0;
    int used = 0;
    for (const int height : heights)
        used += height;
    return std::clamp((kColumnHeight - used) / static_cast<int>(heights.size() - 1), 0, kMostEntryGap);
}

/// The element of a notice's lines in that language.
const char* LinesOf(TextLanguage language) {
    switch (language) {
        case TextLanguage::Japanese: return "ja";
        case TextLanguage::Korean: return "ko";
        default: return "en";
    }
}

/// The region's language where the notice has lines in it, else English.
TextLanguage NoticeLanguage(const platform::PropertyNode& notice) {
    const TextLanguage language = CurrentTextLanguage();
    return notice.Has(LinesOf(language)) ? language : TextLanguage::English;
}

/// The notice's lines in its language: Korean ones decorated for the face that draws them.
std::vector<std::string> ReadLines(const platform::PropertyNode& notice, TextLanguage language) {
    std::vector<std::string> lines;
    for (const platform::PropertyNode line : notice.All(LinesOf(language)))
        lines.push_back(language == TextLanguage::Korean ? DecorateText(line.GetText(""), language) : line.GetSjis(""));
    return lines;
}

std::string JoinAvailableTitles(const std::vector<platform::PropertyNode>& songs) {
    std::string titles;
    for (const platform::PropertyNode song : songs) {
        const MusicInfoEntry* music = gamedata::GameData<CMusicInfoGameData>().FindMusic(song.Get("id@"));
        if (music && IsMusicAvailable(music))
            titles.append(titles.empty() ? "" : " / ").append(song.GetSjis("title@", music->title_name));
    }
    return titles;
}

}  // namespace

namespace scene {

std::vector<NoticePages::Entry> BuildNoticeEntries() {
    std::vector<NoticePages::Entry> entries;
    const CZelProperty table = CZelProperty::Load(kNoticesFile);
    for (const platform::PropertyNode node : table.All("notices/notice")) {
        // Korean is drawn with its own face, the others with the faces of code page 932.
        NoticePages::Entry entry = {.lines = ReadLines(node, NoticeLanguage(node)), .logo = node.GetText("logo@")};
        if (const std::vector<platform::PropertyNode> songs = node.All("music"); !songs.empty()) {
            entry.lines.push_back(JoinAvailableTitles(songs));
            if (entry.lines.back().empty())
                continue;
        }
        if (entry.lines.empty())
            entry.lines.emplace_back();
        entry.lines.resize(std::min(entry.lines.size(), kLinesPerEntry));
        if (entries.size() < kMaxEntries)
            entries.push_back(std::move(entry));
    }
    return entries;
}

void PrepareNoticeGlyphs() {
    std::string numbered;
    std::string korean;
    const CZelProperty table = CZelProperty::Load(kNoticesFile);
    for (const platform::PropertyNode node : table.All("notices/notice")) {
        const TextLanguage language = NoticeLanguage(node);
        for (const std::string& line : ReadLines(node, language)) {
            if (language == TextLanguage::Korean)
                korean.append(kKoreanSize).append(line);
            else
                numbered.append(line);
        }
        for (const platform::PropertyNode song : node.All("music"))
            numbered.append(song.GetSjis("title@", ""));
    }
    FontManager::PrepareGlyphs(FontManager::kMediumFont, numbered);
    if (!korean.empty())
        FontEx::GetDefaultFont().PrepareGlyphs(korean);
}

std::vector<std::size_t> BuildNoticePages(std::span<const std::size_t> entryLines) {
    if (entryLines.empty())
        return {};
    std::size_t total = 0;
    for (const std::size_t lines : entryLines)
        total += lines;
    // The fewest pages, then the smallest page that still fits the entries on that many.
    const std::size_t pages = FillPages(entryLines, kLinesPerPage).size() - 1;
    std::size_t limit = std::min((total + pages - 1) / pages, kLinesPerPage);
    std::vector<std::size_t> starts = FillPages(entryLines, limit);
    while (starts.size() - 1 > pages)
        starts = FillPages(entryLines, ++limit);
    return starts;
}

NoticePages::NoticePages(int package) : m_entries(BuildNoticeEntries()) {
    std::vector<std::size_t> lines;
    for (const Entry& entry : m_entries)
        lines.push_back(entry.lines.size());
    m_pageStarts = BuildNoticePages(lines);
    if (!m_entries.empty())
        m_layer.reset(GraphicUtility::CreateLayerById(package, "licence", kPagePriority));
}

bool NoticePages::HasNextPage() const {
    return m_nextPage + 1 < m_pageStarts.size();
}

bool NoticePages::ShowNoticePage() {
    if (!HasNextPage())
        return false;
    const std::size_t page = m_nextPage++;
    const auto entries = std::span(m_entries).subspan(m_pageStarts[page], m_pageStarts[page + 1] - m_pageStarts[page]);
    std::vector<int> heights;
    for (const Entry& entry : entries)
        heights.push_back(static_cast<int>(std::max(entry.lines.size(), entry.logo.empty() ? 0 : kLogoLines)) *
                          kLinePitch);
    const int gap = EntryGap(heights);
    const std::string koreanTag = DecorateText("", TextLanguage::Korean);
    m_lines.clear();
    int top = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        for (std::size_t j = 0; j < entries[i].lines.size(); ++j) {
            Line& line = m_lines.emplace_back();
            line.logo = j == 0 ? entries[i].logo : "";
            line.text.SetFont(FontManager::kMediumFont);
            line.text.SetPriority(kTextPriority);
            line.text.SetUseClipWidth(true);
            line.text.SetPlaceholder(m_layer.get(), FormatString("gop%di%dj%d", static_cast<int>(page),
                                                                 static_cast<int>(i), static_cast<int>(j)));
            line.text.SetOffset(0, top + static_cast<int>(j) * kLinePitch);
            if (const std::string_view text = entries[i].lines[j]; text.starts_with(koreanTag)) {
                line.korean.emplace().Setup(kTextPriority, std::string(kKoreanSize).append(text));
                line.korean->SetAlign(line.text.GetAlign());
            } else {
                line.text.SetText(text);
            }
        }
        top += heights[i] + gap;
    }
    return true;
}

void NoticePages::Draw() {
    for (auto& [text, korean, logo] : m_lines) {
        text.UpdateFromClip();
        const QZ2D::Point at = text.GetPosition();
        if (korean) {
            korean->SetPosition(static_cast<float>(at.x), static_cast<float>(at.y));
            korean->SetColor(text.GetColor());
            korean->Draw();
        } else {
            text.Draw();
        }
        if (logo.empty())
            continue;
        if (QZ2D::CSprite* sprite =
                QZ2D::DrawSprite(logo, at.x + kLogoOffset.x, at.y + kLogoOffset.y, 1, kTextPriority))
            sprite->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
    }
}

}  // namespace scene
