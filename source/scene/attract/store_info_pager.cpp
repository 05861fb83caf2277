/*
 * Turns the service's entries into sorted pages and shows them on two panels: even pages go to the
 * first, odd ones to the second, so the two neighbours seen during a slide never share a panel.
 * Each Update moves m_position towards m_target, hands the panels their pages and offsets and then
 * places them, and DrawTexts draws them where they were placed. Turn and the page timer only
 * change the target. Once set, the finished flag stays set.
 */
#include "scene/attract/store_info_pager.h"

#include <algorithm>
#include <cmath>

#include "gamedata/service/extend_game_data.h"
#include "platform/screen.h"
#include "platform/text/characters.h"
#include "qz2d/layers/layer_utility.h"
#include "ui/attract_rules.h"

namespace {

constexpr int kPackages[] = {118};
constexpr int kBackgroundPackage = 321;
constexpr QZ2D::Priority kBackgroundPriority = 34;
constexpr QZ2D::Priority kLayerPriority = 33;
constexpr QZ2D::Priority kContentPriority = 32;
constexpr QZ2D::Priority kBoundTextPriority = 31;
constexpr QZ2D::Priority kFreeTextPriority = 30;
constexpr int kGlyphCapacity = 0x10000;
constexpr int kGlyphTextureSize = 1024;
// An allowance for each page in the overall time limit; the slide's real length follows from its
// easing.
constexpr int kSlideFrames = 31;

}  // namespace

namespace scene {

std::vector<StoreInfoEntry> CollectStoreInfoEntries() {
    constexpr int kFramesPerUnit = 120;
    constexpr int kMaxUnits = 3600;
    std::vector<StoreInfoEntry> entries;
    // The number of entries so far is the next index to ask for, and the first null ends the list.
    while (const ExtendEntry* notice = GetExtendEntry(ui::kStoreInformationKind, static_cast<int>(entries.size()))) {
        // Clamped before it is scaled, so a page lasts at most 3600 * 120 = 432000 frames and a
        // negative value becomes 0.
        entries.push_back({std::clamp(notice->param_num_3, 0, kMaxUnits) * kFramesPerUnit, notice->param_num_4,
                           notice->param_num_2 == 1, notice->param_str_1, notice->param_str_2, notice->param_str_5});
    }
    // Stable, so that entries with equal keys keep the service's order.
    std::ranges::stable_sort(entries, {}, &StoreInfoEntry::sortKey);
    return entries;
}

}  // namespace scene

// Keeps both pointers without owning them: the font and the placement layer must outlive the
// panel.
void CStoreInfoPanel::Create(FontSet& font, const QZ2D::CLayerBase* placement) {
    m_font = &font;
    m_placement = placement;
    m_content.reset(GraphicUtility::CreateLayerById(kPackages[0], "info_content", kContentPriority));
    Deactivate();
}

void CStoreInfoPanel::SetContent(const scene::StoreInfoEntry& entry, int index) {
    constexpr std::size_t kMaxPictureTextBytes = 2048;
    m_active = true;
    m_isFree = entry.isFree;
    if (m_content)
        m_content->SetVisible(!m_isFree);
    // A slide calls this every frame, so only a new index pays for parsing and setup. The lines
    // above must still run for the same page, since Deactivate may have hidden it.
    if (index == m_index)
        return;
    m_index = index;
    m_pictures = RichText::Parse(platform::CutToBytes(entry.body + entry.second, kMaxPictureTextBytes));
    RichText::LoadImages(m_pictures);
    const std::string* texts[] = {&entry.body, &entry.second, &entry.date};
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        const bool isDate = texts[i] == &entry.date;
        CKazariFont& text = m_texts[i] = {};
        text.SetupOnClip(m_isFree ? nullptr : m_content.get(), isDate ? "date" : "info",
                         m_isFree ? kFreeTextPriority : kBoundTextPriority, *texts[i]);
        text.SetFont(*m_font);
        text.SetAlign(isDate ? TextAlign::kRight : TextAlign::kLeft);
        // A text is placed by its bounds, which would undo the position that its tags give it.
        if (const qz2d::TextBounds& bounds = text.GetTextExtent(); m_isFree && !bounds.IsEmpty())
            text.SetOffset(static_cast<float>(bounds.left), static_cast<float>(bounds.top));
    }
}

void CStoreInfoPanel::Deactivate() {
    m_active = false;
    if (m_content)
        m_content->SetVisible(false);
}

void CStoreInfoPanel::Place() {
    if (!m_active)
        return;
    // The plate goes first, because the bound texts follow its clips when they update below. Free
    // texts have no clip and take the offset themselves.
    GraphicUtility::PlaceLayerAtLayerClip(m_content.get(), m_placement, "info01", /*hideClip=*/true, m_offsetX);
    for (CKazariFont& text : m_texts) {
        if (m_isFree)
            text.SetPosition(static_cast<float>(m_offsetX), 0);
        text.Update();
    }
}

void CStoreInfoPanel::DrawTexts() {
    if (!m_active)
        return;
    for (CKazariFont& text : m_texts)
        text.Draw();
    if (m_isFree)
        RichText::Draw(m_pictures);
    else if (m_content)
        RichText::DrawAtClip(m_pictures, m_content->GetMovieClip("info"));
}

CStoreInfoPager::CStoreInfoPager(std::vector<scene::StoreInfoEntry> entries)
    : m_entries(std::move(entries)), m_font(kGlyphCapacity) {
    ui::LoadScenePackages(kPackages);
    m_font.Create(kGlyphCapacity, kGlyphTextureSize, kGlyphTextureSize);
    m_font.SetFont(0, FontFace::kStandard);
    m_font.RegisterPictureGlyphs();
    for (const scene::StoreInfoEntry& entry : m_entries) {
        for (const std::string* text : {&entry.body, &entry.second, &entry.date})
            m_font.LayoutText(*text);
        RichText::Preload(entry.body + entry.second);
        m_totalFramesLeft += entry.durationFrames + kSlideFrames;
    }
    m_background.reset(GraphicUtility::CreateLayerById(kBackgroundPackage, "bg_common", kBackgroundPriority));
    m_layer.reset(GraphicUtility::CreateLayerById(kPackages[0], "demo_info", kLayerPriority));
    for (CStoreInfoPanel& panel : m_panels)
        panel.Create(m_font, m_layer.get());
    SetPage(0, 0);
}

int CStoreInfoPager::ClampIndex(int index) const {
    // Needs at least one entry: with none the upper bound would be -1, below the lower one, which
    // std::clamp does not allow.
    return std::clamp(index, 0, static_cast<int>(m_entries.size()) - 1);
}

void CStoreInfoPager::SetPage(int index, int offsetX) {
    index = ClampIndex(index);
    m_panels[index % 2].SetContent(m_entries[index], index);
    m_panels[index % 2].SetOffset(offsetX);
}

void CStoreInfoPager::Turn(int pages) {
    // Counts from the page nearest to the current position, not from the target: at 1.4 one page
    // on is 2, at 1.6 it is 3.
    const int page = ClampIndex(static_cast<int>(std::lround(m_position)) + pages);
    if (pages == 0 || page == m_target)
        return;
    m_target = page;
    m_pageFrames = 0;
}

void CStoreInfoPager::Slide() {
    constexpr float kEasing = 0.2f;
    const float distance = static_cast<float>(m_target) - m_position;
    // Easing alone would only creep closer, so within a pixel's width the position snaps to the
    // target. Update relies on that exact equality to time the page.
    if (std::abs(distance) <= 1.0f / platform::kMainScreenWidth) {
        m_position = static_cast<float>(m_target);
        SetPage(m_target, 0);
        m_panels[(m_target + 1) % 2].Deactivate();
        m_pageFrames = 0;
        return;
    }
    // From 0 towards 1 the position becomes 0.2, then 0.36. At 0.2 page 0 lies a fifth of the
    // screen to the left and page 1 starts at four fifths.
    m_position += kEasing * distance;
    const int left = static_cast<int>(m_position);
    const int shift = static_cast<int>((m_position - static_cast<float>(left)) * platform::kMainScreenWidth);
    SetPage(left + 1, platform::kMainScreenWidth - shift);
    SetPage(left, -shift);
}

void CStoreInfoPager::Update() {
    if (m_position != static_cast<float>(m_target))
        Slide();
    if (m_position == static_cast<float>(m_target) && ++m_pageFrames >= m_entries[m_target].durationFrames) {
        // Must come before the target moves: otherwise the end of the last page but one would
        // already count as the finish.
        m_finished |= m_target == ClampIndex(m_target + 1);
        m_target = ClampIndex(m_target + 1);
    }
    // Ends the show even if the player keeps paging back. Two pages of 120 frames give 2 * (120 +
    // 31) = 302, so the 303rd update finishes.
    m_finished |= --m_totalFramesLeft < 0;
    for (CStoreInfoPanel& panel : m_panels)
        panel.Place();
}

void CStoreInfoPager::DrawTexts() {
    for (CStoreInfoPanel& panel : m_panels)
        panel.DrawTexts();
}
