/*
 * Shows one news entry in a panel that scrolls. The frame runs the opening, main and closing
 * states, eases the scroll position towards its target and hands the current entry and the visible
 * area to the component, which places the texts and pictures. The component then measures the
 * entry, and from that the frame gets the scroll range that limits the target and drives the bar.
 * The states run first in each update, so they work with the range of the update before.
 */
#include "ui/news/news_frame.h"

#include <algorithm>

#include "gamedata/text/translations.h"
#include "host/zel/time.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "qz2d/textures/vem_texture.h"
#include "ui/component/widget_assets.h"

namespace {

enum Layer { kPanel, kBar };
constexpr CLayerSet::Row kLayers[] = {{WidgetPackage::kNews, "info_all", 8, 0}, {WidgetPackage::kNews, "bar", 7}};
constexpr int kIllustrationPackages[] = {15};

constexpr QZ2D::Priority kEntryPriorityLead = 5;
constexpr QZ2D::Priority kEntryLayerOffset = 42;
/// Where the entry's area begins within its layout.
constexpr QZ2D::Point kEntryOrigin{95, 450};
constexpr char kBodyClip[] = "index_usr";

constexpr std::uint32_t kLeastOpeningFrames = 61;
constexpr float kScrollPerStep = 60;
constexpr float kScrollEasing = 0.16666667f;
constexpr float kFastestScroll = 80;
constexpr int kBottomMargin = 24;

std::string DateText(std::uint32_t seconds) {
    const ZelDate date = zel_time_to_date_utc(seconds);
    // The year counts from 1900 and the month from zero: 124 and 0 give 2024 and 1. A translation
    // has to keep the order year, month, day, as the arguments are fixed.
    return FormatString(gamedata::TranslateText("%04d年%2d月%2d日"_sjis).data(), date.year + 1900, date.month + 1,
                        date.day);
}

}  // namespace

bool CRecentInformationComponent::Initialize(QZ2D::Priority priority) {
    if (!CreateHiddenLayer({WidgetPackage::kNews, "news", kEntryLayerOffset}, priority))
        return false;
    const auto bind = [&](CULKazariFont& text, const char* clip, std::uint32_t align) {
        text.SetupOnClip(GetLayer(), clip, priority);
        text.SetAlign(align);
    };
    bind(m_titleText, "title_usr", TextAlign::kLeft);
    bind(m_bodyText, kBodyClip, TextAlign::kLeft);
    bind(m_dateText, "day_usr", TextAlign::kRight);
    return true;
}

void CRecentInformationComponent::Release() {
    // Forgetting the entry makes the next SetEntry write the texts again, even for the same entry.
    m_entry = nullptr;
    m_titleText = m_bodyText = m_dateText = {};
    CLayeredComponent::Release();
}

void CRecentInformationComponent::SetEntry(FontSet& font, const RecentInformationEntry& entry, const QZ2D::Rect& area) {
    m_area = area;
    // Set on every call, before the early return, because the area can move while the entry stays
    // the same.
    for (CULKazariFont* text : {&m_titleText, &m_bodyText, &m_dateText})
        text->SetClipRect(area);
    // Entries are told apart by address, so fonts and texts are set only when another one comes
    // in. Only the pointer is kept: the entry has to live for as long as it is shown.
    if (m_entry == &entry)
        return;
    m_entry = &entry;
    for (CULKazariFont* text : {&m_titleText, &m_bodyText, &m_dateText})
        text->SetFont(font);
    m_titleText.SetText("[f:12][sz:24][c:FFD170]" + entry.title);
    m_bodyText.SetText("[f:12][sz:24][c:787878]" + entry.body);
    m_dateText.SetText("[f:12][sz:24][c:FFFFFF]" + DateText(entry.date));
}

int CRecentInformationComponent::MeasureHeight() {
    const QZ2D::CMovieClip* body = FindClip(kBodyClip);
    if (!body || !m_entry)
        return 0;
    int bodyHeight = std::max(m_bodyText.GetTextExtent().bottom, 0);
    for (const RichText::Element& image : m_entry->images) {
        // A picture without a height of its own takes its bitmap's, scaled: 200 at 0.5 gives 100.
        // Without a texture it counts as zero.
        const int natural = image.texture ? image.texture->GetBitmapInfo().height : 0;
        const int height =
            image.height > 0 ? image.height : static_cast<int>(static_cast<float>(natural) * image.scaleY);
        bodyHeight = std::max(bodyHeight, image.y + height);
    }
    // Taking off m_position.y cancels the scroll. With the body clip 70 below the position, 200 of
    // text and a picture that ends at 250, the height is 70 + 250 + 24 = 344. The clip's bounds
    // follow the layer, so Update has to place it first.
    return static_cast<int>(body->GetScreenBounds().top) - m_position.y + bodyHeight + kBottomMargin;
}

void CRecentInformationComponent::Update() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer)
        return;
    // Puts the entry's area, not the layout's corner, at the position: (100, 500) places the layer
    // at (5, 50).
    layer->SetPosition(m_position.x - kEntryOrigin.x, m_position.y - kEntryOrigin.y);
    layer->SetVisible(true);
    layer->SetClipRect(m_area);
    for (CULKazariFont* text : {&m_titleText, &m_bodyText, &m_dateText})
        text->Update();
}

void CRecentInformationComponent::Draw() {
    const QZ2D::CMovieClip* body = FindClip(kBodyClip);
    if (!body || !m_entry || !GetLayer()->IsShown())
        return;
    for (CULKazariFont* text : {&m_titleText, &m_bodyText, &m_dateText})
        text->Draw();
    const QZ2D::Bounds box = body->GetScreenBounds();
    QZ2D::Priority priority = 0;
    // A copy, so that the mask and the alpha do not pile up in the entry from frame to frame.
    for (RichText::Element image : m_entry->images) {
        image.priority = static_cast<int>(++priority);
        image.mask = m_area;
        // The pictures are drawn apart from the layer, so they take the body clip's alpha to fade
        // with it.
        image.multiply.a *= body->GetScreenAlpha();
        RichText::DrawElement(image, static_cast<int>(box.left), static_cast<int>(box.top));
    }
}

bool CRecentInformationFrame::Initialize(QZ2D::Priority priority) {
    Release();
    m_priority = priority;
    // Started before the first return, so the runner has a state even when Initialize fails.
    m_runner.Start(this, &CRecentInformationFrame::StateIdle);
    if (!m_layers.Create(kLayers, priority))
        return false;
    m_layers.Stop();
    // An empty news list also gives false, and the component is then not created.
    return !list.GetEntries().empty() && m_component.Initialize(priority - kEntryPriorityLead);
}

void CRecentInformationFrame::Release() {
    m_component.Release();
    CLayeredComponent::Release();
    GraphicUtility::ReleaseIfsList(kIllustrationPackages);
}

void CRecentInformationFrame::RegisterNewsGlyphs(FontSet& font) {
    // Only the address is kept, so the font has to outlive its use here. Until this call
    // UpdateEntry takes the default font.
    m_font = &font;
    font.RegisterPictureGlyphs();
}

void CRecentInformationFrame::Scroll(int steps) {
    m_scrollTarget += static_cast<float>(steps) * kScrollPerStep;
    // Below the top's own height there is no limit to hold the body to: it follows the knob, cut by the news area.
    if (m_scrollRange >= kTop)
        m_scrollTarget = std::clamp(m_scrollTarget, kTop, m_scrollRange);
}

void CRecentInformationFrame::Update() {
    m_runner.Update();
    if (currentIndex >= list.GetEntries().size() || !GetLayer() || !GetLayer()->IsShown()) {
        m_component.SetVisible(false);
        return;
    }
    GraphicUtility::PlaceLayerAtLayerClip(GetLayer(kBar), GetLayer(kPanel), "bar_usr", true);
    // Each update covers a sixth of the way, at most 80: a distance of 120 moves by 20, one of 600
    // by 80 instead of 100.
    m_scrollPosition +=
        std::clamp((m_scrollTarget - m_scrollPosition) * kScrollEasing, -kFastestScroll, kFastestScroll);
    UpdateEntry();
}

void CRecentInformationFrame::UpdateEntry() {
    const QZ2D::CMovieClip* area = FindClip("news_usr");
    if (area) {
        const QZ2D::Bounds box = area->GetScreenBounds();
        m_newsArea = {static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right - box.left),
                      static_cast<int>(box.bottom - box.top)};
    }
    if (QZ2D::CLayerBase* layer = m_component.GetLayer())
        layer->SetColorMul(GraphicUtility::GetClipColor(area));
    m_component.SetEntry(m_font ? *m_font : FontEx::GetDefaultFont(), list.GetEntries()[currentIndex], m_newsArea);
    // The last bit is set, so y is always odd: 440 becomes 441 and 441 stays.
    m_component.SetPosition(m_newsArea.x, static_cast<int>(static_cast<float>(m_newsArea.y) - m_scrollPosition) | 1);
    m_component.Update();
    // An entry of 900 in an area of 600 gives a range of 300; one that fits gives zero, which
    // hides the bar in Draw.
    m_scrollRange = static_cast<float>(std::max(m_component.MeasureHeight() - m_newsArea.height, 0));
    // Moves nothing, but holds the target to the range just measured, which may have shrunk with a
    // new entry.
    Scroll(0);
}

void CRecentInformationFrame::Draw() {
    if (QZ2D::CLayerBase* bar = GetLayer(kBar); bar && m_scrollRange == 0)
        bar->SetVisible(false);
    m_component.Draw();
}

void CRecentInformationFrame::StateIn() {
    QZ2D::CLayerBase* bar = GetLayer(kBar);
    if (m_runner.IsFirstFrameOfState()) {
        m_layers.Play(true);
        m_scrollTarget = kTop;
        if (bar)
            bar->SetVisible(false);
    }
    // The bar waits at this label until StateMain sets its frame from the scroll position.
    if (bar && bar->IsPastLabel("loop"))
        bar->Stop(true);
    if (ui::HasLayerReached(GetLayer(kPanel), "in_end") && m_runner.GetFramesInState() >= kLeastOpeningFrames)
        m_runner.ChangeState(&CRecentInformationFrame::StateMain);
}

void CRecentInformationFrame::StateMain() {
    QZ2D::CLayerBase* bar = GetLayer(kBar);
    // This also keeps the division below from a range of zero.
    if (!bar || m_scrollRange <= 0)
        return;
    const auto first = static_cast<float>(bar->RootClip().GetLabelFrame("loop"));
    const auto last = static_cast<float>(bar->RootClip().GetLabelFrame("bar end"));
    // Halfway through the range, with the labels at frames 20 and 120, the bar stands on frame 70.
    // The cap holds it at its end while the position still eases back from beyond a smaller range.
    const float share = std::min(m_scrollPosition / m_scrollRange, 1.0f);
    bar->SetFrame(static_cast<std::uint32_t>(first + (last - first) * share), false, true);
    bar->Stop(true);
}

void CRecentInformationFrame::StateOut() {
    if (m_runner.IsFirstFrameOfState()) {
        m_layers.SetVisible(true);
        ui::PlayLayerFrom(GetLayer(kPanel), "out");
    }
    if (ui::HasLayerReached(GetLayer(kPanel), "out_end")) {
        m_layers.Stop();
        m_runner.ChangeState(&CRecentInformationFrame::StateIdle);
    }
}
