#include "scene/attract/notice_pages.h"

#include <algorithm>

#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/registry.h"
#include "platform/property.h"
#include "platform/region.h"
#include "platform/text/format.h"
#include "qz2d/font/font_manager.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/sprite.h"

namespace {

constexpr std::size_t kEntriesPerPage = 13;
constexpr std::size_t kLinesPerEntry = 4;
constexpr std::size_t kMaxEntries = 40;
constexpr QZ2D::Priority kPagePriority = 51;
constexpr QZ2D::Priority kTextPriority = 50;
constexpr QZ2D::Point kLogoOffset = {-108, 26};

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
    const CZelProperty table = CZelProperty::Load("/data/others/notices.xml");
    for (const platform::PropertyNode node : table.All("notices/notice")) {
        NoticePages::Entry entry = {.logo = node.GetText("logo@")};
        for (const platform::PropertyNode line : node.All(platform::IsJapanRegion() && node.Has("ja") ? "ja" : "en"))
            entry.lines.push_back(line.GetSjis(""));
        if (const std::vector<platform::PropertyNode> songs = node.All("music"); !songs.empty()) {
            entry.lines.push_back(JoinAvailableTitles(songs));
            if (entry.lines.back().empty())
                continue;
        }
        entry.lines.resize(std::min(entry.lines.size(), kLinesPerEntry));
        if (entries.size() < kMaxEntries)
            entries.push_back(std::move(entry));
    }
    return entries;
}

std::size_t GetNoticesPerPage(std::size_t entries) {
    const std::size_t pages = (entries + kEntriesPerPage - 1) / kEntriesPerPage;
    return pages == 0 ? kEntriesPerPage : (entries + pages - 1) / pages;
}

NoticePages::NoticePages(int package)
    : m_entries(BuildNoticeEntries()), m_perPage(GetNoticesPerPage(m_entries.size())) {
    if (!m_entries.empty())
        m_layer.reset(GraphicUtility::CreateLayerById(package, "licence", kPagePriority));
}

bool NoticePages::HasNextPage() const {
    return m_nextPage * m_perPage < m_entries.size();
}

bool NoticePages::ShowNextPage() {
    if (!HasNextPage())
        return false;
    const std::size_t page = m_nextPage++;
    const auto rest = std::span(m_entries).subspan(page * m_perPage);
    m_lines.clear();
    for (std::size_t i = 0; i < std::min(rest.size(), m_perPage); ++i) {
        for (std::size_t j = 0; j < rest[i].lines.size(); ++j) {
            Line& line = m_lines.emplace_back();
            line.logo = j == 0 ? rest[i].logo : "";
            line.text.SetFont(FontManager::kMediumFont);
            line.text.SetPriority(kTextPriority);
            line.text.SetUseClipWidth(true);
            line.text.SetPlaceholder(m_layer.get(), FormatString("gop%zui%zuj%zu", page, i, j));
            line.text.SetText(rest[i].lines[j]);
        }
    }
    return true;
}

void NoticePages::Draw() {
    for (auto& [text, logo] : m_lines) {
        text.UpdateFromClip();
        text.Draw();
        if (logo.empty())
            continue;
        const QZ2D::Point at = text.GetPosition();
        if (QZ2D::CSprite* sprite =
                QZ2D::DrawSprite(logo, at.x + kLogoOffset.x, at.y + kLogoOffset.y, 1, kTextPriority))
            sprite->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
    }
}

}  // namespace scene
